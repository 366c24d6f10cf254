// Gorvane on Linux: pick the real implementations of the platform and open the main window.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "game/GameSession.h"
#include "game/session/MainWindow.h"
#include "platform/linux/AlsaMidi.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/LibraryDiagnostics.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/PosixNetwork.h"
#include "platform/linux/Random.h"
#include "platform/linux/SpeechDispatcher.h"
#include "shell/terminal/TerminalGuard.h"
#include "shell/terminal/TerminalShell.h"
#include "shell/terminal/WordWrap.h"

namespace {

constexpr const char* kUsage =
    "Usage: gorvane [--speak]\n"
    "A keyboard-only audio duel, played in this terminal.\n"
    "\n"
    "  --speak               also speak every line through speech-dispatcher\n"
    "\n"
    "Environment:\n"
    "  GORVANE_HOME=dir      keep mn.dat, stats.txt and the instance lock in dir\n"
    "  GORVANE_SEED=n        a repeatable game: the random generator starts from n\n"
    "  GORVANE_DRAWS=a,b,... force the first random draws, in order\n"
    "  GORVANE_AUDIO=silent  play without a sound device, with the same timing\n"
    "  GORVANE_SPEECH=1      the same as --speak\n"
    "  GORVANE_DEBUG=1       let the sound libraries print their own diagnostics\n";

bool EnvironmentSays(const char* name, std::string_view value) {
  const char* set = std::getenv(name);
  return set && value == set;
}

// Returns the exit status for arguments the game does not take, or -1 to play.
int HandleArguments(int argc, char** argv, bool& speak) {
  speak = EnvironmentSays("GORVANE_SPEECH", "1");
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (argument != "--speak") {
      std::cerr << "gorvane: unexpected argument '" << argument << "'\n" << kUsage;
      return 2;
    }
    speak = true;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  bool speak = false;
  if (const int status = HandleArguments(argc, argv, speak); status >= 0) return status;
  gv::QuietLibraryDiagnostics();

  gv::GlibLoop loop;
  gv::LinuxSystem system(argv[0]);
  auto random = gv::MakeRandomFromEnvironment();
  gv::OpenAlAudioLibrary audio;
  gv::AlsaMidi midi;
  gv::PosixNetwork network(loop);
  gv::TerminalGuard guard(STDIN_FILENO);  // outlives the shell, so the terminal is restored last
  std::unique_ptr<gv::Speech> speech;
  if (speak) speech = gv::ConnectSpeechDispatcher([](const std::string& line) { std::cerr << line << '\n'; });
  gv::TerminalShell shell(loop, STDIN_FILENO, std::cout);
  shell.Output().SetColumns([] { return gv::TerminalColumns(STDOUT_FILENO); });
  shell.Output().SetSpeech(speech.get());
  shell.WatchSignals(guard.SignalFd());

  gv::GameSession session(gv::Services{&loop, &shell, random.get(), &system, &audio, &audio, &midi, &network});
  session.Window().SetCaption("Gorvane!");
  session.Window().Form_Load();
  // Every way out ends the process from inside a handler.
  for (;;) loop.Pump(true);
}
