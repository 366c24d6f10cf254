// Any bytes as a sound file, as a pack entry or a loose file would bring them: opening, reading the
// whole sound and streaming it in pieces with a seek fail cleanly or give at most what was declared.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/linux/AudioStatus.h"
#include "platform/linux/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  {
    gv::SoundDecoder whole;
    if (whole.OpenMemory(bytes) != gv::kAudioOk) return 0;
    const gv::SoundFormat format = whole.Format();
    FUZZ_CHECK(format.channels == 1 || format.channels == 2);
    const std::vector<int16_t> samples = whole.ReadAll();
    FUZZ_CHECK(samples.size() % static_cast<size_t>(format.channels) == 0);
    FUZZ_CHECK(static_cast<int64_t>(samples.size()) <= format.frames * format.channels);
  }
  gv::SoundDecoder stream;
  FUZZ_CHECK(stream.OpenMemory(bytes) == gv::kAudioOk);
  const gv::SoundFormat format = stream.Format();
  std::vector<int16_t> piece(4096 * static_cast<size_t>(format.channels));
  int64_t read = 0;
  for (size_t got = 1; got > 0 && read <= format.frames;) {
    got = stream.Read(piece.data(), 4096);
    read += static_cast<int64_t>(got);
  }
  stream.Seek(format.frames / 2);
  stream.Read(piece.data(), 4096);
  return 0;
}
