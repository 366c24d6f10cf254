#pragma once
// The audio library, call for call. Every call returns a status code, 0 for success; values come
// back through reference parameters, flags are the integers 1 and 0, and a valid sound handle is
// greater than 0. Units: volume and pan in hundredths of a decibel (volume 0 = full, -10000 =
// silent; pan -10000 left to 10000 right), pitch as playback frequency in hertz (a sound's own
// sample rate is its normal pitch), positions and lengths in sample frames.
#include <cstdint>
#include <functional>
#include <string>

namespace gv {

class AudioLibrary {
 public:
  virtual ~AudioLibrary() = default;

  virtual int32_t Sw_Init() = 0;
  virtual int32_t Sw_OpenDevice(int32_t& device, int32_t deviceIndex, intptr_t window, int32_t sampleRate,
                                int32_t flags) = 0;
  virtual int32_t Sw_CloseDevice(int32_t device) = 0;
  virtual int32_t Sw_Free() = 0;
  virtual int32_t Sw_GetDeviceCount(int32_t& count) = 0;
  // Writes the name into buffer, ended by a NUL character, never more than size bytes.
  virtual int32_t Sw_GetDeviceName(int32_t deviceIndex, char* buffer, int32_t size) = 0;

  virtual int32_t Sw_Sound_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t flags) = 0;
  virtual int32_t Sw_Stream_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t flags,
                                         int32_t bufferLength) = 0;
  virtual int32_t Sw_Sound_LoadFromPack(int32_t& handle, const std::string& packFile,
                                        const std::string& soundFile, int32_t flags) = 0;
  virtual int32_t Sw_Stream_LoadFromPack(int32_t& handle, const std::string& packFile,
                                         const std::string& soundFile, int32_t flags,
                                         int32_t bufferLength) = 0;
  virtual int32_t Sw_CloneStaticSound(int32_t handle, int32_t& newHandle) = 0;
  virtual int32_t Sw_CloseSound(int32_t handle) = 0;
  virtual int32_t Sw_PrebufferStream(int32_t handle) = 0;

  virtual int32_t Sw_SetLoop(int32_t handle, int32_t loop) = 0;
  virtual int32_t Sw_GetLoop(int32_t handle, int32_t& loop) = 0;
  // Starts the sound, or resumes a paused one. Played again while it still sounds, a sound that does
  // not loop starts again from its beginning (every press of a key that clicks is heard); a looping
  // one carries on where it is.
  virtual int32_t Sw_Play(int32_t handle) = 0;
  virtual int32_t Sw_Stop(int32_t handle) = 0;
  virtual int32_t Sw_Pause(int32_t handle) = 0;
  virtual int32_t Sw_IsPlaying(int32_t handle, int32_t& state) = 0;

  virtual int32_t Sw_SetPan(int32_t handle, int32_t pan) = 0;
  virtual int32_t Sw_GetPan(int32_t handle, int32_t& pan) = 0;
  virtual int32_t Sw_SetVolume(int32_t handle, int32_t volume) = 0;
  virtual int32_t Sw_GetVolume(int32_t handle, int32_t& volume) = 0;
  virtual int32_t Sw_SetPitch(int32_t handle, int32_t pitch) = 0;
  virtual int32_t Sw_GetPitch(int32_t handle, int32_t& pitch) = 0;
  virtual int32_t Sw_SetMasterVolume(int32_t volume) = 0;
  virtual int32_t Sw_GetMasterVolume(int32_t& volume) = 0;

  virtual int32_t Sw_SetDecryptionKey(const std::string& key) = 0;
  virtual int32_t Sw_SetForceEncryption(int32_t force) = 0;
  virtual int32_t Sw_getForceEncryption(int32_t& force) = 0;

  virtual int32_t Sw_SetPos(int32_t handle, int32_t position) = 0;
  virtual int32_t Sw_GetPos(int32_t handle, int32_t& position) = 0;
  virtual int32_t Sw_GetLength(int32_t handle, int32_t& length) = 0;
  virtual int32_t Sw_GetInfo(int32_t handle, int32_t& bitsPerSample, int32_t& channels,
                             int32_t& sampleRate) = 0;

  // Not part of the original contract: called, from any thread, whenever a playing sound stops by
  // itself, so that a waiting caller can wake its message loop instead of polling.
  virtual void SetStopNotifier(std::function<void()> notify) = 0;
};

// The PC-speaker style beeper: a square wave of the given frequency, blocking for its duration.
class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void Beep(int32_t frequency, int32_t durationMs) = 0;
};

// MIDI output, as the multimedia functions offer it. Result codes are 0 for success.
class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  virtual uint32_t midiOutGetNumDevs() = 0;
  // Fills the product name (at most 31 characters) of the device; 0 on success.
  virtual uint32_t midiOutGetDevCaps(uint32_t deviceId, std::string& productName) = 0;
  // deviceId -1 is the system's default ("mapper") port.
  virtual uint32_t midiOutOpen(int32_t& handle, int32_t deviceId) = 0;
  virtual uint32_t midiOutClose(int32_t handle) = 0;
  virtual uint32_t midiOutShortMsg(int32_t handle, uint32_t message) = 0;
};

}  // namespace gv
