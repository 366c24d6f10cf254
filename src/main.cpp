// Gorvane on Linux: pick the real implementations of the platform and a front end, and open the main
// window.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "game/GameSession.h"
#include "game/session/EventLog.h"
#include "game/session/MainWindow.h"
#include "platform/linux/AlsaMidi.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/LibraryDiagnostics.h"
#include "platform/linux/LinuxAddressLookup.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/PosixNetwork.h"
#include "platform/linux/Random.h"
#include "platform/linux/SpeechDispatcher.h"
#include "shell/gtk/GtkShell.h"
#include "shell/terminal/TerminalGuard.h"
#include "shell/terminal/TerminalShell.h"
#include "shell/terminal/WordWrap.h"

namespace {

constexpr const char* kUsage =
    "Usage: gorvane [--window] [--speak]\n"
    "A keyboard-only audio duel, played in this terminal, or in a window with --window. Started\n"
    "from a desktop launcher (no terminal, a display present) it opens the window.\n"
    "\n"
    "  --window              play in a window that a screen reader reads\n"
    "  --speak               in the terminal, also speak every line through speech-dispatcher\n"
    "\n"
    "Environment:\n"
    "  GORVANE_HOME=dir      keep mn.dat, stats.txt and the instance lock in dir\n"
    "  GORVANE_SEED=n        a repeatable game: the random generator starts from n\n"
    "  GORVANE_DRAWS=a,b,... force the first random draws, in order\n"
    "  GORVANE_AUDIO=silent  play without a sound device, with the same timing\n"
    "  GORVANE_SPEECH=1      the same as --speak\n"
    "  GORVANE_DEBUG=1       let the sound libraries print their own diagnostics\n"
    "  GORVANE_PUBLIC_IP_URL=url  the page that tells a host its public address\n";

struct Options {
  bool window = false;
  bool speak = false;
};

bool EnvironmentSays(const char* name, std::string_view value) {
  const char* set = std::getenv(name);
  return set && value == set;
}

// Returns the exit status for arguments the game does not take, or -1 to play.
int HandleArguments(int argc, char** argv, Options& options) {
  options.speak = EnvironmentSays("GORVANE_SPEECH", "1");
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--window") {
      options.window = true;
    } else if (argument == "--speak") {
      options.speak = true;
    } else {
      std::cerr << "gorvane: unexpected argument '" << argument << "'\n" << kUsage;
      return 2;
    }
  }
  return -1;
}

// Started from a launcher: no terminal to play in, but a desktop to show a window on.
bool StartedFromDesktop() {
  return !isatty(STDIN_FILENO) && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"));
}

// One game session on the given front end, over the real platform; every way out ends the process
// from inside a handler. `started` sees the session before it starts.
[[noreturn]] void Play(gv::MessageLoop& loop, gv::Shell& shell, gv::LinuxSystem& system,
                       const std::function<void(gv::GameSession&)>& started = {}) {
  auto random = gv::MakeRandomFromEnvironment();
  gv::OpenAlAudioLibrary audio;
  gv::AlsaMidi midi;
  gv::PosixNetwork network(loop);
  gv::LinuxAddressLookup addresses;
  gv::GameSession session(
      gv::Services{&loop, &shell, random.get(), &system, &audio, &audio, &midi, &network, &addresses});
  if (started) started(session);
  session.Window().SetCaption("Gorvane!");
  session.Window().Form_Load();
  for (;;) loop.Pump(true);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int status = HandleArguments(argc, argv, options); status >= 0) return status;
  gv::QuietLibraryDiagnostics();

  std::unique_ptr<gv::LinuxSystem> system;
  try {
    system = std::make_unique<gv::LinuxSystem>(argv[0]);
  } catch (const std::exception& error) {
    std::cerr << "gorvane: " << error.what() << "\n";
    return 2;
  }
  gv::GlibLoop loop;  // GLib's default context, which GTK runs on too
  if (options.window || StartedFromDesktop()) {
    if (!gtk_init_check(&argc, &argv)) {
      std::cerr << "gorvane: cannot open a window: no display. Play in a terminal without --window.\n";
      return 2;
    }
    g_set_application_name("Gorvane");
    gv::GtkShell shell(loop);
    shell.WatchSignals();
    Play(loop, shell, *system);
  }
  gv::TerminalGuard guard(STDIN_FILENO);  // outlives the shell, so the terminal is restored last
  std::unique_ptr<gv::Speech> speech;
  if (options.speak)
    speech = gv::ConnectSpeechDispatcher([](const std::string& line) { std::cerr << line << '\n'; });
  gv::TerminalShell shell(loop, STDIN_FILENO, std::cout);
  shell.Output().SetColumns([] { return gv::TerminalColumns(STDOUT_FILENO); });
  shell.Output().SetSpeech(speech.get());
  shell.WatchSignals(guard.SignalFd());
  Play(loop, shell, *system, [&](gv::GameSession& session) {
    // A shutdown that will not wait for the close: the run's log is saved, nothing else.
    shell.SetHurriedEndHandler([&session, &system] {
      gv::WriteStats(session);
      system->EndProcess(0);
    });
  });
}
