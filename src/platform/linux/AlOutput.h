#pragma once
// One OpenAL Soft output: a device and the context every sound plays in. When no device can be opened
// (a machine without a sound card, CI) or silence is asked for, it opens OpenAL Soft's loopback device
// and renders it at the pace of real time into nothing, so that a sound still takes as long as it
// lasts and waits on it behave as with a speaker.
#include <AL/alc.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gv {

// Receives what the loopback device renders: interleaved 16-bit stereo, `frames` frames.
using RenderTap = std::function<void(const int16_t* samples, size_t frames)>;

enum class OutputChoice { kDeviceOrSilent, kSilent };

// The choice the environment asks for: GORVANE_AUDIO=silent renders into nothing even when a device is
// there (tests, CI, playing without disturbing anyone).
OutputChoice OutputChoiceFromEnvironment();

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
  AlOutput(const AlOutput&) = delete;
  AlOutput& operator=(const AlOutput&) = delete;
  ~AlOutput();

  bool IsSilent() const { return renderer_.joinable(); }
  // True for OpenAL Soft's wave writer, which records what it plays in real time.
  bool IsRecorder() const { return recorder_; }
  int32_t SampleRate() const { return sampleRate_; }
  // Makes this output's context the one OpenAL calls act on.
  void MakeCurrent() const;
  void SetRenderTap(RenderTap tap);
  // An output with nothing to play is set inactive, so that an idle game costs no processor time:
  // the silent output stops rendering and a sound card is paused. The wave writer is left running:
  // it records in real time, and a pause would cut the silence out of its timeline.
  void SetActive(bool active);
  // While every playing sound loops there is no end to wait for, and the silent output renders in
  // long blocks; a sound that can end brings the short periods back at once. No effect on a device.
  void SetOnlyLoopsPlay(bool onlyLoops);

 private:
  AlOutput(ALCdevice* device, int32_t sampleRate) : device_(device), sampleRate_(sampleRate) {}
  bool CanPause() const;
  static std::unique_ptr<AlOutput> OpenDevice(const std::string& deviceName, int32_t sampleRate);
  static std::unique_ptr<AlOutput> OpenLoopback(int32_t sampleRate);
  bool CreateContext(bool loopback);
  void RenderInRealTime();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  int32_t sampleRate_ = 0;
  std::thread renderer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool active_ = true;
  bool onlyLoops_ = false;
  bool hurry_ = false;  // the long block under way is cut short
  bool recorder_ = false;
  RenderTap tap_;
};

}  // namespace gv
