#pragma once
// A WAV file (16-bit PCM, stereo) that records the game's output frame by frame along the wall clock:
// what was rendered is written, and the stretches when nothing was rendered are left as holes, which
// read as silence, so that an hour at the menu costs neither time nor disk. The header's sizes follow
// the data a few times a second, so a file cut short by a crash still reads, and are made final, with
// the trailing silence, when the recorder is finished.
#include <cstdint>
#include <memory>
#include <string>

namespace gv {

class WaveRecorder {
 public:
  // Creates (or empties) the file at `path`; null, with the reason in `error`, when it cannot.
  static std::unique_ptr<WaveRecorder> Create(const std::string& path, int32_t sampleRate,
                                              std::string& error);
  WaveRecorder(const WaveRecorder&) = delete;
  WaveRecorder& operator=(const WaveRecorder&) = delete;
  // Finishes the file.
  ~WaveRecorder();

  // Appends `frames` interleaved stereo frames.
  void Write(const int16_t* samples, size_t frames);
  // Appends `frames` frames of silence.
  void Skip(size_t frames);
  // Frames in the recording so far, silence included.
  uint64_t Frames() const { return frames_; }
  // Why the recording stopped early (a full disk, the 4 GiB a WAV file can hold); empty while it goes on.
  const std::string& Failure() const { return failure_; }

 private:
  WaveRecorder(int fd, int32_t sampleRate) : fd_(fd), sampleRate_(sampleRate) {}
  bool WriteAt(uint64_t offset, const void* bytes, size_t size);
  // Sets the header's sizes to `frames` frames of data.
  void WriteSizes(uint64_t frames);
  void Fail(const std::string& why);

  int fd_ = -1;
  int32_t sampleRate_ = 0;
  uint64_t frames_ = 0;          // the timeline so far
  uint64_t framesOnDisk_ = 0;    // through the last frame written
  uint64_t framesInHeader_ = 0;  // what the header says
  std::string failure_;
};

}  // namespace gv
