// Gorvane on Linux: pick the real implementations of the platform and open the main window.
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "game/GameSession.h"
#include "game/session/MainWindow.h"
#include "platform/linux/AlsaMidi.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/LinuxAddressLookup.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/PosixNetwork.h"
#include "platform/linux/Random.h"
#include "shell/terminal/TerminalGuard.h"
#include "shell/terminal/TerminalShell.h"

namespace {

constexpr const char* kUsage =
    "Usage: gorvane\n"
    "A keyboard-only audio duel, played in this terminal. It takes no arguments.\n"
    "\n"
    "Environment:\n"
    "  GORVANE_HOME=dir      keep mn.dat, stats.txt and the instance lock in dir\n"
    "  GORVANE_SEED=n        a repeatable game: the random generator starts from n\n"
    "  GORVANE_DRAWS=a,b,... force the first random draws, in order\n"
    "  GORVANE_AUDIO=silent  play without a sound device, with the same timing\n"
    "  GORVANE_PUBLIC_IP_URL=url  the page that tells a host its public address\n";

// Returns the exit status for arguments the game does not take, or -1 to play.
int HandleArguments(int argc, char** argv) {
  if (argc <= 1) return -1;
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << "gorvane: unexpected argument '" << argv[1] << "'\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = HandleArguments(argc, argv); status >= 0) return status;

  gv::GlibLoop loop;
  gv::LinuxSystem system(argv[0]);
  auto random = gv::MakeRandomFromEnvironment();
  gv::OpenAlAudioLibrary audio;
  gv::AlsaMidi midi;
  gv::PosixNetwork network(loop);
  gv::LinuxAddressLookup addresses;
  gv::TerminalGuard guard(STDIN_FILENO);  // outlives the shell, so the terminal is restored last
  gv::TerminalShell shell(loop, STDIN_FILENO, std::cout);
  shell.WatchSignals(guard.SignalFd());

  gv::GameSession session(
      gv::Services{&loop, &shell, random.get(), &system, &audio, &audio, &midi, &network, &addresses});
  session.Window().SetCaption("Gorvane!");
  session.Window().Form_Load();
  // Every way out ends the process from inside a handler.
  for (;;) loop.Pump(true);
}
