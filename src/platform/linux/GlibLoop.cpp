#include "platform/linux/GlibLoop.h"

#include <exception>
#include <utility>

namespace gv {
namespace {

// The first exception a handler let out during the current iteration; Pump throws it on.
thread_local std::exception_ptr escaped;

template <typename Handler>
void Guarded(Handler&& run) {
  try {
    run();
  } catch (...) {
    if (!escaped) escaped = std::current_exception();
  }
}

gint64 DueAfter(int milliseconds) {
  return g_get_monotonic_time() + gint64{milliseconds} * 1000;
}

// A GSource carrying a C++ state. Dispatch takes its own copy of the shared state before running a
// handler, so that the handler may destroy its timer or watch (and with it the source) safely.
template <typename State>
struct StateSource {
  GSource base;
  std::shared_ptr<State>* state;  // freed when GLib finalizes the source
};

template <typename State>
std::shared_ptr<State>& StateOf(GSource* source) {
  return *reinterpret_cast<StateSource<State>*>(source)->state;
}

template <typename State>
void FinalizeState(GSource* source) {
  delete reinterpret_cast<StateSource<State>*>(source)->state;
}

template <typename State>
GSource* NewStateSource(GSourceFuncs* funcs, std::shared_ptr<State> state) {
  GSource* source = g_source_new(funcs, sizeof(StateSource<State>));
  reinterpret_cast<StateSource<State>*>(source)->state = new std::shared_ptr<State>(std::move(state));
  return source;
}

// ---- Timers: a source that becomes ready at its ready time, re-armed before every tick.

struct TickState {
  std::function<void()> onTick;
  int interval = 0;
  bool enabled = false;
};

gboolean DispatchTick(GSource* source, GSourceFunc, gpointer) {
  const std::shared_ptr<TickState> state = StateOf<TickState>(source);
  // Armed before the handler runs, so that a handler that disables or re-arms its timer has the last
  // word. If the handler outlasts the interval, the overdue tick comes once, after it returns.
  g_source_set_ready_time(source, DueAfter(state->interval));
  Guarded(state->onTick);
  return G_SOURCE_CONTINUE;
}

GSourceFuncs tickFuncs = {.prepare = nullptr,
                          .check = nullptr,
                          .dispatch = DispatchTick,
                          .finalize = FinalizeState<TickState>,
                          .closure_callback = nullptr,
                          .closure_marshal = nullptr};

class GlibTimer : public Timer {
 public:
  GlibTimer(GMainContext* context, std::function<void()> onTick)
      : state_(std::make_shared<TickState>(TickState{std::move(onTick)})),
        source_(NewStateSource(&tickFuncs, state_)) {
    g_source_attach(source_, context);
  }
  GlibTimer(const GlibTimer&) = delete;
  GlibTimer& operator=(const GlibTimer&) = delete;
  ~GlibTimer() override {
    g_source_destroy(source_);
    g_source_unref(source_);
  }

  void SetInterval(int milliseconds) override {
    state_->interval = milliseconds;
    if (state_->enabled) Arm();
  }
  int Interval() const override { return state_->interval; }
  void SetEnabled(bool enabled) override {
    if (enabled == state_->enabled) return;
    state_->enabled = enabled;
    Arm();
  }
  bool Enabled() const override { return state_->enabled; }

 private:
  void Arm() {
    const bool ticks = state_->enabled && state_->interval > 0;
    g_source_set_ready_time(source_, ticks ? DueAfter(state_->interval) : -1);
  }

  std::shared_ptr<TickState> state_;
  GSource* source_;
};

// ---- Watches: a source polling one descriptor for the events asked.

struct WatchState {
  int fd;
  int events;
  std::function<void(int)> handler;
  gpointer tag = nullptr;  // null while the descriptor is not polled
};

GIOCondition ConditionFor(int events) {
  int condition = G_IO_HUP | G_IO_ERR;
  if (events & kFdReadable) condition |= G_IO_IN | G_IO_PRI;
  if (events & kFdWritable) condition |= G_IO_OUT;
  return static_cast<GIOCondition>(condition);
}

int ReadyEvents(GIOCondition condition, int wanted) {
  int ready = 0;
  if (condition & (G_IO_IN | G_IO_PRI)) ready |= kFdReadable;
  if (condition & G_IO_OUT) ready |= kFdWritable;
  ready &= wanted;
  if (condition & (G_IO_HUP | G_IO_ERR | G_IO_NVAL)) ready |= kFdHangup;
  return ready;
}

// Makes the source poll what the state asks for now. Events 0 takes the descriptor out of the poll:
// poll would otherwise keep reporting a hang-up nobody listens to.
void PollFor(GSource* source, WatchState& state) {
  if (state.events == 0) {
    if (state.tag) g_source_remove_unix_fd(source, state.tag);
    state.tag = nullptr;
  } else if (state.tag) {
    g_source_modify_unix_fd(source, state.tag, ConditionFor(state.events));
  } else {
    state.tag = g_source_add_unix_fd(source, state.fd, ConditionFor(state.events));
  }
}

gboolean DispatchWatch(GSource* source, GSourceFunc, gpointer) {
  const std::shared_ptr<WatchState> state = StateOf<WatchState>(source);
  if (!state->tag) return G_SOURCE_CONTINUE;
  const int ready = ReadyEvents(g_source_query_unix_fd(source, state->tag), state->events);
  if (ready != 0) Guarded([&] { state->handler(ready); });
  return G_SOURCE_CONTINUE;
}

GSourceFuncs watchFuncs = {.prepare = nullptr,
                           .check = nullptr,
                           .dispatch = DispatchWatch,
                           .finalize = FinalizeState<WatchState>,
                           .closure_callback = nullptr,
                           .closure_marshal = nullptr};

void DestroySource(GSource* source) {
  g_source_destroy(source);
  g_source_unref(source);
}

// ---- Posted callbacks: one idle source each, so that a callback that pumps the loop does not hold
// back the ones posted after it.

gboolean RunPosted(gpointer callback) {
  Guarded(*static_cast<std::function<void()>*>(callback));
  return G_SOURCE_REMOVE;
}

void DeletePosted(gpointer callback) {
  delete static_cast<std::function<void()>*>(callback);
}

}  // namespace

GlibLoop::GlibLoop(GMainContext* context)
    : context_(g_main_context_ref(context ? context : g_main_context_default())) {}

GlibLoop::~GlibLoop() {
  for (const auto& [id, source] : watches_) DestroySource(source);
  g_main_context_unref(context_);
}

void GlibLoop::Pump(bool block) {
  g_main_context_iteration(context_, block);
  if (escaped) std::rethrow_exception(std::exchange(escaped, nullptr));
}

std::unique_ptr<Timer> GlibLoop::CreateTimer(std::function<void()> onTick) {
  return std::make_unique<GlibTimer>(context_, std::move(onTick));
}

int GlibLoop::WatchFd(int fd, int events, std::function<void(int ready)> handler) {
  auto state = std::make_shared<WatchState>(WatchState{fd, events, std::move(handler)});
  GSource* source = NewStateSource(&watchFuncs, state);
  PollFor(source, *state);
  g_source_attach(source, context_);
  const int id = nextWatchId_++;
  watches_[id] = source;
  return id;
}

void GlibLoop::ChangeWatch(int watchId, int events) {
  const auto found = watches_.find(watchId);
  if (found == watches_.end()) return;
  WatchState& state = *StateOf<WatchState>(found->second);
  state.events = events;
  PollFor(found->second, state);
}

void GlibLoop::Unwatch(int watchId) {
  const auto found = watches_.find(watchId);
  if (found == watches_.end()) return;
  GSource* source = found->second;
  watches_.erase(found);
  DestroySource(source);
}

void GlibLoop::Post(std::function<void()> callback) {
  GSource* source = g_idle_source_new();
  // Same priority as timers and watches: posted work is not starved by a busy timer.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, RunPosted, new std::function<void()>(std::move(callback)), DeletePosted);
  g_source_attach(source, context_);
  g_source_unref(source);
}

void GlibLoop::Wake() {
  g_main_context_wakeup(context_);
}

}  // namespace gv
