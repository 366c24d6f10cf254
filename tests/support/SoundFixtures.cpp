/*
 * Builds sound fixtures on disk for tests: a temporary folder that deletes itself, sine tones
 * written through libsndfile, raw byte read and write helpers, and a root-mean-square level meter
 * for interleaved 16-bit stereo.
 */
#include "support/SoundFixtures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace gv::test {

TempFolder::TempFolder() {
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer; path_
  // takes the result only after it succeeds.
  std::string pattern = (std::filesystem::temp_directory_path() / "gorvane-sound-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool WriteTone(const std::string& path, const ToneRecipe& tone) {
  SF_INFO info{};
  info.samplerate = tone.sampleRate;
  info.channels = tone.channels;
  info.format = tone.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  // Frames are computed in size_t from rate and duration: 44100 Hz for 200 ms gives 44100 * 200 /
  // 1000 = 8820 frames, and each frame holds one sample per channel.
  const auto frames = static_cast<size_t>(tone.sampleRate) * static_cast<size_t>(tone.durationMs) / 1000;
  std::vector<float> samples(frames * static_cast<size_t>(tone.channels));
  for (size_t i = 0; i < frames; ++i) {
    const double phase = 2 * std::numbers::pi * tone.frequency * static_cast<double>(i) / tone.sampleRate;
    for (int c = 0; c < tone.channels; ++c) {
      samples[i * static_cast<size_t>(tone.channels) + static_cast<size_t>(c)] =
          static_cast<float>(0.5 * std::sin(phase));
    }
  }
  const bool written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames)) ==
                       static_cast<sf_count_t>(frames);
  // The file is closed whether or not the write was complete; true needs both a full write and a
  // clean close.
  return sf_close(file) == 0 && written;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

double ChannelLevel(const std::vector<int16_t>& stereo, int channel) {
  double sum = 0;
  size_t count = 0;
  // Starting at the channel index and stepping by two visits only that channel's samples; an empty
  // vector gives count 0 and a level of 0.
  for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2, ++count) {
    const double sample = stereo[i] / 32768.0;
    sum += sample * sample;
  }
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

}  // namespace gv::test
