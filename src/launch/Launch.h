#pragma once
// What the two executables share: the command line, the system facilities and one game session on a
// front end. `gorvane` plays in the terminal and hands a window over to `gorvane-window` (the same
// arguments, through exec), so that the terminal game never loads GTK.
#include <functional>
#include <memory>

#include "game/GameSession.h"
#include "platform/MessageLoop.h"
#include "platform/Shell.h"
#include "platform/linux/LinuxSystem.h"

namespace gv {

struct LaunchOptions {
  bool window = false;
  bool speak = false;
};

// Reads the arguments (and GORVANE_SPEECH). Returns the exit status for --help, which prints the usage,
// or for an argument the game does not take; -1 to play.
int HandleArguments(int argc, char** argv, LaunchOptions& options);

// Started from a launcher: no terminal to play in, but a desktop to show a window on.
bool StartedFromDesktop();

// The system facilities for the executable that `argv0` names, with the sound libraries' own
// diagnostics quietened; null when GORVANE_HOME cannot be used, after saying why on stderr.
std::unique_ptr<LinuxSystem> StartSystem(const char* argv0);

// One game session on the given front end, over the real platform; every way out ends the process
// from inside a handler. `started` sees the session before it starts.
[[noreturn]] void Play(MessageLoop& loop, Shell& shell, LinuxSystem& system,
                       const std::function<void(GameSession&)>& started = {});

}  // namespace gv
