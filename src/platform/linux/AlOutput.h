#pragma once
// One OpenAL Soft output: a device and the context every sound plays in. When no device can be opened
// (a machine without a sound card, CI), or silence or a recording is asked for, it opens OpenAL Soft's
// loopback device and renders it at the pace of real time, into nothing or into a WAV file, so that a
// sound still takes as long as it lasts and waits on it behave as with a speaker.
//
// The loopback output keeps a timeline: frame n is due n / rate seconds after the output opened. While
// a sound that can end plays, it renders one short period ahead, as a sound card's buffer would. While
// only loops play, nothing waits on it, and it renders what has played in long blocks, behind the
// clock; a call that changes what plays first has it catch up with the clock (`CatchUp`), so that the
// change lands where it was made. While nothing plays it renders nothing, and the time passes as
// silence.
#include <AL/alc.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/WaveRecorder.h"

namespace gv {

// Receives what the loopback device renders: interleaved 16-bit stereo, `frames` frames.
using RenderTap = std::function<void(const int16_t* samples, size_t frames)>;

enum class OutputChoice { kDeviceOrSilent, kSilent };

// The choice the environment asks for: GORVANE_AUDIO=silent renders into nothing even when a device is
// there (tests, CI, playing without disturbing anyone); so does a recording.
OutputChoice OutputChoiceFromEnvironment();
// The file GORVANE_RECORD names to record the output to; empty when none is.
std::string RecordingFromEnvironment();

// The names of the playback devices; the default device comes first.
std::vector<std::string> PlaybackDeviceNames();

// Names the calling thread as `top` and similar tools show it (at most 15 characters).
void NameThisThread(const char* name);

class AlOutput {
 public:
  // `deviceName` empty means the system's default device. Returns null when even the loopback device
  // cannot be opened.
  static std::unique_ptr<AlOutput> Open(const std::string& deviceName, int32_t sampleRate,
                                        OutputChoice choice);
  // The loopback output, rendering into `recorder` (whose timeline starts now) as well as any tap.
  static std::unique_ptr<AlOutput> OpenRecording(int32_t sampleRate, std::unique_ptr<WaveRecorder> recorder);
  AlOutput(const AlOutput&) = delete;
  AlOutput& operator=(const AlOutput&) = delete;
  ~AlOutput();

  // True for the loopback output (silent, or recording to a file of ours).
  bool IsSilent() const { return renderer_.joinable(); }
  int32_t SampleRate() const { return sampleRate_; }
  // Makes this output's context the one OpenAL calls act on.
  void MakeCurrent() const;
  void SetRenderTap(RenderTap tap);
  // An output with nothing to play is set inactive, so that an idle game costs no processor time:
  // the loopback output stops rendering (the time passes as silence) and a sound card is paused.
  // OpenAL Soft's own wave writer is left running: a pause would cut the silence out of its file.
  void SetActive(bool active);
  // While every playing sound loops there is no end to wait for, and the loopback output renders in
  // long blocks behind the clock; a sound that can end brings the short periods back at once. No
  // effect on a device.
  void SetOnlyLoopsPlay(bool onlyLoops);
  // To be called before a change to what plays or how: the loopback output renders up to now with
  // things as they were. No effect on a device.
  void CatchUp();
  // Why the recording stopped early; empty when it did not, or there is none.
  std::string RecordingFailure();

 private:
  using Clock = std::chrono::steady_clock;

  AlOutput(ALCdevice* device, int32_t sampleRate) : device_(device), sampleRate_(sampleRate) {}
  bool CanPause() const;
  static std::unique_ptr<AlOutput> OpenDevice(const std::string& deviceName, int32_t sampleRate);
  static std::unique_ptr<AlOutput> OpenLoopback(int32_t sampleRate, std::unique_ptr<WaveRecorder> recorder);
  bool CreateContext(bool loopback);
  void RenderInRealTime();
  // The timeline; these and the three below are called with `mutex_` held.
  int64_t FrameAt(Clock::time_point when) const;
  Clock::time_point TimeOf(int64_t frame) const;
  int64_t FramesOf(int32_t ms) const { return static_cast<int64_t>(sampleRate_) * ms / 1000; }
  void Render(int64_t frames);
  // Moves the timeline on to `frame` without rendering: silence.
  void SkipTo(int64_t frame);
  void CatchUpLocked();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  int32_t sampleRate_ = 0;
  std::thread renderer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool active_ = true;
  bool onlyLoops_ = false;
  bool libraryWaveWriter_ = false;
  RenderTap tap_;
  Clock::time_point origin_;  // when frame 0 was due
  int64_t rendered_ = 0;      // frames of the timeline rendered or skipped
  std::vector<int16_t> samples_;
  std::unique_ptr<WaveRecorder> recorder_;
};

}  // namespace gv
