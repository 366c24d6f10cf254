#include "platform/linux/SpeechDispatcher.h"

#include <libspeechd.h>
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/linux/LeakCheck.h"

namespace gv {

namespace {

// libspeechd writes to its socket with plain write(): a speech-dispatcher that has gone away would
// end the game with SIGPIPE. The signal is held back for the length of a call, and one it raised is
// taken off the queue before the signal mask is put back.
class BrokenPipeHeldBack {
 public:
  BrokenPipeHeldBack() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~BrokenPipeHeldBack() {
    sigset_t pending;
    sigpending(&pending);
    if (!alreadyPending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  BrokenPipeHeldBack(const BrokenPipeHeldBack&) = delete;
  BrokenPipeHeldBack& operator=(const BrokenPipeHeldBack&) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool alreadyPending_;
};

class SpeechDispatcher : public Speech {
 public:
  using Report = std::function<void(const std::string&)>;
  SpeechDispatcher(SPDConnection* connection, Report report)
      : connection_(connection), report_(std::move(report)) {}
  ~SpeechDispatcher() override {
    const BrokenPipeHeldBack held;
    if (connection_) spd_close(connection_);
  }
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  void Say(std::string_view line) override {
    const BrokenPipeHeldBack held;
    if (connection_) Check(spd_say(connection_, SPD_MESSAGE, std::string(line).c_str()));
  }
  void SayCharacter(std::string_view character) override {
    const BrokenPipeHeldBack held;
    if (connection_) Check(spd_char(connection_, SPD_MESSAGE, std::string(character).c_str()));
  }
  void Interrupt() override {
    const BrokenPipeHeldBack held;
    if (connection_) Check(spd_cancel(connection_));
  }

 private:
  // Drops the connection after a failed call, saying so once.
  void Check(int result) {
    if (result >= 0) return;
    spd_close(connection_);
    connection_ = nullptr;
    report_("gorvane: speech-dispatcher stopped answering; not speaking");
  }

  SPDConnection* connection_;
  Report report_;
};

}  // namespace

std::unique_ptr<Speech> ConnectSpeechDispatcher(std::function<void(const std::string&)> report) {
  char* error = nullptr;
  // Single mode: no thread of libspeechd's own, every call answered before it returns. Autospawn
  // starts an installed speech-dispatcher that is not yet running, as screen readers do.
  SPDConnection* connection = nullptr;
  {
#ifdef GORVANE_LEAK_CHECK
    // libspeechd keeps a message of its own when it finds no server; that is its leak, not ours.
    const __lsan::ScopedDisabler libraryAllocations;
#endif
    connection = spd_open2("gorvane", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
  }
  std::free(error);  // the library's reason is for developers; the player gets one plain line
  if (!connection) {
    report("gorvane: cannot reach speech-dispatcher; not speaking");
    return nullptr;
  }
  return std::make_unique<SpeechDispatcher>(connection, std::move(report));
}

}  // namespace gv
