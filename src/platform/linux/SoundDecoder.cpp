#include "platform/linux/SoundDecoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "platform/linux/AudioStatus.h"

namespace gv {
namespace {

struct SubtypeBits {
  int subtype;
  int32_t bits;
};

// What a file's samples are stored as. Lossy formats have no such depth; they report the 16 bits we
// decode them to.
constexpr std::array<SubtypeBits, 16> kSubtypeBits = {{
    {SF_FORMAT_PCM_S8, 8},
    {SF_FORMAT_PCM_U8, 8},
    {SF_FORMAT_PCM_16, 16},
    {SF_FORMAT_PCM_24, 24},
    {SF_FORMAT_PCM_32, 32},
    {SF_FORMAT_FLOAT, 32},
    {SF_FORMAT_DOUBLE, 64},
    {SF_FORMAT_ULAW, 8},
    {SF_FORMAT_ALAW, 8},
    {SF_FORMAT_IMA_ADPCM, 4},
    {SF_FORMAT_MS_ADPCM, 4},
    {SF_FORMAT_DPCM_8, 8},
    {SF_FORMAT_DPCM_16, 16},
    {SF_FORMAT_ALAC_16, 16},
    {SF_FORMAT_ALAC_24, 24},
    {SF_FORMAT_ALAC_32, 32},
}};
constexpr int32_t kDecodedBits = 16;
constexpr size_t kFloatsPerPiece = 8192;

// What a header may declare. Rates outside this range are no sound anyone plays (and would size a
// stream's buffers absurdly); the frame count must fit the bytes that are there, at a compression no
// codec we read comes near.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 384000;
constexpr sf_count_t kMostFramesPerByte = 1 << 16;
// The most one sound held whole in memory may take: about six minutes of stereo at 44.1 kHz. Longer
// sounds are streamed; a file declaring more is refused rather than trusted.
constexpr size_t kMostWholeBytes = size_t{64} << 20;
// Whole sounds are read in pieces of this many frames, so that memory follows the frames actually
// decoded rather than the count a header declares.
constexpr size_t kReadPieceFrames = 1 << 16;

int32_t BitsOf(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  for (const SubtypeBits& entry : kSubtypeBits) {
    if (entry.subtype == subtype) return entry.bits;
  }
  return kDecodedBits;
}

}  // namespace

SoundDecoder::~SoundDecoder() {
  if (file_) sf_close(file_);
}

int32_t SoundDecoder::Accept(SNDFILE* file, const SF_INFO& info, sf_count_t bytes) {
  if (!file) return kAudioUnsupportedFormat;
  file_ = file;
  const bool usable = (info.channels == 1 || info.channels == 2) && info.samplerate >= kLowestRate &&
                      info.samplerate <= kHighestRate && info.frames > 0 &&
                      info.frames <= std::numeric_limits<int32_t>::max() &&
                      info.frames / kMostFramesPerByte <= bytes;
  if (!usable) return kAudioUnsupportedFormat;
  format_ = {info.channels, info.samplerate, BitsOf(info.format), info.frames};
  return kAudioOk;
}

int32_t SoundDecoder::OpenFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return kAudioFileNotFound;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  return Accept(file, info, status.st_size);
}

int32_t SoundDecoder::OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  using M = Memory;
  static SF_VIRTUAL_IO io = {
      [](void* data) -> sf_count_t { return static_cast<sf_count_t>(static_cast<M*>(data)->bytes->size()); },
      [](sf_count_t offset, int whence, void* data) -> sf_count_t {
        M& memory = *static_cast<M*>(data);
        const auto size = static_cast<sf_count_t>(memory.bytes->size());
        const sf_count_t base = whence == SEEK_CUR ? memory.cursor : whence == SEEK_END ? size : 0;
        memory.cursor = std::clamp<sf_count_t>(base + offset, 0, size);
        return memory.cursor;
      },
      [](void* out, sf_count_t count, void* data) -> sf_count_t {
        M& memory = *static_cast<M*>(data);
        const auto size = static_cast<sf_count_t>(memory.bytes->size());
        const sf_count_t taken = std::clamp<sf_count_t>(count, 0, size - memory.cursor);
        std::copy_n(memory.bytes->data() + memory.cursor, taken, static_cast<uint8_t*>(out));
        memory.cursor += taken;
        return taken;
      },
      [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
      [](void* data) -> sf_count_t { return static_cast<M*>(data)->cursor; },
  };
  memory_ = {std::move(bytes), 0};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory_);
  return Accept(file, info, static_cast<sf_count_t>(memory_.bytes->size()));
}

// Decoded as floats and converted here: libsndfile's own conversion to integers leaves the samples of
// floating-point files unscaled (or scales them by the file's peak), and a lossy decoder overshoots
// full scale now and then. The floats pass through a small buffer on the stack, a piece at a time, so
// that no decoder keeps a buffer of its own.
size_t SoundDecoder::Read(int16_t* out, size_t frames) {
  const auto channels = static_cast<size_t>(format_.channels);
  std::array<float, kFloatsPerPiece> floats;
  const size_t piece = floats.size() / channels;
  size_t done = 0;
  while (done < frames) {
    const sf_count_t got =
        sf_readf_float(file_, floats.data(), static_cast<sf_count_t>(std::min(piece, frames - done)));
    if (got <= 0) break;
    std::transform(
        floats.begin(), floats.begin() + got * static_cast<sf_count_t>(channels), out + done * channels,
        [](float sample) {
          return static_cast<int16_t>(std::lrint(std::clamp(sample * 32768.0f, -32768.0f, 32767.0f)));
        });
    done += static_cast<size_t>(got);
  }
  return done;
}

bool SoundDecoder::FitsWhole() const {
  const auto channels = static_cast<size_t>(format_.channels);
  return static_cast<size_t>(format_.frames) <= kMostWholeBytes / sizeof(int16_t) / channels;
}

std::vector<int16_t> SoundDecoder::ReadAll() {
  const auto channels = static_cast<size_t>(format_.channels);
  const auto frames = static_cast<size_t>(format_.frames);
  if (!FitsWhole()) return {};
  std::vector<int16_t> samples;
  try {
    size_t done = 0;
    while (done < frames) {
      const size_t piece = std::min(kReadPieceFrames, frames - done);
      samples.resize((done + piece) * channels);
      const size_t got = Read(samples.data() + done * channels, piece);
      done += got;
      if (got < piece) break;
    }
    samples.resize(done * channels);
    samples.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    return {};
  }
  return samples;
}

bool SoundDecoder::Seek(int64_t frame) {
  return sf_seek(file_, frame, SEEK_SET) == frame;
}

}  // namespace gv
