#pragma once
// The game's one way to make sound: an object over the audio library, MIDI output and the beeper,
// turning the library's status-and-out-parameter calls into handles, Booleans and defaults.
#include <cstdint>
#include <string>

#include "platform/AudioLibrary.h"
#include "platform/MessageLoop.h"

namespace gv {

class AudioPlayer {
 public:
  // Its waits run the loop until the sound ends.
  AudioPlayer(AudioLibrary& library, MidiOutput* midi, Beeper* beeper, MessageLoop& loop);

  bool SoundIsPlaying(int32_t SoundHandle);
  int32_t DeviceCount();
  std::string DeviceName(int32_t DeviceID);
  int32_t SoundOpenFile(const std::string& Filename);
  int32_t SoundOpenStream(const std::string& Filename, int32_t BufferLength);
  int32_t SoundClone(int32_t Handle);
  int32_t SoundOpenPackedFile(const std::string& PackFile, const std::string& SoundFile);
  int32_t SoundOpenPackedStream(const std::string& PackFile, const std::string& SoundFile,
                                int32_t BufferLength);
  void SoundClose(int32_t Handle);
  void SoundPrebufferStream(int32_t Handle);
  void SoundPlay(int32_t Handle, bool ShouldLoop = false);
  void SoundStop(int32_t Handle);
  void SoundPause(int32_t Handle);
  void SoundSetPan(int32_t Handle, int32_t Value);
  int32_t SoundGetPan(int32_t Handle);
  void SoundSetVolume(int32_t Handle, int32_t Value);
  int32_t SoundGetVolume(int32_t Handle);
  void SoundSetPitch(int32_t Handle, int32_t Value);
  int32_t SoundGetPitch(int32_t Handle);
  void DeviceSetMasterVolume(int32_t Value);
  int32_t DeviceGetMasterVolume();
  bool SoundGetLoop(int32_t Handle);
  void SecuritySetDecryptionKey(const std::string& key);
  void SecuritySetForceEncryption(bool ShouldForce);
  bool SecurityGetForceEncryption();
  void SoundSetPosition(int32_t Handle, int32_t Position);
  int32_t SoundGetPosition(int32_t Handle);
  int32_t SoundGetBitsPerSample(int32_t Handle);
  int32_t SoundGetChannels(int32_t Handle);
  int32_t SoundGetSampleRate(int32_t Handle);
  int32_t SoundGetLength(int32_t Handle);
  void SoundPosition(int32_t Sound, int32_t Listener, int32_t Obj, double PanFactor = 200,
                     double VolFactor = 200);
  void SoundPosition3D(int32_t Sound, int32_t ListenerX, int32_t ListenerY, int32_t ObjX, int32_t ObjY,
                       double PanFactor = 200, double VolFactor = 200);
  void SoundSetTime(int32_t Handle, double Seconds);
  double SoundGetTime(int32_t Handle);
  double SoundGetLengthTime(int32_t Handle);
  // Counts the number of output MIDI devices
  int32_t MIDIGetOutputDeviceCount();
  // Retrieves the name of an output MIDI device
  std::string MIDIGetOutputDevicename(int32_t ID);
  // Opens a MIDIOut device
  int32_t MIDIOpenDevice(int32_t DeviceID = -1);
  // Closes a MIDIOut device
  void MIDICloseDevice(int32_t DeviceHandle = -1);
  // Plays a note via MIDI
  void MIDIStartNote(int32_t DeviceHandle, int32_t NoteValue, int32_t Channel, int32_t Volume);
  // Stops a MIDI note
  void MIDIStopNote(int32_t DeviceHandle, int32_t NoteValue, int32_t Channel);
  // Changes the instrument for a MIDI device and channel
  void MIDIUpdateInstrument(int32_t DeviceHandle, int32_t Instrument, int32_t Channel);
  // Plays a square wave beep from the PCSpeaker (Win32API=kernel32.dll)
  void Bleep(int32_t Frequency, int32_t Duration);
  // Bleeps a specified note from 1 (C2) to 37 (C5).
  void BleepNote(int32_t NoteNumber, int32_t length);
  void Init();
  void Free();
  bool IsFileSupported(const std::string& Filename);
  void PlaySplitString(const std::string& CommaSeparatedString, const std::string& WorkingPath);
  void SoundQuickLoad(const std::string& Filename);

 private:
  void WaitWhilePlaying(int32_t handle);
  void LibraryOpen(int32_t DeviceIndex, intptr_t WindowHandle);
  void LibraryClose();

  AudioLibrary& library_;
  MidiOutput* midi_;
  Beeper* beeper_;
  MessageLoop& loop_;
  int32_t OutputDeviceHandle = 0;
};

}  // namespace gv
