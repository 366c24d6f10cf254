// Loading the game's sound set from a pack: what each load costs, static and stream, and what the
// first load of a pack costs (reading its index and deriving its key). Runs on the silent output, so
// no sound device is needed.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/SoundPack.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 160;  // about the size of the game's own pack
constexpr int kRate = 44100;
constexpr const char* kKey = "tinker_lantern";

std::vector<uint8_t> VorbisTone(const fs::path& path, int frequency, int durationMs) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  std::vector<float> samples(static_cast<size_t>(kRate * durationMs / 1000));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(frequency * i) / kRate);
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string EntryName(int index) {
  return "sound" + std::to_string(index) + ".ogg";
}

// A pack of kEntries one-second tones, made once for all the benchmarks.
class PackOnDisk {
 public:
  PackOnDisk() {
    std::string pattern = (fs::temp_directory_path() / "gorvane-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::vector<gv::PackFile> files;
    for (int i = 0; i < kEntries; ++i) {
      files.push_back({EntryName(i), VorbisTone(folder_ / "tone.ogg", 200 + 10 * i, 1000)});
    }
    std::string error;
    const std::vector<uint8_t> pack = gv::BuildSoundPack(kKey, std::move(files), true, error);
    std::ofstream(Path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  }
  ~PackOnDisk() { fs::remove_all(folder_); }
  std::string Path() const { return (folder_ / "awsp10.gvn").string(); }

 private:
  fs::path folder_;
};

const PackOnDisk& Pack() {
  static const PackOnDisk pack;
  return pack;
}

class OpenLibrary {
 public:
  OpenLibrary() {
    setenv("GORVANE_AUDIO", "silent", 1);
    audio.Sw_Init();
    audio.Sw_OpenDevice(device_, 0, 0, kRate, 0);
    audio.Sw_SetDecryptionKey(kKey);
  }
  ~OpenLibrary() {
    audio.Sw_CloseDevice(device_);
    audio.Sw_Free();
  }
  gv::OpenAlAudioLibrary audio;

 private:
  int32_t device_ = 0;
};

void LoadOne(benchmark::State& state, bool stream) {
  const std::string pack = Pack().Path();
  OpenLibrary library;
  int index = 0;
  for (auto _ : state) {
    int32_t handle = 0;
    const std::string name = EntryName(index++ % kEntries);
    const int32_t status = stream ? library.audio.Sw_Stream_LoadFromPack(handle, pack, name, 0, 500)
                                  : library.audio.Sw_Sound_LoadFromPack(handle, pack, name, 0);
    if (stream) library.audio.Sw_PrebufferStream(handle);
    if (status != 0) state.SkipWithError("load failed");
    state.PauseTiming();
    library.audio.Sw_CloseSound(handle);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StaticSoundFromPack(benchmark::State& state) {
  LoadOne(state, false);
}
void BM_PrebufferedStreamFromPack(benchmark::State& state) {
  LoadOne(state, true);
}

// The first load of a pack with a fresh library: reading the index and deriving the key come with it.
void BM_FirstLoadFromPack(benchmark::State& state) {
  const std::string pack = Pack().Path();
  for (auto _ : state) {
    state.PauseTiming();
    auto library = std::make_unique<OpenLibrary>();
    state.ResumeTiming();
    int32_t handle = 0;
    if (library->audio.Sw_Sound_LoadFromPack(handle, pack, EntryName(0), 0) != 0)
      state.SkipWithError("load failed");
    state.PauseTiming();
    library.reset();
    state.ResumeTiming();
  }
}

// The whole set as the game loads it at start-up: streams with a 500 ms buffer, prebuffered.
void BM_WholeSoundSetAsStreams(benchmark::State& state) {
  const std::string pack = Pack().Path();
  for (auto _ : state) {
    state.PauseTiming();
    auto library = std::make_unique<OpenLibrary>();
    state.ResumeTiming();
    for (int i = 0; i < kEntries; ++i) {
      int32_t handle = 0;
      library->audio.Sw_Stream_LoadFromPack(handle, pack, EntryName(i), 0, 500);
      library->audio.Sw_PrebufferStream(handle);
    }
    state.PauseTiming();
    library.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

BENCHMARK(BM_StaticSoundFromPack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrebufferedStreamFromPack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLoadFromPack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeSoundSetAsStreams)->Unit(benchmark::kMillisecond);

}  // namespace
