/*
 * Writes a stereo 16-bit PCM WAV file using positioned writes. Create lays down a 44-byte header
 * with zero sizes. Write puts samples at the offset given by their frame index, while Skip only
 * moves that index on and leaves a hole. Three counts are kept apart: frames_ is the timeline,
 * framesOnDisk_ is the end of the last samples written, and framesInHeader_ is what the header's
 * size fields last recorded. The destructor extends the file to the whole timeline and writes the
 * final sizes; once failure_ is set, Write and Skip do nothing.
 */
#include "platform/linux/WaveRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace gv {
namespace {

constexpr uint16_t kChannels = 2;
constexpr uint16_t kBytesPerSample = 2;
constexpr uint32_t kFrameBytes = kChannels * kBytesPerSample;
// The 12-byte RIFF head, the 24-byte fmt chunk and the 8-byte head of the data chunk; samples
// start at this offset.
constexpr size_t kHeaderBytes = 44;
// The sizes in a WAV header are 32-bit: the data may not take the RIFF chunk past 4 GiB.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);
// How often, in seconds of the recording, the header catches up with the data written.
constexpr uint64_t kHeaderEverySeconds = 1;

// Little-endian, low byte first, as the WAV format stores every number.
void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, static_cast<uint16_t>(value));
  Put16(at + 2, static_cast<uint16_t>(value >> 16));
}

// Byte rate and block align follow from the fixed format: at 44100 Hz the rate is 44100 × 4 =
// 176400 bytes a second, and each frame is 4 bytes. The sizes start out describing an empty data
// chunk until WriteSizes fills them in.
std::array<uint8_t, kHeaderBytes> Header(int32_t sampleRate) {
  std::array<uint8_t, kHeaderBytes> header{};
  std::memcpy(header.data(), "RIFF", 4);
  Put32(header.data() + 4, kHeaderBytes - 8);
  std::memcpy(header.data() + 8, "WAVEfmt ", 8);
  Put32(header.data() + 16, 16);
  Put16(header.data() + 20, 1);  // PCM
  Put16(header.data() + 22, kChannels);
  Put32(header.data() + 24, static_cast<uint32_t>(sampleRate));
  Put32(header.data() + 28, static_cast<uint32_t>(sampleRate) * kFrameBytes);
  Put16(header.data() + 32, kFrameBytes);
  Put16(header.data() + 34, kBytesPerSample * 8);
  std::memcpy(header.data() + 36, "data", 4);
  Put32(header.data() + 40, 0);
  return header;
}

}  // namespace

std::unique_ptr<WaveRecorder> WaveRecorder::Create(const std::string& path, int32_t sampleRate,
                                                   std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  // Plain new because the constructor is private and std::make_unique could not call it. If the
  // header write fails, the recorder is still destroyed on return, so its destructor closes the
  // descriptor.
  std::unique_ptr<WaveRecorder> recorder(new WaveRecorder(fd, sampleRate));
  const auto header = Header(sampleRate);
  if (!recorder->WriteAt(0, header.data(), header.size())) {
    error = recorder->failure_;
    return nullptr;
  }
  return recorder;
}

WaveRecorder::~WaveRecorder() {
  if (failure_.empty()) {
    // The silence at the end is made real, so that the file lasts as long as the recording did.
    if (ftruncate(fd_, static_cast<off_t>(kHeaderBytes + frames_ * kFrameBytes)) == 0) {
      // framesOnDisk_ moves only if the file could be extended, so a failed ftruncate leaves the
      // header counting just the data actually written.
      framesOnDisk_ = frames_;
    }
  }
  WriteSizes(framesOnDisk_);
  close(fd_);
}

// pwrite may write less than asked or be interrupted, so the loop runs until every byte is down. A
// return of 0 counts as failure, so the loop cannot spin forever.
bool WaveRecorder::WriteAt(uint64_t offset, const void* bytes, size_t size) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t done = pwrite(fd_, at, size, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      Fail(done < 0 ? std::strerror(errno) : "nothing could be written");
      return false;
    }
    at += done;
    offset += static_cast<uint64_t>(done);
    size -= static_cast<size_t>(done);
  }
  return true;
}

// Only the first reason is kept; later failures, such as the header write in the destructor, leave
// it as it is.
void WaveRecorder::Fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
}

void WaveRecorder::Write(const int16_t* samples, size_t frames) {
  if (!failure_.empty()) return;
  // The limit is checked against the timeline, skipped frames included, because they take room in
  // the data chunk once the file is extended.
  if ((frames_ + frames) * kFrameBytes > kMaxDataBytes) {
    Fail("a WAV file holds at most 4 GiB");
    return;
  }
  // Samples are little-endian on every machine the game is built for.
  if (!WriteAt(kHeaderBytes + frames_ * kFrameBytes, samples, frames * kFrameBytes)) return;
  // The counts move only after a complete write, so a failed write leaves the header describing
  // the last full block.
  frames_ += frames;
  framesOnDisk_ = frames_;
  // At 48000 Hz the sizes are rewritten each time at least 48000 more frames have reached the disk
  // since the last header update.
  if (framesOnDisk_ - framesInHeader_ >= kHeaderEverySeconds * static_cast<uint64_t>(sampleRate_)) {
    WriteSizes(framesOnDisk_);
  }
}

// Nothing is written: the skipped frames become a hole. framesOnDisk_ stays where it was, so the
// header does not claim them until the destructor extends the file.
void WaveRecorder::Skip(size_t frames) {
  if (!failure_.empty()) return;
  if ((frames_ + frames) * kFrameBytes > kMaxDataBytes) {
    Fail("a WAV file holds at most 4 GiB");
    return;
  }
  frames_ += frames;
}

void WaveRecorder::WriteSizes(uint64_t frames) {
  // This fits 32 bits because Write and Skip refuse to take frames × 4 past kMaxDataBytes.
  // Example: 1000 frames give a data size of 4000 and a RIFF size of 4036.
  const auto dataBytes = static_cast<uint32_t>(frames * kFrameBytes);
  std::array<uint8_t, 4> riff{};
  std::array<uint8_t, 4> data{};
  Put32(riff.data(), static_cast<uint32_t>(kHeaderBytes - 8) + dataBytes);
  Put32(data.data(), dataBytes);
  // framesInHeader_ moves only when both fields were written, so a later Write tries again.
  if (WriteAt(4, riff.data(), riff.size()) && WriteAt(40, data.data(), data.size())) framesInHeader_ = frames;
}

}  // namespace gv
