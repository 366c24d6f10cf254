#pragma once
// Raw keys from the terminal, and the terminal given back as it was on every way out: a normal
// exit, a quick exit, the termination signals (which become an orderly close) and a crash.
namespace gv {

class TerminalGuard {
 public:
  // Puts inputFd into raw mode when it is a terminal (no echo, no line editing, Ctrl+C, Ctrl+S and
  // Ctrl+Q as plain bytes) and installs the handlers that restore it. One guard at a time.
  explicit TerminalGuard(int inputFd);
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  bool IsTerminal() const { return terminal_; }
  // Gets a byte for SIGTERM, SIGHUP or SIGINT, for the loop to close the program the orderly way,
  // and one for a second such signal, to hurry that close. A third does not wait for the loop: it
  // restores the terminal and ends the program.
  int SignalFd() const;

  // Gives the terminal back as it was. Safe in a signal handler; does nothing when raw mode is off.
  static void Restore();

 private:
  bool terminal_ = false;
};

}  // namespace gv
