#pragma once
// A loaded sound and its OpenAL source: static sounds play one buffer decoded whole, streams keep a few
// short buffers queued and decode the next piece as each one finishes. Not thread-safe: the library
// calls these under its own lock.
#include <AL/al.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/SoundDecoder.h"

namespace gv {

// Where a sound's bytes come from: a file, or a pack entry held in memory.
struct SoundSource {
  std::string path;
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  int32_t Open(SoundDecoder& decoder) const {
    return bytes ? decoder.OpenMemory(bytes) : decoder.OpenFile(path);
  }
};

// Hundredths of a decibel to an OpenAL gain: 0 and above full, -10000 and below silence.
float AlGainOf(int32_t volume);

// An OpenAL buffer shared by a static sound and its clones; freed with the last of them.
class AlBuffer {
 public:
  explicit AlBuffer(ALuint id) : id_(id) {}
  AlBuffer(const AlBuffer&) = delete;
  AlBuffer& operator=(const AlBuffer&) = delete;
  ~AlBuffer() { alDeleteBuffers(1, &id_); }
  ALuint Id() const { return id_; }

 private:
  ALuint id_;
};

class AlSound {
 public:
  enum class State { kStopped, kPlaying, kPaused };

  AlSound(const AlSound&) = delete;
  AlSound& operator=(const AlSound&) = delete;
  virtual ~AlSound();

  const SoundFormat& Format() const { return format_; }
  State CurrentState() const { return state_; }

  int32_t Volume() const { return volume_; }
  void SetVolume(int32_t volume);
  int32_t Pan() const { return pan_; }
  void SetPan(int32_t pan);
  int32_t Pitch() const { return pitch_; }
  void SetPitch(int32_t pitch);  // pitch > 0
  bool Loop() const { return loop_; }
  virtual void SetLoop(bool loop) { loop_ = loop; }

  // Starts the sound, or resumes it after a pause. A sound played again while it still sounds starts
  // again from its beginning, so that each of quick repeated presses is heard; a looping one carries
  // on undisturbed.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  void Pause();
  virtual void Prebuffer() {}
  // True once a playing sound has run out of sound by itself; the library then calls Ended.
  virtual bool FinishedByItself() = 0;
  // Leaves the sound stopped and rewound after it played to its end, ready to play again from the start.
  virtual void Ended() = 0;
  // The worker's call while the sound plays: streams decode and queue what has been played.
  virtual void Service() {}
  // How long the sound plays on from now before the worker must look at it again: until a stream's
  // oldest queued buffer is played, or until a sound that does not loop reaches its end. Empty when
  // nothing will happen by itself (a static sound that loops); 0 when it is due now.
  virtual std::optional<double> SecondsUntilDue() = 0;
  virtual int64_t Position() = 0;
  virtual void SetPosition(int64_t frame) = 0;  // 0 <= frame < length

 protected:
  AlSound(ALuint source, const SoundFormat& format);
  void CopySettings(const AlSound& from);
  ALint SourceState() const;
  ALint SourceOffset() const;
  // The seconds `frames` frames of the sound last at its pitch.
  double SecondsOf(int64_t frames) const;
  void ApplyGain();

  ALuint source_;
  SoundFormat format_;
  State state_ = State::kStopped;
  int64_t restPosition_ = 0;  // where a stopped sound will start

 private:
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  float panGain_ = 1.0f;
  int32_t pitch_ = 0;
  bool loop_ = false;
};

class StaticSound final : public AlSound {
 public:
  // Null when OpenAL refuses the buffer or the source. A stream short enough to sit whole in its
  // buffers is loaded as a static sound that cannot be cloned, as a stream cannot.
  static std::unique_ptr<StaticSound> Create(const std::vector<int16_t>& samples, const SoundFormat& format,
                                             bool cloneable = true);
  bool Cloneable() const { return cloneable_; }
  std::unique_ptr<StaticSound> Clone() const;
  ~StaticSound() override;

  void SetLoop(bool loop) override;
  void Play() override;
  void Stop() override;
  bool FinishedByItself() override;
  void Ended() override;
  std::optional<double> SecondsUntilDue() override;
  int64_t Position() override;
  void SetPosition(int64_t frame) override;

 private:
  StaticSound(ALuint source, std::shared_ptr<AlBuffer> buffer, const SoundFormat& format, bool cloneable);

  std::shared_ptr<AlBuffer> buffer_;
  bool cloneable_;
};

class StreamSound final : public AlSound {
 public:
  static constexpr size_t kBuffers = 3;
  // Null when OpenAL refuses the buffers or the source. `bufferMs` is the length of each queued buffer.
  // A stream from memory lets its decoder go while it waits at its start (a Vorbis decoder holds about
  // 200 KiB) and opens it again from `origin` when it plays on; one from a file keeps it, and its file.
  static std::unique_ptr<StreamSound> Create(std::unique_ptr<SoundDecoder> decoder, SoundSource origin,
                                             int32_t bufferMs);
  // True when the whole sound fits in the buffers a stream of this buffer length queues.
  static bool FitsInBuffers(const SoundFormat& format, int32_t bufferMs);
  ~StreamSound() override;

  void SetLoop(bool loop) override;
  void Play() override;
  void Stop() override;
  // Queues the first buffer of a stopped stream, all it needs to start at once.
  void Prebuffer() override;
  bool FinishedByItself() override;
  void Ended() override;
  void Service() override;
  std::optional<double> SecondsUntilDue() override;
  int64_t Position() override;
  void SetPosition(int64_t frame) override;

 private:
  struct Chunk {
    ALuint buffer;
    int64_t start;  // the frame of the sound the buffer begins with
    size_t frames;
    bool wraps;  // it runs on past the end into the start again
  };
  struct Decoded {
    size_t frames;
    bool wrapped;
  };
  StreamSound(ALuint source, std::array<ALuint, kBuffers> buffers, std::unique_ptr<SoundDecoder> decoder,
              SoundSource origin, int32_t bufferMs);
  // The decoder, opened again where the stream left it if it was let go; null when that fails.
  SoundDecoder* Decoder();
  void Rewind(int64_t frame);
  // Decodes and queues up to `most` buffers.
  void Fill(size_t most);
  Decoded Decode(std::vector<int16_t>& samples);
  void UnqueuePlayed();

  std::unique_ptr<SoundDecoder> decoder_;
  SoundSource origin_;
  std::array<ALuint, kBuffers> buffers_;
  std::vector<ALuint> free_;
  std::deque<Chunk> queued_;
  size_t framesPerBuffer_;
  int64_t decodeCursor_ = 0;
  bool exhausted_ = false;  // everything up to the end is queued and the sound does not loop
};

}  // namespace gv
