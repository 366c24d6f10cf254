#include "platform/linux/AlOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/linux/WaveRecorder.h"

namespace gv {
namespace {

// Short periods keep a loopback render close to what a sound card would do with the same sounds.
constexpr int32_t kRenderPeriodMs = 10;
// While only loops play nothing waits on the render, and a few long blocks cost less than many short.
constexpr int32_t kLongRenderPeriodMs = 250;
// After a stall this many periods long (a suspended machine, a debugger) the output carries on from
// now, the time lost passing as silence, instead of catching up with a burst.
constexpr int64_t kStallPeriods = 10;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
// The game keeps every sound loaded with a source of its own; OpenAL Soft's default of 256 sources is
// too close to what a full sound set needs.
constexpr ALCint kSourcesWanted = 1024;
// What OpenAL Soft calls its wave writer, the device that records to a file.
constexpr std::string_view kLibraryWaveWriterName = "Wave File Writer";

std::vector<std::string> SplitDeviceList(const ALCchar* list) {
  std::vector<std::string> names;
  for (const ALCchar* name = list; name && *name; name += std::strlen(name) + 1) names.emplace_back(name);
  return names;
}

bool IsFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// OpenAL Soft reads the player's own alsoft.conf before the one we ship beside the executable, so ours
// would override it; the file named by ALSOFT_CONF is read last. When the player has a file of their
// own and names none, it is named, so that their settings win over ours. Done once, before OpenAL
// reads its configuration on its first call.
void PreferThePlayersOpenAlSettings() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (std::getenv("ALSOFT_CONF")) return;
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::vector<std::string> candidates;  // the one OpenAL Soft reads last comes first
    if (configHome && *configHome) {
      candidates.push_back(std::string(configHome) + "/alsoft.conf");
    } else if (home && *home) {
      candidates.push_back(std::string(home) + "/.config/alsoft.conf");
    }
    if (home && *home) candidates.push_back(std::string(home) + "/.alsoftrc");
    const auto own = std::find_if(candidates.begin(), candidates.end(), IsFile);
    if (own != candidates.end()) setenv("ALSOFT_CONF", own->c_str(), 0);
  });
}

}  // namespace

void NameThisThread(const char* name) {
  pthread_setname_np(pthread_self(), name);
}

OutputChoice OutputChoiceFromEnvironment() {
  const char* audio = std::getenv("GORVANE_AUDIO");
  const bool silent = (audio && std::strcmp(audio, "silent") == 0) || !RecordingFromEnvironment().empty();
  return silent ? OutputChoice::kSilent : OutputChoice::kDeviceOrSilent;
}

std::string RecordingFromEnvironment() {
  const char* path = std::getenv("GORVANE_RECORD");
  return path ? path : "";
}

std::vector<std::string> PlaybackDeviceNames() {
  PreferThePlayersOpenAlSettings();
  const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
  std::vector<std::string> names =
      SplitDeviceList(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
  const ALCchar* fallback =
      alcGetString(nullptr, all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
  const std::string defaultName = fallback ? fallback : "";
  std::vector<std::string> ordered;
  if (!defaultName.empty()) ordered.push_back(defaultName);
  for (std::string& name : names) {
    if (name != defaultName) ordered.push_back(std::move(name));
  }
  return ordered;
}

std::unique_ptr<AlOutput> AlOutput::Open(const std::string& deviceName, int32_t sampleRate,
                                         OutputChoice choice) {
  // Silence chosen on purpose needs no sound system: OpenAL Soft is spared asking each of them (the
  // sound server among them) whether it is there, which holds up the start by several milliseconds.
  if (choice == OutputChoice::kSilent) setenv("ALSOFT_DRIVERS", "null", 0);
  PreferThePlayersOpenAlSettings();
  if (choice == OutputChoice::kDeviceOrSilent) {
    if (auto output = OpenDevice(deviceName, sampleRate)) return output;
  }
  return OpenLoopback(sampleRate, nullptr);
}

std::unique_ptr<AlOutput> AlOutput::OpenRecording(int32_t sampleRate,
                                                  std::unique_ptr<WaveRecorder> recorder) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  PreferThePlayersOpenAlSettings();
  return OpenLoopback(sampleRate, std::move(recorder));
}

std::unique_ptr<AlOutput> AlOutput::OpenDevice(const std::string& deviceName, int32_t sampleRate) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) return nullptr;
  std::unique_ptr<AlOutput> output(new AlOutput(device, sampleRate));
  const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  output->libraryWaveWriter_ = name && kLibraryWaveWriterName == name;
  return output->CreateContext(false) ? std::move(output) : nullptr;
}

std::unique_ptr<AlOutput> AlOutput::OpenLoopback(int32_t sampleRate, std::unique_ptr<WaveRecorder> recorder) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) return nullptr;
  std::unique_ptr<AlOutput> output(new AlOutput(device, sampleRate));
  if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) ||
      !output->CreateContext(true)) {
    return nullptr;
  }
  output->samples_.resize(static_cast<size_t>(output->FramesOf(kLongRenderPeriodMs)) * 2);
  output->recorder_ = std::move(recorder);
  output->origin_ = Clock::now();
  output->renderer_ = std::thread([raw = output.get()] { raw->RenderInRealTime(); });
  return output;
}

bool AlOutput::CreateContext(bool loopback) {
  std::vector<ALCint> attributes = {ALC_FREQUENCY, sampleRate_, ALC_MONO_SOURCES, kSourcesWanted};
  if (loopback) {
    // Nobody hears the silent output: the limiter that keeps a loud mix from clipping would only cost.
    attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                         ALC_SHORT_SOFT, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  }
  attributes.push_back(0);
  context_ = alcCreateContext(device_, attributes.data());
  if (!context_) return false;
  MakeCurrent();
  // Pan and volume are ours to set; OpenAL must not soften a sound by the distance of its position.
  alDistanceModel(AL_NONE);
  return true;
}

void AlOutput::MakeCurrent() const {
  alcMakeContextCurrent(context_);
}

void AlOutput::SetRenderTap(RenderTap tap) {
  std::lock_guard lock(mutex_);
  tap_ = std::move(tap);
}

bool AlOutput::CanPause() const {
  return !renderer_.joinable() && !libraryWaveWriter_ &&
         alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE;
}

int64_t AlOutput::FrameAt(Clock::time_point when) const {
  const int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(when - origin_).count();
  return nanoseconds / kNanosecondsPerSecond * sampleRate_ +
         nanoseconds % kNanosecondsPerSecond * sampleRate_ / kNanosecondsPerSecond;
}

AlOutput::Clock::time_point AlOutput::TimeOf(int64_t frame) const {
  return origin_ + std::chrono::seconds(frame / sampleRate_) +
         std::chrono::nanoseconds(frame % sampleRate_ * kNanosecondsPerSecond / sampleRate_);
}

// A long block is mixed a short period at a time, as the short periods would have mixed it: OpenAL
// Soft spreads a change of volume or pan over the period it lands in, and a change should fade as
// quickly behind the clock as ahead of it.
void AlOutput::Render(int64_t frames) {
  const auto most = static_cast<int64_t>(samples_.size() / 2);
  const int64_t step = FramesOf(kRenderPeriodMs);
  while (frames > 0) {
    const int64_t chunk = std::min(frames, most);
    for (int64_t done = 0; done < chunk; done += step) {
      alcRenderSamplesSOFT(device_, samples_.data() + done * 2,
                           static_cast<ALCsizei>(std::min(step, chunk - done)));
    }
    if (tap_) tap_(samples_.data(), static_cast<size_t>(chunk));
    if (recorder_) recorder_->Write(samples_.data(), static_cast<size_t>(chunk));
    rendered_ += chunk;
    frames -= chunk;
  }
}

void AlOutput::SkipTo(int64_t frame) {
  if (frame <= rendered_) return;
  if (recorder_) recorder_->Skip(static_cast<size_t>(frame - rendered_));
  rendered_ = frame;
}

void AlOutput::CatchUpLocked() {
  if (!renderer_.joinable()) return;
  const int64_t now = FrameAt(Clock::now());
  if (!active_ || now - rendered_ > kStallPeriods * FramesOf(kLongRenderPeriodMs)) {
    SkipTo(now);
  } else if (now > rendered_) {
    Render(now - rendered_);
  }
}

void AlOutput::CatchUp() {
  std::lock_guard lock(mutex_);
  CatchUpLocked();
}

std::string AlOutput::RecordingFailure() {
  std::lock_guard lock(mutex_);
  return recorder_ ? recorder_->Failure() : std::string();
}

void AlOutput::SetActive(bool active) {
  std::lock_guard lock(mutex_);
  if (active == active_) return;
  // The time spent inactive is silence on the timeline.
  if (active) CatchUpLocked();
  active_ = active;
  if (renderer_.joinable()) {
    wake_.notify_all();
  } else if (CanPause()) {
    active ? alcDeviceResumeSOFT(device_) : alcDevicePauseSOFT(device_);
  }
}

void AlOutput::SetOnlyLoopsPlay(bool onlyLoops) {
  std::lock_guard lock(mutex_);
  if (onlyLoops == onlyLoops_) return;
  // What the long block behind the clock holds is rendered before short periods take over.
  if (!onlyLoops) CatchUpLocked();
  onlyLoops_ = onlyLoops;
  wake_.notify_all();
}

void AlOutput::RenderInRealTime() {
  NameThisThread("gv-render");
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (!active_) {
      wake_.wait(lock, [this] { return stop_ || active_; });
      continue;
    }
    const bool behind = onlyLoops_;
    const int64_t period = FramesOf(behind ? kLongRenderPeriodMs : kRenderPeriodMs);
    const int64_t now = FrameAt(Clock::now());
    if (now - rendered_ > kStallPeriods * period) SkipTo(now);
    if (behind) {
      if (now - rendered_ >= period) Render(now - rendered_);
      wake_.wait_until(lock, TimeOf(rendered_ + period), [this] { return stop_ || !active_ || !onlyLoops_; });
    } else {
      if (rendered_ <= now) Render(period);
      wake_.wait_until(lock, TimeOf(rendered_), [this] { return stop_ || !active_ || onlyLoops_; });
    }
  }
}

AlOutput::~AlOutput() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (renderer_.joinable()) renderer_.join();
  // The recording lasts as long as the output was open.
  if (recorder_) SkipTo(FrameAt(Clock::now()));
  recorder_.reset();
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(context_);
  alcCloseDevice(device_);
}

}  // namespace gv
