#pragma once
// The message loop on a GLib main context, so that a GTK front end can later share it. Timers, fd
// watches and posted callbacks are GLib sources of our own; GLib never dispatches a source again while
// its previous dispatch is still running, which gives the timers their no-overlapping-ticks rule even
// when a handler pumps the loop.
//
// An exception that escapes a handler cannot pass through GLib's C frames, so it is caught there and
// thrown again from the Pump that dispatched it, as if the handler had been called from Pump directly.
#include <glib.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/MessageLoop.h"

namespace gv {

class GlibLoop : public MessageLoop {
 public:
  // Runs on `context`, or on GLib's default context when it is null. The loop holds a reference.
  explicit GlibLoop(GMainContext* context = nullptr);
  GlibLoop(const GlibLoop&) = delete;
  GlibLoop& operator=(const GlibLoop&) = delete;
  ~GlibLoop() override;

  void Pump(bool block) override;
  std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;
  // A hang-up or error on the descriptor is always reported (as kFdHangup), as poll reports it;
  // a watch whose events are 0 is not polled at all.
  int WatchFd(int fd, int events, std::function<void(int ready)> handler) override;
  void ChangeWatch(int watchId, int events) override;
  void Unwatch(int watchId) override;
  void Post(std::function<void()> callback) override;
  void Wake() override;

  GMainContext* Context() const { return context_; }

 private:
  GMainContext* context_;
  int nextWatchId_ = 1;
  std::map<int, GSource*> watches_;
};

}  // namespace gv
