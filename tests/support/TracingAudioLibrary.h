/*
 * Stands in for the audio library with a recorder. Each Sw_ override formats its name and
 * arguments into one text line appended to calls, writes the test-chosen out value into any
 * integer out-parameter, and returns the test-chosen status. Sw_GetDeviceName and Sw_GetInfo fill
 * their outputs from deviceName and from the three info fields instead of from out. The stop
 * notifier is only stored, so a test calls stopNotifier itself to act out a sound ending.
 */
#pragma once
// An audio library that holds no sounds at all: it writes down every call with all its arguments,
// getters included, and answers every out-parameter and status from values a test sets. For checking
// what reaches the library, argument for argument.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AudioLibrary.h"

namespace gv::test {

class TracingAudioLibrary : public AudioLibrary {
 public:
  // "Sw_SetPan 7 -300"; an out-parameter shows as "out".
  std::vector<std::string> calls;
  // One value for every integer out-parameter, so a handle from a load and a volume from a getter
  // both read back as 37 unless the test changes it.
  int32_t out = 37;    // what every out-parameter receives (handles, values, flags, states)
  // Returned unchanged by every Sw_ call, so setting it nonzero makes every call report the same
  // status.
  int32_t status = 0;  // what every call returns
  int32_t bitsPerSample = 16;
  int32_t channels = 2;
  int32_t sampleRate = 44100;
  std::string deviceName = "Speakers";
  // Holds the callback given to SetStopNotifier; nothing in this class calls it.
  std::function<void()> stopNotifier;

  int32_t Sw_Init() override { return Note("Sw_Init"); }
  int32_t Sw_OpenDevice(int32_t& device, int32_t deviceIndex, intptr_t window, int32_t sampleRate,
                        int32_t flags) override {
    // The window handle is streamed as an integer, so tests compare it by value in the call line.
    return Out(device, "Sw_OpenDevice", "out", deviceIndex, window, sampleRate, flags);
  }
  int32_t Sw_CloseDevice(int32_t device) override { return Note("Sw_CloseDevice", device); }
  int32_t Sw_Free() override { return Note("Sw_Free"); }
  int32_t Sw_GetDeviceCount(int32_t& count) override { return Out(count, "Sw_GetDeviceCount", "out"); }
  int32_t Sw_GetDeviceName(int32_t deviceIndex, char* buffer, int32_t size) override {
    // At most size bytes are copied, and the terminator is written only when there is room after
    // the name: with size 6 and "Speakers" the buffer gets "Speake" and no terminator.
    std::memcpy(buffer, deviceName.data(), std::min<size_t>(deviceName.size(), static_cast<size_t>(size)));
    if (deviceName.size() < static_cast<size_t>(size)) buffer[deviceName.size()] = '\0';
    // The buffer pointer is logged as the word "buffer", so call lines do not depend on where the
    // buffer lives.
    return Note("Sw_GetDeviceName", deviceIndex, "buffer", size);
  }
  int32_t Sw_Sound_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t flags) override {
    return Out(handle, "Sw_Sound_LoadFromFile", "out", fileName, flags);
  }
  int32_t Sw_Stream_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t flags,
                                 int32_t bufferLength) override {
    return Out(handle, "Sw_Stream_LoadFromFile", "out", fileName, flags, bufferLength);
  }
  int32_t Sw_Sound_LoadFromPack(int32_t& handle, const std::string& packFile, const std::string& soundFile,
                                int32_t flags) override {
    return Out(handle, "Sw_Sound_LoadFromPack", "out", packFile, soundFile, flags);
  }
  int32_t Sw_Stream_LoadFromPack(int32_t& handle, const std::string& packFile, const std::string& soundFile,
                                 int32_t flags, int32_t bufferLength) override {
    return Out(handle, "Sw_Stream_LoadFromPack", "out", packFile, soundFile, flags, bufferLength);
  }
  int32_t Sw_CloneStaticSound(int32_t handle, int32_t& newHandle) override {
    return Out(newHandle, "Sw_CloneStaticSound", handle, "out");
  }
  int32_t Sw_CloseSound(int32_t handle) override { return Note("Sw_CloseSound", handle); }
  int32_t Sw_PrebufferStream(int32_t handle) override { return Note("Sw_PrebufferStream", handle); }
  int32_t Sw_SetLoop(int32_t handle, int32_t loop) override { return Note("Sw_SetLoop", handle, loop); }
  int32_t Sw_GetLoop(int32_t handle, int32_t& loop) override {
    return Out(loop, "Sw_GetLoop", handle, "out");
  }
  int32_t Sw_Play(int32_t handle) override { return Note("Sw_Play", handle); }
  int32_t Sw_Stop(int32_t handle) override { return Note("Sw_Stop", handle); }
  int32_t Sw_Pause(int32_t handle) override { return Note("Sw_Pause", handle); }
  int32_t Sw_IsPlaying(int32_t handle, int32_t& state) override {
    return Out(state, "Sw_IsPlaying", handle, "out");
  }
  int32_t Sw_SetPan(int32_t handle, int32_t pan) override { return Note("Sw_SetPan", handle, pan); }
  int32_t Sw_GetPan(int32_t handle, int32_t& pan) override { return Out(pan, "Sw_GetPan", handle, "out"); }
  int32_t Sw_SetVolume(int32_t handle, int32_t volume) override {
    return Note("Sw_SetVolume", handle, volume);
  }
  int32_t Sw_GetVolume(int32_t handle, int32_t& volume) override {
    return Out(volume, "Sw_GetVolume", handle, "out");
  }
  int32_t Sw_SetPitch(int32_t handle, int32_t pitch) override { return Note("Sw_SetPitch", handle, pitch); }
  int32_t Sw_GetPitch(int32_t handle, int32_t& pitch) override {
    return Out(pitch, "Sw_GetPitch", handle, "out");
  }
  int32_t Sw_SetMasterVolume(int32_t volume) override { return Note("Sw_SetMasterVolume", volume); }
  int32_t Sw_GetMasterVolume(int32_t& volume) override { return Out(volume, "Sw_GetMasterVolume", "out"); }
  int32_t Sw_SetDecryptionKey(const std::string& key) override { return Note("Sw_SetDecryptionKey", key); }
  int32_t Sw_SetForceEncryption(int32_t force) override { return Note("Sw_SetForceEncryption", force); }
  int32_t Sw_getForceEncryption(int32_t& force) override {
    return Out(force, "Sw_getForceEncryption", "out");
  }
  int32_t Sw_SetPos(int32_t handle, int32_t position) override { return Note("Sw_SetPos", handle, position); }
  int32_t Sw_GetPos(int32_t handle, int32_t& position) override {
    return Out(position, "Sw_GetPos", handle, "out");
  }
  int32_t Sw_GetLength(int32_t handle, int32_t& length) override {
    return Out(length, "Sw_GetLength", handle, "out");
  }
  int32_t Sw_GetInfo(int32_t handle, int32_t& bits, int32_t& channelCount, int32_t& rate) override {
    bits = bitsPerSample;
    channelCount = channels;
    rate = sampleRate;
    return Note("Sw_GetInfo", handle, "out", "out", "out");
  }
  void SetStopNotifier(std::function<void()> notify) override { stopNotifier = std::move(notify); }

 private:
  template <typename... Args>
  int32_t Note(const char* call, const Args&... args) {
    std::ostringstream line;
    line << call;
    ((line << ' ' << args), ...);
    calls.push_back(line.str());
    return status;
  }
  template <typename... Args>
  int32_t Out(int32_t& target, const char* call, const Args&... args) {
    target = out;
    return Note(call, args...);
  }
};

}  // namespace gv::test
