#include "shell/terminal/TerminalGuard.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace gv {

namespace {

// Signal handlers and exit hooks can reach nothing but globals.
volatile sig_atomic_t rawMode = 0;
volatile sig_atomic_t terminating = 0;
int terminalFd = -1;
termios savedModes{};
termios rawModes{};
int signalPipe[2] = {-1, -1};
bool guardActive = false;

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGPIPE};
constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT,  SIGSEGV, SIGABRT, SIGBUS,
                                   SIGFPE,  SIGILL, SIGQUIT, SIGPIPE, SIGCONT};
struct sigaction previousActions[std::size(kHandledSignals)];

// Restores the terminal, then lets the signal do what it would have done without us: the default
// action, or the handler that was there before (a sanitizer's crash report, say). Raised from inside
// its own handler, the signal waits until the handler returns.
void EndBySignal(int signal) {
  TerminalGuard::Restore();
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    if (kHandledSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  std::raise(signal);
}

// The first signal starts the orderly close and the second hurries it, both through the loop; a
// third means the loop is not listening, and the signal ends the program.
void OnTerminationSignal(int signal) {
  if (terminating >= 2) return EndBySignal(signal);
  terminating = terminating + 1;
  const int savedErrno = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

// A shell that took the terminal back while the program was stopped may have reset it.
void OnContinue(int) {
  if (rawMode) tcsetattr(terminalFd, TCSANOW, &rawModes);
}

void RestoreAtExit() {
  TerminalGuard::Restore();
}

void InstallExitHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreAtExit);
  std::at_quick_exit(RestoreAtExit);
}

bool Contains(const int* begin, const int* end, int signal) {
  for (const int* s = begin; s != end; ++s) {
    if (*s == signal) return true;
  }
  return false;
}

void (*HandlerFor(int signal))(int) {
  if (Contains(std::begin(kTerminationSignals), std::end(kTerminationSignals), signal))
    return OnTerminationSignal;
  if (Contains(std::begin(kFatalSignals), std::end(kFatalSignals), signal)) return EndBySignal;
  return OnContinue;
}

// A signal someone chose to ignore (nohup ignores SIGHUP; a network layer may ignore SIGPIPE)
// stays ignored.
void InstallSignalHandlers() {
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    const int signal = kHandledSignals[i];
    sigaction(signal, nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = HandlerFor(signal);
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

void RestoreSignalHandlers() {
  for (size_t i = 0; i < std::size(kHandledSignals); ++i)
    sigaction(kHandledSignals[i], &previousActions[i], nullptr);
}

void EnterRawMode(int fd) {
  rawModes = savedModes;
  rawModes.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK | PARMRK);
  rawModes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // Output processing stays on: a line still ends in CR LF on the screen.
  rawModes.c_cc[VMIN] = 1;
  rawModes.c_cc[VTIME] = 0;
  terminalFd = fd;
  if (tcsetattr(fd, TCSANOW, &rawModes) == 0) rawMode = 1;
}

}  // namespace

TerminalGuard::TerminalGuard(int inputFd) {
  if (guardActive) throw std::logic_error("TerminalGuard: the terminal is already guarded");
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("TerminalGuard: no pipe");
  guardActive = true;
  terminating = 0;
  InstallExitHooks();
  if (isatty(inputFd) && tcgetattr(inputFd, &savedModes) == 0) {
    EnterRawMode(inputFd);
    terminal_ = rawMode != 0;
  }
  InstallSignalHandlers();
}

TerminalGuard::~TerminalGuard() {
  Restore();
  RestoreSignalHandlers();
  close(signalPipe[0]);
  close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
  guardActive = false;
}

int TerminalGuard::SignalFd() const {
  return signalPipe[0];
}

void TerminalGuard::Restore() {
  if (!rawMode) return;
  rawMode = 0;
  tcsetattr(terminalFd, TCSANOW, &savedModes);
}

}  // namespace gv
