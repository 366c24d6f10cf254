#include "platform/linux/AlOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace gv {
namespace {

// Short periods keep a loopback render close to what a sound card would do with the same sounds.
constexpr int32_t kRenderPeriodMs = 10;
// The game keeps every sound loaded with a source of its own; OpenAL Soft's default of 256 sources is
// too close to what a full sound set needs.
constexpr ALCint kSourcesWanted = 1024;

std::vector<std::string> SplitDeviceList(const ALCchar* list) {
  std::vector<std::string> names;
  for (const ALCchar* name = list; name && *name; name += std::strlen(name) + 1) names.emplace_back(name);
  return names;
}

}  // namespace

OutputChoice OutputChoiceFromEnvironment() {
  const char* audio = std::getenv("GORVANE_AUDIO");
  return audio && std::strcmp(audio, "silent") == 0 ? OutputChoice::kSilent : OutputChoice::kDeviceOrSilent;
}

std::vector<std::string> PlaybackDeviceNames() {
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
  if (choice == OutputChoice::kDeviceOrSilent) {
    if (auto output = OpenDevice(deviceName, sampleRate)) return output;
  }
  return OpenLoopback(sampleRate);
}

std::unique_ptr<AlOutput> AlOutput::OpenDevice(const std::string& deviceName, int32_t sampleRate) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) return nullptr;
  std::unique_ptr<AlOutput> output(new AlOutput(device, sampleRate));
  return output->CreateContext(false) ? std::move(output) : nullptr;
}

std::unique_ptr<AlOutput> AlOutput::OpenLoopback(int32_t sampleRate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) return nullptr;
  std::unique_ptr<AlOutput> output(new AlOutput(device, sampleRate));
  if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) ||
      !output->CreateContext(true)) {
    return nullptr;
  }
  output->renderer_ = std::thread([raw = output.get()] { raw->RenderInRealTime(); });
  return output;
}

bool AlOutput::CreateContext(bool loopback) {
  std::vector<ALCint> attributes = {ALC_FREQUENCY, sampleRate_, ALC_MONO_SOURCES, kSourcesWanted};
  if (loopback) {
    attributes.insert(attributes.end(),
                      {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT});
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

void AlOutput::SetActive(bool active) {
  std::lock_guard lock(mutex_);
  if (active == active_) return;
  active_ = active;
  if (renderer_.joinable()) {
    wake_.notify_all();
  }
}

void AlOutput::RenderInRealTime() {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(kRenderPeriodMs);
  const auto frames = static_cast<size_t>(sampleRate_) * kRenderPeriodMs / 1000;
  std::vector<int16_t> samples(frames * 2);
  std::unique_lock lock(mutex_);
  auto due = Clock::now();
  while (!stop_) {
    if (!active_) {
      wake_.wait(lock, [this] { return stop_ || active_; });
      due = Clock::now();
      continue;
    }
    lock.unlock();
    alcRenderSamplesSOFT(device_, samples.data(), static_cast<ALCsizei>(frames));
    lock.lock();
    if (tap_) tap_(samples.data(), frames);
    due += period;
    // After a long stall (a suspended machine, a debugger) carry on from now instead of catching up
    // with a burst of periods.
    if (Clock::now() - due > 10 * period) due = Clock::now();
    wake_.wait_until(lock, due, [this] { return stop_; });
  }
}

AlOutput::~AlOutput() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (renderer_.joinable()) renderer_.join();
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(context_);
  alcCloseDevice(device_);
}

}  // namespace gv
