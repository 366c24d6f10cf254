#pragma once
// A message loop on virtual time: timers fire when a test advances the clock, so a 90-second
// charge takes no real time.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/MessageLoop.h"

namespace gv::test {

class FakeLoop : public MessageLoop {
 public:
  int64_t Now() const { return now_; }
  // Moves virtual time forward by ms, firing every timer that falls due on the way, in order.
  void Advance(int64_t ms);
  // Runs posted callbacks. With block and nothing posted, jumps to the next due timer or wake-up
  // time; with nothing at all to wait for it throws, since a real loop would hang there.
  void Pump(bool block) override;
  std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;
  int WatchFd(int fd, int events, std::function<void(int ready)> handler) override;
  void ChangeWatch(int watchId, int events) override;
  void Unwatch(int watchId) override;
  void Post(std::function<void()> callback) override;
  void Wake() override {}
  // Something (a sound's end) will be ready at this virtual time: a blocked Pump wakes then.
  void WakeAt(int64_t time) { wakeups_.insert(time); }
  size_t PendingPosts() const { return posted_.size(); }

 private:
  struct TimerState {
    std::function<void()> onTick;
    int interval = 0;
    bool enabled = false;
    bool running = false;
    int64_t due = 0;
  };
  class FakeTimer;
  friend class FakeTimer;

  bool RunPosted();
  // The earliest due time of an enabled timer, or -1.
  int64_t NextDue() const;
  void FireDue();

  int64_t now_ = 0;
  int nextId_ = 1;
  std::map<int, std::shared_ptr<TimerState>> timers_;
  std::deque<std::function<void()>> posted_;
  std::multiset<int64_t> wakeups_;
};

}  // namespace gv::test
