// Online play's costs on loopback: a message's round trip through two socket objects and the message
// loop (the turn hand-over a player waits for), and what a connected socket costs while nobody sends
// anything (a duel spends most of its time so): loop wake-ups and processor time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <string>

#include "game/online/NetSocket.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/PosixNetwork.h"

namespace {

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A host and a joiner connected over loopback on a loop of their own.
class Connection {
 public:
  Connection() : context_(g_main_context_new()), loop(context_) {
    host.Events.ConnectionRequest = [this](int32_t requestID) {
      host.CloseSck();
      host.Accept(requestID);
    };
    host.Listen();
    joiner.Connect("127.0.0.1", host.LocalPort());
    while (joiner.State() != gv::sckConnected || host.State() != gv::sckConnected) loop.Pump(true);
  }
  ~Connection() { g_main_context_unref(context_); }

  // Pumps until `done`; the number of times the loop woke up.
  int PumpUntil(const std::function<bool()>& done) {
    int wakeUps = 0;
    while (!done()) {
      loop.Pump(true);
      ++wakeUps;
    }
    return wakeUps;
  }

  GMainContext* context_;
  gv::GlibLoop loop;
  gv::PosixNetwork network{loop};
  gv::NetworkContext sockets{network};
  gv::CNetSocket host{sockets};
  gv::CNetSocket joiner{sockets};
};

std::string Take(gv::CNetSocket& socket) {
  gv::NetValue data = std::string();
  socket.GetData(data);
  return std::get<std::string>(data);
}

void BM_LoopbackRoundTrip(benchmark::State& state) {
  Connection connection;
  bool answered = false;
  connection.host.Events.DataArrival = [&](int32_t) {
    Take(connection.host);
    connection.host.SendData(std::string("health:75"));
  };
  connection.joiner.Events.DataArrival = [&](int32_t) {
    Take(connection.joiner);
    answered = true;
  };
  for (auto _ : state) {
    answered = false;
    connection.joiner.SendData(std::string("hit"));
    connection.PumpUntil([&] { return answered; });
  }
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

// Lets the loop sit for a while; counts its wake-ups (beyond the deadline's own tick) and the processor
// time, per second.
void MeasureIdle(benchmark::State& state, gv::GlibLoop& loop) {
  constexpr int kIdleMs = 500;
  int wakeUps = 0;
  double processor = 0;
  for (auto _ : state) {
    bool over = false;
    auto deadline = loop.CreateTimer([&] { over = true; });
    deadline->SetInterval(kIdleMs);
    deadline->SetEnabled(true);
    const double before = ProcessorSeconds();
    while (!over) {
      loop.Pump(true);
      ++wakeUps;
    }
    --wakeUps;
    processor += ProcessorSeconds() - before;
  }
  const double seconds = kIdleMs / 1000.0;
  state.counters["wake_ups_per_s"] =
      benchmark::Counter(wakeUps / seconds, benchmark::Counter::kAvgIterations);
  state.counters["cpu_percent"] =
      benchmark::Counter(processor * 100 / seconds, benchmark::Counter::kAvgIterations);
}

// The yardstick: the same loop with no socket at all.
void BM_EmptyLoopIdles(benchmark::State& state) {
  GMainContext* context = g_main_context_new();
  {
    gv::GlibLoop loop(context);
    MeasureIdle(state, loop);
  }
  g_main_context_unref(context);
}
BENCHMARK(BM_EmptyLoopIdles)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ConnectedSocketIdles(benchmark::State& state) {
  Connection connection;
  MeasureIdle(state, connection.loop);
}
BENCHMARK(BM_ConnectedSocketIdles)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
