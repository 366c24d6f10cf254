#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/linux/GlibLoop.h"
#include "support/PumpUntil.h"

namespace gv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Each test runs on a context of its own, so nothing left over from one test reaches the next.
class GlibLoopTest : public ::testing::Test {
 protected:
  GlibLoopTest() : context_(g_main_context_new()), loop(context_) {}
  ~GlibLoopTest() override { g_main_context_unref(context_); }

  // Pumps, blocking, until `done` holds; false when `limit` passes first.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    return test::PumpUntil(loop, done, limit);
  }
  // Lets the loop run for a while, for checks that something does not happen.
  void RunFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
  }

  std::unique_ptr<Timer> StartTimer(int interval, std::function<void()> onTick) {
    auto timer = loop.CreateTimer(std::move(onTick));
    timer->SetInterval(interval);
    timer->SetEnabled(true);
    return timer;
  }

 private:
  GMainContext* context_;

 protected:
  GlibLoop loop;
};

TEST_F(GlibLoopTest, TimerTicksRepeatedlyAndNeverEarly) {
  std::vector<int64_t> ticks;
  const auto start = Clock::now();
  auto timer = StartTimer(20, [&] { ticks.push_back(MsSince(start)); });
  ASSERT_TRUE(PumpUntil([&] { return ticks.size() >= 3; }));
  EXPECT_GE(ticks[0], 20);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 19) << "tick " << i;
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 20);
}

TEST_F(GlibLoopTest, ZeroIntervalAndDisabledTimersNeverTick) {
  int zeroTicks = 0;
  int disabledTicks = 0;
  auto zero = StartTimer(0, [&] { ++zeroTicks; });
  auto disabled = loop.CreateTimer([&] { ++disabledTicks; });
  disabled->SetInterval(10);
  RunFor(80ms);
  EXPECT_EQ(zeroTicks, 0);
  EXPECT_EQ(disabledTicks, 0);
  EXPECT_TRUE(zero->Enabled());
}

// Enabling, or changing the interval while enabled, starts the count afresh: the first tick comes a
// whole interval after the change, not after the original start.
TEST_F(GlibLoopTest, EnablingOrChangingIntervalStartsCountAfresh) {
  struct Case {
    const char* name;
    void (*change)(Timer&);
  };
  constexpr Case kCases[] = {
      {"SetInterval while enabled", [](Timer& t) { t.SetInterval(60); }},
      {"disable and enable again",
       [](Timer& t) {
         t.SetEnabled(false);
         t.SetEnabled(true);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int64_t firstTick = -1;
    const auto start = Clock::now();
    auto timer = StartTimer(60, [&] {
      if (firstTick < 0) firstTick = MsSince(start);
    });
    int64_t changedAt = -1;
    auto changer = StartTimer(30, [&] {
      if (changedAt >= 0) return;
      changedAt = MsSince(start);
      c.change(*timer);
    });
    ASSERT_TRUE(PumpUntil([&] { return firstTick >= 0; }));
    ASSERT_GE(changedAt, 30);
    EXPECT_GE(firstTick, changedAt + 60);
  }
}

TEST_F(GlibLoopTest, EnablingAnEnabledTimerKeepsItsCount) {
  int64_t firstTick = -1;
  const auto start = Clock::now();
  auto timer = StartTimer(60, [&] {
    if (firstTick < 0) firstTick = MsSince(start);
  });
  auto poke = StartTimer(20, [&] { timer->SetEnabled(true); });
  EXPECT_TRUE(PumpUntil([&] { return firstTick >= 0; })) << "re-enabling kept pushing the tick away";
}

TEST_F(GlibLoopTest, HandlerRearmingItsTimerHasTheLastWord) {
  std::vector<int64_t> ticks;
  const auto start = Clock::now();
  std::unique_ptr<Timer> timer;
  timer = StartTimer(20, [&] {
    ticks.push_back(MsSince(start));
    if (ticks.size() == 1) timer->SetInterval(70);
  });
  ASSERT_TRUE(PumpUntil([&] { return ticks.size() >= 2; }));
  EXPECT_GE(ticks[1] - ticks[0], 70);
}

TEST_F(GlibLoopTest, HandlerDisablingItsTimerStopsIt) {
  int ticks = 0;
  std::unique_ptr<Timer> timer;
  timer = StartTimer(15, [&] {
    ++ticks;
    timer->SetEnabled(false);
  });
  RunFor(100ms);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(timer->Enabled());
}

// Run under AddressSanitizer: dispatch must not touch a timer freed by a handler.
TEST_F(GlibLoopTest, HandlerMayDestroyItsOwnTimerOrAnother) {
  int ownTicks = 0;
  std::unique_ptr<Timer> own;
  own = StartTimer(15, [&] {
    ++ownTicks;
    own.reset();
  });

  // Two timers due together: whichever runs first destroys the other, which must then stay silent.
  int pairTicks = 0;
  std::unique_ptr<Timer> first;
  std::unique_ptr<Timer> second;
  first = StartTimer(20, [&] {
    ++pairTicks;
    second.reset();
    first->SetEnabled(false);
  });
  second = StartTimer(20, [&] {
    ++pairTicks;
    first.reset();
    second->SetEnabled(false);
  });
  RunFor(100ms);
  EXPECT_EQ(ownTicks, 1);
  EXPECT_EQ(own, nullptr);
  EXPECT_EQ(pairTicks, 1);
}

TEST_F(GlibLoopTest, TickIsNotDeliveredAgainWhileItsHandlerPumps) {
  int ticks = 0;
  int depth = 0;
  int deepest = 0;
  int otherTicks = 0;
  auto other = StartTimer(10, [&] { ++otherTicks; });
  auto timer = StartTimer(20, [&] {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    if (ticks == 1) {
      // Waits (pumping) well over four of this timer's intervals.
      const int until = otherTicks + 10;
      PumpUntil([&] { return otherTicks >= until; });
    }
    --depth;
  });
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(deepest, 1);
}

TEST_F(GlibLoopTest, ExceptionFromHandlerLeavesThroughPump) {
  auto timer = StartTimer(10, [] { throw std::runtime_error("from a tick"); });
  EXPECT_THROW(PumpUntil([] { return false; }), std::runtime_error);
  loop.Post([] { throw std::logic_error("from a post"); });
  EXPECT_THROW(loop.Pump(false), std::logic_error);
}

class Pipe {
 public:
  Pipe() {
    if (pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
  }
  ~Pipe() {
    CloseWriteEnd();
    close(fds_[0]);
  }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }
  void Write() { ASSERT_EQ(write(fds_[1], "x", 1), 1); }
  void CloseWriteEnd() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }
  // Drains what is waiting; true when something was read.
  bool Drain() {
    char buffer[16];
    bool any = false;
    while (read(fds_[0], buffer, sizeof buffer) > 0) any = true;
    return any;
  }

 private:
  int fds_[2];
};

TEST_F(GlibLoopTest, WatchReportsReadableDataAndFollowsChanges) {
  Pipe pipe;
  std::vector<int> calls;
  int id = 0;
  id = loop.WatchFd(pipe.ReadEnd(), kFdReadable, [&](int ready) {
    calls.push_back(ready);
    pipe.Drain();
    loop.ChangeWatch(id, 0);  // from inside the handler
  });
  RunFor(30ms);
  EXPECT_TRUE(calls.empty()) << "nothing written yet";

  pipe.Write();
  ASSERT_TRUE(PumpUntil([&] { return calls.size() == 1; }));
  EXPECT_EQ(calls[0], kFdReadable);

  pipe.Write();
  RunFor(50ms);
  EXPECT_EQ(calls.size(), 1u) << "a watch with no events is not polled";

  loop.ChangeWatch(id, kFdReadable);
  ASSERT_TRUE(PumpUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls[1], kFdReadable);
  loop.Unwatch(id);
}

TEST_F(GlibLoopTest, WatchReportsHangupAndMayUnwatchItself) {
  Pipe pipe;
  int calls = 0;
  int lastReady = 0;
  int id = 0;
  id = loop.WatchFd(pipe.ReadEnd(), kFdReadable, [&](int ready) {
    ++calls;
    lastReady = ready;
    loop.Unwatch(id);
  });
  pipe.CloseWriteEnd();
  ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
  EXPECT_TRUE(lastReady & kFdHangup);
  RunFor(50ms);
  EXPECT_EQ(calls, 1) << "an unwatched descriptor is not reported again";
}

TEST_F(GlibLoopTest, WritableWatch) {
  Pipe pipe;
  int ready = 0;
  const int id = loop.WatchFd(pipe.WriteEnd(), kFdWritable, [&](int events) { ready = events; });
  ASSERT_TRUE(PumpUntil([&] { return ready != 0; }));
  EXPECT_EQ(ready, kFdWritable);
  loop.Unwatch(id);
}

TEST_F(GlibLoopTest, PostsRunInOrderFromPump) {
  std::vector<int> order;
  for (int i = 1; i <= 3; ++i) loop.Post([&order, i] { order.push_back(i); });
  EXPECT_TRUE(order.empty()) << "posting runs nothing by itself";
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A posted callback that waits (pumping) for something posted after it, as a wait for a sound's end
// does, must see it run.
TEST_F(GlibLoopTest, PostedCallbackMayWaitForALaterPost) {
  bool laterRan = false;
  bool waitEnded = false;
  loop.Post([&] {
    loop.Post([&] { laterRan = true; });
    waitEnded = PumpUntil([&] { return laterRan; }, 1s);
  });
  ASSERT_TRUE(PumpUntil([&] { return waitEnded; }));
}

// An idle loop sleeps in poll: a blocking pump returns because something happened, not over and over.
TEST_F(GlibLoopTest, BlockingPumpWaitsForTheNextEvent) {
  int ticks = 0;
  Pipe pipe;
  const int id = loop.WatchFd(pipe.ReadEnd(), kFdReadable, [](int) {});
  auto timer = StartTimer(50, [&] { ++ticks; });
  int pumps = 0;
  while (ticks == 0) {
    loop.Pump(true);
    ++pumps;
  }
  // One for the tick, and possibly one the re-armed timer's wake-up makes return early.
  EXPECT_LE(pumps, 3);
  loop.Unwatch(id);
}

TEST_F(GlibLoopTest, PostFromAnotherThreadWakesBlockedPump) {
  bool ran = false;
  std::thread poster([&] {
    std::this_thread::sleep_for(50ms);
    loop.Post([&] { ran = true; });
  });
  EXPECT_TRUE(PumpUntil([&] { return ran; }));
  poster.join();
}

TEST_F(GlibLoopTest, WakeFromAnotherThreadEndsBlockedPump) {
  bool timedOut = false;
  auto deadline = StartTimer(5000, [&] { timedOut = true; });
  std::thread waker([&] {
    std::this_thread::sleep_for(50ms);
    loop.Wake();
  });
  loop.Pump(true);
  waker.join();
  EXPECT_FALSE(timedOut);
}

}  // namespace
}  // namespace gv
