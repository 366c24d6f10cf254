// Gorvane on Linux, in the terminal: the real implementations of the platform, the terminal front end
// and one game session. A window is the work of gorvane-window, which this program becomes (exec,
// the same arguments) when one is wanted, so that a game in the terminal never loads GTK.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "game/GameSession.h"
#include "game/session/EventLog.h"
#include "launch/Launch.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/SpeechDispatcher.h"
#include "shell/terminal/TerminalGuard.h"
#include "shell/terminal/TerminalShell.h"
#include "shell/terminal/WordWrap.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWindowProgram = "gorvane-window";

int CannotOpenWindow(const std::string& reason) {
  std::cerr << "gorvane: cannot open a window: " << reason << ". Play in a terminal without --window.\n";
  return 2;
}

// Becomes the window program with the same arguments, argv[0] included (the game answers only to its
// own name): the one beside this executable in the build folder, or the one in lib/gorvane under the
// prefix of an installed copy (bin/gorvane). Returns the exit status when there is none to become.
int OpenWindow(char** argv) {
  std::error_code error;
  const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  if (error) return CannotOpenWindow("the game's own folder is unknown (" + error.message() + ")");
  const fs::path installed = (folder / ".." / "lib" / "gorvane").lexically_normal();
  for (const fs::path& place : {folder, installed}) {
    const fs::path program = place / kWindowProgram;
    execv(program.c_str(), argv);
    if (errno != ENOENT) return CannotOpenWindow(program.string() + ": " + std::strerror(errno));
  }
  return CannotOpenWindow("no " + std::string(kWindowProgram) + " in " + folder.string() + " or " +
                          installed.string());
}

}  // namespace

int main(int argc, char** argv) {
  gv::LaunchOptions options;
  if (const int status = gv::HandleArguments(argc, argv, options); status >= 0) return status;
  if (options.window || gv::StartedFromDesktop()) return OpenWindow(argv);

  const std::unique_ptr<gv::LinuxSystem> system = gv::StartSystem(argv[0]);
  if (!system) return 2;
  gv::GlibLoop loop;
  gv::TerminalGuard guard(STDIN_FILENO);  // outlives the shell, so the terminal is restored last
  std::unique_ptr<gv::Speech> speech;
  if (options.speak)
    speech = gv::ConnectSpeechDispatcher([](const std::string& line) { std::cerr << line << '\n'; });
  gv::TerminalShell shell(loop, STDIN_FILENO, std::cout);
  shell.Output().SetColumns([] { return gv::TerminalColumns(STDOUT_FILENO); });
  shell.Output().SetSpeech(speech.get());
  shell.WatchSignals(guard.SignalFd());
  gv::Play(loop, shell, *system, [&](gv::GameSession& session) {
    // A shutdown that will not wait for the close: the run's log is saved, nothing else.
    shell.SetHurriedEndHandler([&session, &system] {
      gv::WriteStats(session);
      system->EndProcess(0);
    });
  });
}
