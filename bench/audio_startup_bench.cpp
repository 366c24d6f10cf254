// The game's audio as a player meets it, on the real library and the real GLib loop:
//  - start-up: AudioSetup and LoadAllSounds over the real pack beside the executable (build the
//    `sounds` target first), and the resident memory once everything is loaded;
//  - waiting: the processor time WaitForSound uses while a five-second stream plays;
//  - playing: how long SoundPlay takes to make a sound audible, and the output's buffer.
// Without a sound card the library renders in real time into nothing; the counters say which.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/GameSession.h"
#include "game/sound/AudioPlayer.h"
#include "game/sound/GameSounds.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/PosixNetwork.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int32_t kSilentRemark = 89;  // the start-up remark's roll that says nothing

// Every box answered at once, so that nothing waits for a player.
class AnsweringShell : public gv::Shell {
 public:
  gv::MsgAnswer MessageBox(const std::string&, const std::string&, gv::MsgButtons buttons,
                           gv::MsgIcon) override {
    return buttons == gv::MsgButtons::YesNo ? gv::MsgAnswer::Yes : gv::MsgAnswer::Ok;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void ShowForm(gv::Form&) override {}
  void HideForm(gv::Form&) override {}
  void FormChanged(gv::Form&) override {}
  void SetMainWindowVisible(bool) override {}
  void SetMainWindowCaption(const std::string&) override {}
  void SetKeyHandler(std::function<void(int, int)>) override {}
  void SetCloseHandler(std::function<void()>) override {}
};

class SilentRemarks : public gv::RandomSource {
 public:
  int32_t Between(int32_t lo, int32_t hi) override { return std::clamp(kSilentRemark, lo, hi); }
};

// The game's main window over the real loop, system and audio library.
class RealGame {
 public:
  RealGame()
      : system_("benchmarks"),
        session_(
            gv::Services{&loop_, &shell_, &random_, &system_, &library_, &library_, nullptr, &network_}) {}
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;

  gv::GameSounds& Sounds() { return session_.Sounds(); }
  gv::AudioPlayer& Audio() { return session_.Sounds().Audio(); }
  gv::OpenAlAudioLibrary& Library() { return library_; }
  std::string Folder() { return system_.ProgramFolder(); }

 private:
  // The library goes first, while the loop it wakes is still there.
  gv::GlibLoop loop_;
  AnsweringShell shell_;
  SilentRemarks random_;
  gv::LinuxSystem system_;
  gv::OpenAlAudioLibrary library_;
  gv::PosixNetwork network_{loop_};
  gv::GameSession session_;
};

double VmRssMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // given in kB
  }
  return 0;
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long VoluntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// A sine tone that starts at once (no lead-in of silence), as an Ogg Vorbis file.
std::string WriteTone(const fs::path& path, int durationMs) {
  constexpr int kRate = 44100;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  std::vector<float> samples(static_cast<size_t>(kRate) * durationMs / 1000);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) / kRate +
                                 std::numbers::pi_v<float> / 2);
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return "";
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return path.string();
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "gorvane-audio-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Start-up as the game does it: open the output, set the key, load the 154 sounds of the table
// (streams prebuffered), all from the pack and the speech folders beside the executable.
void BM_StartUpLoadsTheSoundTable(benchmark::State& state) {
  RealGame game;
  const fs::path pack = fs::path(game.Folder()) / gv::kPackFile;
  if (!fs::exists(pack)) {
    state.SkipWithError("no awsp10.gvn beside the executable: build the `sounds` target");
    return;
  }
  const double rssBefore = VmRssMiB();
  double rssLoaded = 0;
  bool complete = true;
  bool silent = false;
  double setupSeconds = 0;
  double loadSeconds = 0;
  double decodeSeconds = 0;
  double processCpu = 0;
  for (auto _ : state) {
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const auto start = Clock::now();
    game.Sounds().AudioSetup();
    const auto setUp = Clock::now();
    game.Sounds().LoadAllSounds();
    const auto loaded = Clock::now();
    game.Library().WaitUntilLoaded();  // the sounds decode in the background after LoadAllSounds
    const auto decoded = Clock::now();
    processCpu += CpuSeconds(RUSAGE_SELF) - cpuBefore;
    state.PauseTiming();
    setupSeconds += std::chrono::duration<double>(setUp - start).count();
    loadSeconds += std::chrono::duration<double>(loaded - setUp).count();
    decodeSeconds += std::chrono::duration<double>(decoded - loaded).count();
    if (rssLoaded == 0) rssLoaded = VmRssMiB();
    silent = game.Library().IsSilent();
    complete = complete && game.Sounds().SoundHandle("userweaponattack.ogg") > 0 &&
               game.Sounds().LetterSound(26) > 0 && game.Sounds().DigitSound(9) > 0 &&
               game.Audio().SoundGetLength(game.Sounds().SoundHandle("level1.ogg")) > 0;
    game.Sounds().ReleaseAllSounds();
    state.ResumeTiming();
  }
  if (!complete) state.SkipWithError("some sounds did not load");
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["AudioSetup_ms"] = 1e3 * setupSeconds / iterations;
  state.counters["LoadAllSounds_ms"] = 1e3 * loadSeconds / iterations;
  state.counters["decoded_after_ms"] = 1e3 * decodeSeconds / iterations;
  state.counters["process_cpu_ms"] = 1e3 * processCpu / iterations;
  state.counters["pack_MiB"] = static_cast<double>(fs::file_size(pack)) / (1024.0 * 1024.0);
  state.counters["VmRSS_loaded_MiB"] = rssLoaded;
  state.counters["VmRSS_added_MiB"] = rssLoaded - rssBefore;
  state.counters["silent_output"] = silent ? 1 : 0;
}

// A five-second stream played and waited for the way the game waits: the loop blocks until the
// library says the sound has ended. Counts the processor time of the waiting thread and of the whole
// process (the library's streaming thread and the output's mixer included).
void BM_WaitForSoundUsesNoProcessor(benchmark::State& state) {
  RealGame game;
  TempFolder folder;
  const std::string tone = WriteTone(folder.Path() / "five-seconds.ogg", 5000);
  game.Audio().Init();
  const int32_t sound = game.Audio().SoundOpenStream(tone, 500);
  if (tone.empty() || sound <= 0) {
    state.SkipWithError("the tone could not be made or loaded");
    return;
  }
  const double length = game.Audio().SoundGetLengthTime(sound);
  const bool silent = game.Library().IsSilent();
  double processCpu = 0, waitingCpu = 0, wall = 0;
  long wakeUps = 0;
  for (auto _ : state) {
    game.Audio().SoundPrebufferStream(sound);
    const double processBefore = CpuSeconds(RUSAGE_SELF);
    const double threadBefore = CpuSeconds(RUSAGE_THREAD);
    const long switchesBefore = VoluntarySwitches();
    const auto start = Clock::now();
    game.Audio().SoundPlay(sound);
    game.Sounds().WaitForSound(sound);
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    processCpu += CpuSeconds(RUSAGE_SELF) - processBefore;
    waitingCpu += CpuSeconds(RUSAGE_THREAD) - threadBefore;
    wakeUps += VoluntarySwitches() - switchesBefore;
  }
  game.Audio().SoundClose(sound);
  game.Audio().Free();
  state.counters["sound_s"] = length;
  const auto perRun = [&](double total) { return total / static_cast<double>(state.iterations()); };
  state.counters["wait_wall_s"] = perRun(wall);
  state.counters["waiting_thread_cpu_ms"] = perRun(waitingCpu) * 1000;
  state.counters["waiting_thread_wakeups"] = perRun(static_cast<double>(wakeUps));
  state.counters["process_cpu_ms"] = perRun(processCpu) * 1000;
  state.counters["process_cpu_pct_of_a_core"] = 100 * processCpu / wall;
  state.counters["silent_output"] = silent ? 1 : 0;
}

// What OpenAL says of the open output: its rate, how often it mixes, and (where the driver tells)
// the latency of what it has queued for the card.
void CountOutputBuffer(benchmark::State& state) {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
  if (!device) return;
  ALCint rate = 0, refresh = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
  state.counters["output_rate_Hz"] = rate;
  if (refresh > 0) state.counters["output_update_ms"] = 1000.0 / refresh;
  if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) {
    auto getInteger64 =
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    ALCint64SOFT latency = 0;
    if (getInteger64) getInteger64(device, ALC_DEVICE_LATENCY_SOFT, 1, &latency);
    state.counters["output_device_latency_ms"] = static_cast<double>(latency) / 1e6;
  }
}

// From SoundPlay to the source playing (the call's own latency), and to the first period of output
// that carries the sound (what a player hears, less the card's own buffer). The output's periods are
// seen through the silent renderer's tap, so the second figure exists only without a sound card.
// Argument 0: the output is still running from the sound before; 1: it has gone idle.
void BM_PlayLatency(benchmark::State& state) {
  const auto pause = std::chrono::milliseconds(state.range(0) == 0 ? 60 : 800);
  RealGame game;
  TempFolder folder;
  const std::string tone = WriteTone(folder.Path() / "blip.ogg", 200);
  std::atomic<bool> armed = false;
  std::atomic<int64_t> heardAt = 0;
  std::atomic<size_t> periodFrames = 0;
  game.Library().SetRenderTap([&](const int16_t* samples, size_t frames) {
    periodFrames = frames;
    if (!armed || heardAt != 0) return;
    if (std::any_of(samples, samples + 2 * frames, [](int16_t s) { return s != 0; })) {
      heardAt = Clock::now().time_since_epoch().count();
    }
  });
  game.Audio().Init();
  const int32_t sound = game.Audio().SoundOpenFile(tone);
  if (tone.empty() || sound <= 0) {
    state.SkipWithError("the tone could not be made or loaded");
    return;
  }
  const bool silent = game.Library().IsSilent();
  double playingTotal = 0, audibleTotal = 0;
  int64_t audibleCount = 0;
  for (auto _ : state) {
    game.Audio().SoundStop(sound);
    std::this_thread::sleep_for(pause);
    heardAt = 0;
    armed = true;
    const auto start = Clock::now();
    game.Audio().SoundPlay(sound);
    while (!game.Audio().SoundIsPlaying(sound) && Clock::now() - start < std::chrono::seconds(1)) {
    }
    const auto playing = Clock::now();
    playingTotal += std::chrono::duration<double>(playing - start).count();
    if (silent) {
      while (heardAt == 0 && Clock::now() - start < std::chrono::seconds(1)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (heardAt != 0) {
        audibleTotal +=
            std::chrono::duration<double>(Clock::duration(heardAt.load()) - start.time_since_epoch()).count();
        ++audibleCount;
      }
    }
    armed = false;
    state.SetIterationTime(std::chrono::duration<double>(playing - start).count());
  }
  CountOutputBuffer(state);  // while the output is still open
  game.Audio().SoundClose(sound);
  game.Audio().Free();
  state.counters["play_to_playing_us"] = 1e6 * playingTotal / static_cast<double>(state.iterations());
  if (audibleCount > 0) {
    state.counters["play_to_first_output_ms"] = 1e3 * audibleTotal / static_cast<double>(audibleCount);
  }
  if (periodFrames > 0) state.counters["silent_period_frames"] = static_cast<double>(periodFrames.load());
  state.counters["silent_output"] = silent ? 1 : 0;
}

BENCHMARK(BM_StartUpLoadsTheSoundTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_WaitForSoundUsesNoProcessor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PlayLatency)->Unit(benchmark::kMicrosecond)->UseManualTime()->Arg(0)->Iterations(50);
BENCHMARK(BM_PlayLatency)->Unit(benchmark::kMicrosecond)->UseManualTime()->Arg(1)->Iterations(10);

}  // namespace
