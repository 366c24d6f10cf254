/*
 * Simulates a message loop on a virtual millisecond clock. Timer state lives in timers_ by id,
 * shared with the FakeTimer handle that CreateTimer returns. Advance and a blocking Pump run
 * posted callbacks first, then move now_ to the next due time and call FireDue; the running flag
 * keeps a timer from firing again inside its own handler.
 */
#include "support/FakeLoop.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace gv::test {

class FakeLoop::FakeTimer : public Timer {
 public:
  FakeTimer(FakeLoop& loop, int id) : loop_(loop), id_(id) {}
  // Destroying the handle erases the state, so that timer never fires again.
  ~FakeTimer() override { loop_.timers_.erase(id_); }
  void SetInterval(int ms) override {
    State().interval = ms;
    State().due = loop_.now_ + ms;
  }
  int Interval() const override { return loop_.timers_.at(id_)->interval; }
  void SetEnabled(bool enabled) override {
    // Only a change from disabled to enabled restarts the countdown from now; enabling an enabled
    // timer keeps its due time.
    if (enabled && !State().enabled) State().due = loop_.now_ + State().interval;
    State().enabled = enabled;
  }
  bool Enabled() const override { return loop_.timers_.at(id_)->enabled; }

 private:
  TimerState& State() { return *loop_.timers_.at(id_); }
  FakeLoop& loop_;
  int id_;
};

std::unique_ptr<Timer> FakeLoop::CreateTimer(std::function<void()> onTick) {
  const int id = nextId_++;
  timers_[id] = std::make_shared<TimerState>(TimerState{std::move(onTick)});
  return std::make_unique<FakeTimer>(*this, id);
}

int64_t FakeLoop::NextDue() const {
  int64_t next = -1;
  for (const auto& [id, timer] : timers_) {
    if (!timer->enabled || timer->interval <= 0 || timer->running) continue;
    if (next < 0 || timer->due < next) next = timer->due;
  }
  return next;
}

void FakeLoop::FireDue() {
  // Copy the ids first: a handler may create, destroy or re-arm timers.
  std::vector<std::pair<int64_t, int>> due;
  for (const auto& [id, timer] : timers_) {
    if (timer->enabled && timer->interval > 0 && !timer->running && timer->due <= now_) {
      due.emplace_back(timer->due, id);
    }
  }
  // Sorted by due time, then id, so ties fire in creation order.
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    auto found = timers_.find(id);
    if (found == timers_.end()) continue;
    // The shared_ptr copy keeps the state alive if the handler destroys its own timer, so
    // resetting running afterwards stays valid.
    std::shared_ptr<TimerState> timer = found->second;
    // Rechecked because an earlier handler in this batch may have disabled or re-armed it.
    if (!timer->enabled || timer->running || timer->due > now_) continue;
    // due moves before the call, so the handler's SetInterval or SetEnabled can override it.
    timer->due = now_ + timer->interval;
    timer->running = true;
    timer->onTick();
    timer->running = false;
  }
}

void FakeLoop::Advance(int64_t ms) {
  const int64_t end = now_ + ms;
  // Each pass fires a timer at most once, so repeats come from looping: from 0, a 1000 ms timer
  // under Advance(3500) fires at 1000, 2000 and 3000, and now_ ends at 3500.
  for (;;) {
    RunPosted();
    const int64_t next = NextDue();
    if (next < 0 || next > end) break;
    now_ = std::max(now_, next);
    FireDue();
  }
  now_ = end;
  while (!wakeups_.empty() && *wakeups_.begin() <= now_) wakeups_.erase(wakeups_.begin());
}

bool FakeLoop::RunPosted() {
  bool ran = false;
  while (!posted_.empty()) {
    auto callback = std::move(posted_.front());
    posted_.pop_front();
    callback();
    ran = true;
  }
  return ran;
}

void FakeLoop::Pump(bool block) {
  if (RunPosted() || !block) return;
  int64_t next = NextDue();
  // The earlier of the next timer and the next wake-up wins; reaching a wake-up first may fire no
  // timer.
  if (!wakeups_.empty() && (next < 0 || *wakeups_.begin() < next)) next = *wakeups_.begin();
  if (next < 0)
    throw std::logic_error("FakeLoop: Pump would wait forever: no timer, no wake-up, nothing posted");
  while (!wakeups_.empty() && *wakeups_.begin() <= next) wakeups_.erase(wakeups_.begin());
  now_ = std::max(now_, next);
  FireDue();
}

int FakeLoop::WatchFd(int, int, std::function<void(int)>) {
  return nextId_++;
}
void FakeLoop::ChangeWatch(int, int) {}
void FakeLoop::Unwatch(int) {}
void FakeLoop::Post(std::function<void()> callback) {
  posted_.push_back(std::move(callback));
}

}  // namespace gv::test
