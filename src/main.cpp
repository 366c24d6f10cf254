// Gorvane on Linux: pick the real implementations of the platform and open the main window.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>

#include "game/GameSession.h"
#include "game/session/EventLog.h"
#include "game/session/MainWindow.h"
#include "platform/linux/AlsaMidi.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/LinuxAddressLookup.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/PosixNetwork.h"
#include "platform/linux/Random.h"
#include "shell/gtk/GtkShell.h"
#include "shell/terminal/TerminalGuard.h"
#include "shell/terminal/TerminalShell.h"

namespace {

constexpr const char* kUsage =
    "Usage: gorvane [--window]\n"
    "A keyboard-only audio duel, played in this terminal, or in a window with --window. Started\n"
    "from a desktop launcher (no terminal, a display present) it opens the window.\n"
    "\n"
    "Environment:\n"
    "  GORVANE_HOME=dir      keep mn.dat, stats.txt and the instance lock in dir\n"
    "  GORVANE_SEED=n        a repeatable game: the random generator starts from n\n"
    "  GORVANE_DRAWS=a,b,... force the first random draws, in order\n"
    "  GORVANE_AUDIO=silent  play without a sound device, with the same timing\n"
    "  GORVANE_PUBLIC_IP_URL=url  the page that tells a host its public address\n";

// Returns the exit status for arguments the game does not take, or -1 to play.
int HandleArguments(int argc, char** argv, bool& window) {
  if (argc <= 1) return -1;
  if (argc == 2 && std::strcmp(argv[1], "--window") == 0) {
    window = true;
    return -1;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << "gorvane: unexpected argument '" << argv[1] << "'\n" << kUsage;
  return 2;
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
  bool window = false;
  if (const int status = HandleArguments(argc, argv, window); status >= 0) return status;

  std::unique_ptr<gv::LinuxSystem> system;
  try {
    system = std::make_unique<gv::LinuxSystem>(argv[0]);
  } catch (const std::exception& error) {
    std::cerr << "gorvane: " << error.what() << "\n";
    return 2;
  }
  gv::GlibLoop loop;  // GLib's default context, which GTK runs on too
  if (window || StartedFromDesktop()) {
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
  gv::TerminalShell shell(loop, STDIN_FILENO, std::cout);
  shell.WatchSignals(guard.SignalFd());
  Play(loop, shell, *system, [&](gv::GameSession& session) {
    // A shutdown that will not wait for the close: the run's log is saved, nothing else.
    shell.SetHurriedEndHandler([&session, &system] {
      gv::WriteStats(session);
      system->EndProcess(0);
    });
  });
}
