#pragma once
// The message loop the whole game runs on. Everything is a handler: timer ticks, key presses and
// socket events are dispatched from Pump, and routines that wait (a modal box, a sound) pump it
// themselves, so handlers run inside other handlers.
#include <functional>
#include <memory>

namespace gv {

// A window-style timer: while enabled it ticks every Interval milliseconds. Enabling it, or
// changing the interval while enabled, starts the count afresh; an interval of 0 never ticks.
// A tick is not delivered while the same timer's previous tick is still being handled.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

enum FdEvents : int { kFdReadable = 1, kFdWritable = 2, kFdHangup = 4 };

class MessageLoop {
 public:
  virtual ~MessageLoop() = default;
  // Runs what is pending; with block, first waits until there is at least one event.
  virtual void Pump(bool block) = 0;
  virtual std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) = 0;
  // Watches a file descriptor; the handler gets the FdEvents that are ready. Returns a watch id.
  virtual int WatchFd(int fd, int events, std::function<void(int ready)> handler) = 0;
  virtual void ChangeWatch(int watchId, int events) = 0;
  virtual void Unwatch(int watchId) = 0;
  // Queues a callback to run from Pump. Safe to call from any thread.
  virtual void Post(std::function<void()> callback) = 0;
  // Makes a blocked Pump return. Safe to call from any thread.
  virtual void Wake() = 0;
};

// The one way to wait: runs the loop until the condition holds. Handlers run meanwhile, so the
// condition is read afresh after every event.
template <typename Condition>
void WaitUntil(MessageLoop& loop, Condition done) {
  while (!done()) loop.Pump(true);
}

}  // namespace gv
