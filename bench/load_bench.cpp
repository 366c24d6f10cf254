// Loading the real sound set beside the executable (build the `sounds` target first) against a bare
// decode of the same frames: the ratio of their processor times is what loading adds to decoding
// (reading and opening the pack, OpenAL's buffers, the loader's bookkeeping). Every pack entry is
// loaded as a prebuffered stream of 500 ms, as the game loads its long sounds (a short one is decoded
// whole either way), and the spoken letters and digits as static sounds. Runs on the silent output.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/AudioStatus.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/SoundDecoder.h"
#include "platform/linux/SoundPack.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "tinker_lantern";
constexpr int32_t kRate = 44100;
constexpr int32_t kStreamBufferMs = 500;
constexpr int64_t kBufferFrames = kRate * kStreamBufferMs / 1000;
constexpr int64_t kStreamBuffers = 3;

fs::path ExecutableFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::vector<std::string> SpeechFiles(const fs::path& folder) {
  std::vector<std::string> files;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    files.push_back((folder / "speech" / "alphabet" / (std::string(1, letter) + ".ogg")).string());
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    files.push_back((folder / "speech" / "numbers" / (std::string(1, digit) + ".ogg")).string());
  }
  return files;
}

// The frames a load decodes: the whole of a static sound or of a stream that fits in its buffers, the
// first buffer of a longer stream.
int64_t StreamFrames(const gv::SoundFormat& format) {
  return format.frames <= kStreamBuffers * kBufferFrames ? format.frames : kBufferFrames;
}

int64_t DecodeFrames(gv::SoundDecoder& decoder, int64_t limit) {
  std::vector<int16_t> samples(static_cast<size_t>(limit) * static_cast<size_t>(decoder.Format().channels));
  return static_cast<int64_t>(decoder.Read(samples.data(), static_cast<size_t>(limit)));
}

void BM_LoadTheSoundSet(benchmark::State& state) {
  const fs::path folder = ExecutableFolder();
  const std::string pack = (folder / "awsp10.gvn").string();
  gv::SoundPackReader reader;
  std::string reason;
  if (reader.Open(pack, reason) != gv::kAudioOk || reader.Unlock(kKey) != gv::kAudioOk) {
    state.SkipWithError("no awsp10.gvn beside the executable: build the `sounds` target");
    return;
  }
  std::vector<std::string> entries;
  std::vector<std::shared_ptr<std::vector<uint8_t>>> contents;
  for (const gv::PackEntryInfo& entry : reader.Entries()) {
    entries.push_back(entry.name);
    contents.push_back(std::make_shared<std::vector<uint8_t>>());
    reader.Read(entry.name, *contents.back());
  }
  const std::vector<std::string> speech = SpeechFiles(folder);
  setenv("GORVANE_AUDIO", "silent", 1);

  double returned = 0, callerCpu = 0, loadCpu = 0, decodeCpu = 0;
  std::vector<double> ratios;  // one a run: the median is the figure, a run disturbed by other work aside
  bool complete = true;
  for (auto _ : state) {
    gv::OpenAlAudioLibrary audio([](const std::string&) {});
    int32_t device = 0;
    audio.Sw_Init();
    audio.Sw_OpenDevice(device, 0, 0, kRate, 0);
    audio.Sw_SetDecryptionKey(kKey);

    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const double callerBefore = CpuSeconds(RUSAGE_THREAD);
    const auto start = Clock::now();
    for (const std::string& name : entries) {
      int32_t handle = 0;
      complete =
          complete && audio.Sw_Stream_LoadFromPack(handle, pack, name, 0, kStreamBufferMs) == gv::kAudioOk;
      audio.Sw_PrebufferStream(handle);
    }
    for (const std::string& file : speech) {
      int32_t handle = 0;
      complete = complete && audio.Sw_Sound_LoadFromFile(handle, file, 0) == gv::kAudioOk;
    }
    returned += std::chrono::duration<double>(Clock::now() - start).count();
    callerCpu += CpuSeconds(RUSAGE_THREAD) - callerBefore;
    audio.WaitUntilLoaded();
    const double load = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    loadCpu += load;

    // The yardstick, on this thread alone: the same frames decoded from bytes already in memory.
    const double decodeBefore = CpuSeconds(RUSAGE_THREAD);
    for (const auto& bytes : contents) {
      gv::SoundDecoder decoder;
      if (decoder.OpenMemory(bytes) == gv::kAudioOk) DecodeFrames(decoder, StreamFrames(decoder.Format()));
    }
    for (const std::string& file : speech) {
      gv::SoundDecoder decoder;
      if (decoder.OpenFile(file) == gv::kAudioOk) DecodeFrames(decoder, decoder.Format().frames);
    }
    const double decode = CpuSeconds(RUSAGE_THREAD) - decodeBefore;
    decodeCpu += decode;
    ratios.push_back(load / decode);
    audio.Sw_Free();
  }
  if (!complete) state.SkipWithError("some sounds did not load");
  const auto perRun = [&](double total) { return 1e3 * total / static_cast<double>(state.iterations()); };
  state.counters["sounds"] = static_cast<double>(entries.size() + speech.size());
  state.counters["handles_returned_ms"] = perRun(returned);
  state.counters["handles_returned_cpu_ms"] = perRun(callerCpu);
  state.counters["load_cpu_ms"] = perRun(loadCpu);
  state.counters["decode_cpu_ms"] = perRun(decodeCpu);
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["load_to_decode"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}

BENCHMARK(BM_LoadTheSoundSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace
