#pragma once
// An audio library that plays nothing and records every call by sound name. A sound lasts for the
// duration a test gives it (0 by default: it has ended by the time anyone asks) on the fake
// loop's virtual clock.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/AudioLibrary.h"
#include "support/FakeLoop.h"

namespace gv::test {

class RecordingAudioLibrary : public AudioLibrary {
 public:
  // What a call on a handle that holds no sound answers.
  static constexpr int32_t kBadHandleStatus = -4;

  explicit RecordingAudioLibrary(FakeLoop& loop) : loop_(loop) {}

  int32_t Sw_Init() override;
  int32_t Sw_OpenDevice(int32_t& device, int32_t deviceIndex, intptr_t window, int32_t sampleRate,
                        int32_t flags) override;
  int32_t Sw_CloseDevice(int32_t device) override;
  int32_t Sw_Free() override;
  int32_t Sw_GetDeviceCount(int32_t& count) override;
  int32_t Sw_GetDeviceName(int32_t deviceIndex, char* buffer, int32_t size) override;
  int32_t Sw_Sound_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t flags) override;
  int32_t Sw_Stream_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t flags,
                                 int32_t bufferLength) override;
  int32_t Sw_Sound_LoadFromPack(int32_t& handle, const std::string& packFile, const std::string& soundFile,
                                int32_t flags) override;
  int32_t Sw_Stream_LoadFromPack(int32_t& handle, const std::string& packFile, const std::string& soundFile,
                                 int32_t flags, int32_t bufferLength) override;
  int32_t Sw_CloneStaticSound(int32_t handle, int32_t& newHandle) override;
  int32_t Sw_CloseSound(int32_t handle) override;
  int32_t Sw_PrebufferStream(int32_t handle) override;
  int32_t Sw_SetLoop(int32_t handle, int32_t loop) override;
  int32_t Sw_GetLoop(int32_t handle, int32_t& loop) override;
  int32_t Sw_Play(int32_t handle) override;
  int32_t Sw_Stop(int32_t handle) override;
  int32_t Sw_Pause(int32_t handle) override;
  int32_t Sw_IsPlaying(int32_t handle, int32_t& state) override;
  int32_t Sw_SetPan(int32_t handle, int32_t pan) override;
  int32_t Sw_GetPan(int32_t handle, int32_t& pan) override;
  int32_t Sw_SetVolume(int32_t handle, int32_t volume) override;
  int32_t Sw_GetVolume(int32_t handle, int32_t& volume) override;
  int32_t Sw_SetPitch(int32_t handle, int32_t pitch) override;
  int32_t Sw_GetPitch(int32_t handle, int32_t& pitch) override;
  int32_t Sw_SetMasterVolume(int32_t volume) override;
  int32_t Sw_GetMasterVolume(int32_t& volume) override;
  int32_t Sw_SetDecryptionKey(const std::string& key) override;
  int32_t Sw_SetForceEncryption(int32_t force) override;
  int32_t Sw_getForceEncryption(int32_t& force) override;
  int32_t Sw_SetPos(int32_t handle, int32_t position) override;
  int32_t Sw_GetPos(int32_t handle, int32_t& position) override;
  int32_t Sw_GetLength(int32_t handle, int32_t& length) override;
  int32_t Sw_GetInfo(int32_t handle, int32_t& bitsPerSample, int32_t& channels, int32_t& sampleRate) override;
  void SetStopNotifier(std::function<void()> notify) override { notifier_ = std::move(notify); }

  // Every call, as "Sw_Play level1.ogg", "Sw_SetVolume level1.ogg -200", "Sw_Init".
  std::vector<std::string> calls;
  // The audible story: "play X", "loop X", "stop X", "pause X", "setpos X N", in order.
  std::vector<std::string> events;
  // How long each sound plays, in virtual milliseconds, by name.
  std::map<std::string, int64_t> durations;
  // Loads by name: "static level1.ogg", "stream level1.ogg", in order.
  std::vector<std::string> loads;
  std::string decryptionKey;

  std::string NameOf(int32_t handle) const;
  int32_t HandleOf(const std::string& name) const;
  bool IsPlaying(const std::string& name) const;
  int32_t VolumeOf(const std::string& name) const;
  void Clear();

 private:
  struct Sound {
    std::string name;
    bool stream = false;
    int32_t loop = 0;
    int64_t playingUntil = -1;  // virtual time; -1 stopped; INT64_MAX looping
    int32_t volume = 0;
    int32_t pan = 0;
    int32_t pitch = 44100;
    int32_t position = 0;
  };
  int32_t Load(int32_t& handle, const std::string& name, bool stream, const char* call);
  Sound* Find(int32_t handle);
  // Runs change on the sound of handle: 0, or the bad-handle status when there is no such sound.
  template <typename Change>
  int32_t WithSound(int32_t handle, Change change) {
    Sound* sound = Find(handle);
    if (!sound) return kBadHandleStatus;
    change(*sound);
    return 0;
  }
  void Record(const std::string& call, int32_t handle, const std::string& extra = "");

  FakeLoop& loop_;
  std::map<int32_t, Sound> sounds_;
  int32_t nextHandle_ = 1;
  int32_t masterVolume_ = 0;
  int32_t forceEncryption_ = 0;
  std::function<void()> notifier_;
};

}  // namespace gv::test
