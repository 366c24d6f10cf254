/*
 * Reads the command line, detects a desktop launch, builds the Linux system facilities and runs
 * one game session. HandleArguments returns -1 to go on, or an exit status. StartSystem returns
 * null after reporting a failure. Play builds the audio, MIDI, network and address services on its
 * own stack and puts them into Services. It shows the session to the caller's callback, loads the
 * main form and then pumps the loop without end.
 */
#include "launch/Launch.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "game/session/MainWindow.h"
#include "platform/linux/AlsaMidi.h"
#include "platform/linux/LibraryDiagnostics.h"
#include "platform/linux/LinuxAddressLookup.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/PosixNetwork.h"
#include "platform/linux/Random.h"

namespace gv {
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
    "  GORVANE_RECORD=file.wav  record what the game plays into file.wav instead of playing it aloud\n"
    "  GORVANE_SPEECH=1      the same as --speak\n"
    "  GORVANE_DEBUG=1       let the sound libraries print their own diagnostics\n"
    "  GORVANE_PUBLIC_IP_URL=url  the page that tells a host its public address\n";

// Needs an exact match: unset gives false, and "yes" does not count as "1".
bool EnvironmentSays(const char* name, std::string_view value) {
  const char* set = std::getenv(name);
  return set && value == set;
}

}  // namespace

int HandleArguments(int argc, char** argv, LaunchOptions& options) {
  // Read before the arguments, so --speak can only turn speech on, never off.
  options.speak = EnvironmentSays("GORVANE_SPEECH", "1");
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Arguments are checked in order, so "--window --help" prints the usage and returns 0, while
    // "--x --help" returns 2 first.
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

bool StartedFromDesktop() {
  // Both conditions are needed: a terminal on stdin, or no display variable, means terminal play.
  return !isatty(STDIN_FILENO) && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"));
}

std::unique_ptr<LinuxSystem> StartSystem(const char* argv0) {
  QuietLibraryDiagnostics();
  try {
    return std::make_unique<LinuxSystem>(argv0);
  } catch (const std::exception& error) {
    std::cerr << "gorvane: " << error.what() << "\n";
    return nullptr;
  }
}

void Play(MessageLoop& loop, Shell& shell, LinuxSystem& system,
          const std::function<void(GameSession&)>& started) {
  auto random = MakeRandomFromEnvironment();
  OpenAlAudioLibrary audio;
  AlsaMidi midi;
  PosixNetwork network(loop);
  LinuxAddressLookup addresses;
  GameSession session(
      Services{&loop, &shell, random.get(), &system, &audio, &audio, &midi, &network, &addresses});
  if (started) started(session);
  session.Window().SetCaption("Gorvane!");
  session.Window().Form_Load();
  // Never returns. The services on this stack live until a handler ends the process.
  for (;;) loop.Pump(true);
}

}  // namespace gv
