#pragma once
// Decodes a sound file (Ogg Vorbis, WAV, FLAC, anything libsndfile reads) into 16-bit frames, from a
// file on disk or from bytes in memory (a pack entry), whole or a piece at a time.
#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gv {

struct SoundFormat {
  int32_t channels = 0;
  int32_t sampleRate = 0;
  int32_t bitsPerSample = 0;  // as the file stores it; 16 for compressed formats
  int64_t frames = 0;
};

class SoundDecoder {
 public:
  SoundDecoder() = default;
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;
  ~SoundDecoder();

  // kAudioOk, kAudioFileNotFound or kAudioUnsupportedFormat (also for more than two channels, a
  // sample rate outside 1 to 384 kHz, no frames at all, more frames than a 32-bit position can
  // address, or more than the file's bytes could possibly hold).
  int32_t OpenFile(const std::string& path);
  int32_t OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes);

  const SoundFormat& Format() const { return format_; }
  // Reads up to `frames` frames of interleaved samples; fewer only at the end of the sound.
  size_t Read(int16_t* out, size_t frames);
  // The whole sound; empty when it would take more than 64 MiB or memory runs out, so that such a
  // sound fails its load instead of the program.
  std::vector<int16_t> ReadAll();
  // Whether the declared length is short enough for ReadAll to keep whole.
  bool FitsWhole() const;
  bool Seek(int64_t frame);

 private:
  struct Memory {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    sf_count_t cursor = 0;
  };
  // `bytes` is the size of the file or memory the header came from.
  int32_t Accept(SNDFILE* file, const SF_INFO& info, sf_count_t bytes);

  SNDFILE* file_ = nullptr;
  Memory memory_;
  SoundFormat format_;
};

}  // namespace gv
