/*
 * Wraps the sound library, an optional MIDI output and an optional beeper behind handle-based
 * calls: each getter passes a zeroed local to the library's out-parameter call and returns it, and
 * each setter forwards its value unchanged. Position helpers turn a listener and an object into
 * pan and volume, and time helpers convert between seconds and sample positions using the sound's
 * rate. Init or LibraryOpen must run before any sound call, and Free or LibraryClose tears the
 * device down. PlaySplitString, SoundQuickLoad and IsFileSupported build short load, play, wait
 * and close sequences from the same calls.
 */
#include "audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/Services.h"

namespace gv {

namespace {

constexpr int32_t kNameBufferSize = 255;
// Floor that SoundPosition3D clamps its computed volume to; volumes here start at 0 and go more
// negative as an object gets farther away.
constexpr int32_t kMaxVolume = -10000;
// Symmetric bound on the pan computed by SoundPosition3D, from -10000 to 10000.
constexpr int32_t kPanLimit = 10000;
// IsFileSupported uses this size to choose between a stream load and a static load.
constexpr int64_t kStreamThreshold = 174080;  // bytes: larger files are streamed
// Buffer length passed when IsFileSupported test-loads a file as a stream.
constexpr int32_t kStreamBuffer = 500;

// The beeper's scale: note 1 (C2) to 36; note 0 sounds as note 1, anything else past the scale
// as the top note.
constexpr int32_t kNoteFrequencies[] = {
    262, 276, 294, 312, 328, 350, 372,  394,  416,  440,  468,  496,  524,  552,  588,  624,  656,  700,
    744, 788, 832, 880, 936, 992, 1048, 1104, 1176, 1248, 1312, 1400, 1488, 1576, 1664, 1760, 1872, 1984};
// Frequency for every note number outside 0 to 36, negative numbers included.
constexpr int32_t kTopNote = 2096;

// Lets the loop run until the sound has stopped.
void WaitWhilePlaying(AudioPlayer& player, int32_t handle) {
  while (player.SoundIsPlaying(handle)) Svc().loop->Pump(true);
}

// Round to nearest, halves to the even neighbour.
int32_t RoundHalfEven(double value) {
  // std::nearbyint follows the current floating-point rounding mode, so halves go to even only
  // under the default mode: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

// The library is held by reference and must outlive the player; midi and beeper may be null, and
// then every MIDI and beep call does nothing and returns 0 or an empty name.
AudioPlayer::AudioPlayer(AudioLibrary& library, MidiOutput* midi, Beeper* beeper)
    : library_(library), midi_(midi), beeper_(beeper) {}

// Any nonzero state the library reports counts as playing.
bool AudioPlayer::SoundIsPlaying(int32_t SoundHandle) {
  int32_t state = 0;
  library_.Sw_IsPlaying(SoundHandle, state);
  return state != 0;
}

int32_t AudioPlayer::DeviceCount() {
  int32_t count = 0;
  library_.Sw_GetDeviceCount(count);
  return count;
}

std::string AudioPlayer::DeviceName(int32_t DeviceID) {
  // The library may write up to kNameBufferSize characters, so the extra element stays NUL and the
  // string constructor always finds an end.
  std::vector<char> buffer(kNameBufferSize + 1, '\0');  // one spare NUL ends a full buffer
  library_.Sw_GetDeviceName(DeviceID, buffer.data(), kNameBufferSize);
  return std::string(buffer.data());
}

int32_t AudioPlayer::SoundOpenFile(const std::string& Filename) {
  int32_t handle = 0;
  // The library's return code is dropped, so callers get only the handle, which starts at 0.
  library_.Sw_Sound_LoadFromFile(handle, Filename, 0);
  return handle;
}

int32_t AudioPlayer::SoundOpenStream(const std::string& Filename, int32_t BufferLength) {
  int32_t handle = 0;
  library_.Sw_Stream_LoadFromFile(handle, Filename, 0, BufferLength);
  return handle;
}

int32_t AudioPlayer::SoundClone(int32_t Handle) {
  int32_t handle = 0;
  library_.Sw_CloneStaticSound(Handle, handle);
  return handle;
}

int32_t AudioPlayer::SoundOpenPackedFile(const std::string& PackFile, const std::string& SoundFile) {
  int32_t handle = 0;
  library_.Sw_Sound_LoadFromPack(handle, PackFile, SoundFile, 0);
  return handle;
}

int32_t AudioPlayer::SoundOpenPackedStream(const std::string& PackFile, const std::string& SoundFile,
                                           int32_t BufferLength) {
  int32_t handle = 0;
  library_.Sw_Stream_LoadFromPack(handle, PackFile, SoundFile, 0, BufferLength);
  return handle;
}

void AudioPlayer::SoundClose(int32_t Handle) {
  library_.Sw_CloseSound(Handle);
}
void AudioPlayer::SoundPrebufferStream(int32_t Handle) {
  library_.Sw_PrebufferStream(Handle);
}

// The loop flag is written before every play, so each SoundPlay replaces whatever loop setting the
// handle had.
void AudioPlayer::SoundPlay(int32_t Handle, bool ShouldLoop) {
  library_.Sw_SetLoop(Handle, ShouldLoop ? 1 : 0);
  library_.Sw_Play(Handle);
}

void AudioPlayer::SoundStop(int32_t Handle) {
  library_.Sw_Stop(Handle);
}
void AudioPlayer::SoundPause(int32_t Handle) {
  library_.Sw_Pause(Handle);
}
void AudioPlayer::SoundSetPan(int32_t Handle, int32_t Value) {
  library_.Sw_SetPan(Handle, Value);
}

int32_t AudioPlayer::SoundGetPan(int32_t Handle) {
  int32_t value = 0;
  library_.Sw_GetPan(Handle, value);
  return value;
}

void AudioPlayer::SoundSetVolume(int32_t Handle, int32_t Value) {
  library_.Sw_SetVolume(Handle, Value);
}

int32_t AudioPlayer::SoundGetVolume(int32_t Handle) {
  int32_t value = 0;
  library_.Sw_GetVolume(Handle, value);
  return value;
}

void AudioPlayer::SoundSetPitch(int32_t Handle, int32_t Value) {
  library_.Sw_SetPitch(Handle, Value);
}

int32_t AudioPlayer::SoundGetPitch(int32_t Handle) {
  int32_t value = 0;
  library_.Sw_GetPitch(Handle, value);
  return value;
}

void AudioPlayer::DeviceSetMasterVolume(int32_t Value) {
  library_.Sw_SetMasterVolume(Value);
}

int32_t AudioPlayer::DeviceGetMasterVolume() {
  int32_t value = 0;
  library_.Sw_GetMasterVolume(value);
  return value;
}

// Only a flag of exactly 1 reads as true; other nonzero values read as false, unlike
// SoundIsPlaying.
bool AudioPlayer::SoundGetLoop(int32_t Handle) {
  int32_t flag = 0;
  library_.Sw_GetLoop(Handle, flag);
  return flag == 1;
}

void AudioPlayer::SecuritySetDecryptionKey(const std::string& key) {
  library_.Sw_SetDecryptionKey(key);
}
void AudioPlayer::SecuritySetForceEncryption(bool ShouldForce) {
  library_.Sw_SetForceEncryption(ShouldForce ? 1 : 0);
}

bool AudioPlayer::SecurityGetForceEncryption() {
  int32_t flag = 0;
  library_.Sw_getForceEncryption(flag);
  return flag == 1;
}

void AudioPlayer::SoundSetPosition(int32_t Handle, int32_t Position) {
  library_.Sw_SetPos(Handle, Position);
}

int32_t AudioPlayer::SoundGetPosition(int32_t Handle) {
  int32_t position = 0;
  library_.Sw_GetPos(Handle, position);
  return position;
}

// Sw_GetInfo fills all three fields; each of the three getters queries again and keeps just one.
int32_t AudioPlayer::SoundGetBitsPerSample(int32_t Handle) {
  int32_t bits = 0, channels = 0, rate = 0;
  library_.Sw_GetInfo(Handle, bits, channels, rate);
  return bits;
}

int32_t AudioPlayer::SoundGetChannels(int32_t Handle) {
  int32_t bits = 0, channels = 0, rate = 0;
  library_.Sw_GetInfo(Handle, bits, channels, rate);
  return channels;
}

int32_t AudioPlayer::SoundGetSampleRate(int32_t Handle) {
  int32_t bits = 0, channels = 0, rate = 0;
  library_.Sw_GetInfo(Handle, bits, channels, rate);
  return rate;
}

int32_t AudioPlayer::SoundGetLength(int32_t Handle) {
  int32_t length = 0;
  library_.Sw_GetLength(Handle, length);
  return length;
}

// One-dimensional placement: the object's side of the listener sets the pan's sign, and distance
// scales both pan and attenuation. For example, listener 10, object 4, PanFactor 100 and VolFactor
// 50 give distance 6, pan -600 and volume -300. These results are not clamped, unlike in
// SoundPosition3D.
void AudioPlayer::SoundPosition(int32_t Sound, int32_t Listener, int32_t Obj, double PanFactor,
                                double VolFactor) {
  if (Obj == Listener) {
    SoundSetPan(Sound, 0);
    SoundSetVolume(Sound, 0);
    return;
  }
  const double distance = Obj < Listener ? Listener - Obj : Obj - Listener;
  const double pan = Obj < Listener ? -(PanFactor * distance) : PanFactor * distance;
  SoundSetPan(Sound, RoundHalfEven(pan));
  SoundSetVolume(Sound, RoundHalfEven(-(VolFactor * distance)));
}

void AudioPlayer::SoundPosition3D(int32_t Sound, int32_t ListenerX, int32_t ListenerY, int32_t ObjX,
                                  int32_t ObjY, double PanFactor, double VolFactor) {
  // Current values are read first so that only settings that actually change are written back.
  const int32_t currentPan = SoundGetPan(Sound);
  const int32_t currentVolume = SoundGetVolume(Sound);
  if (ObjX == ListenerX && ObjY == ListenerY) {
    if (currentPan != 0) SoundSetPan(Sound, 0);
    if (currentVolume != 0) SoundSetVolume(Sound, 0);
    return;
  }
  double pan = 0;
  double volume = 0;
  if (ObjX < ListenerX) {
    pan = -(PanFactor * (ListenerX - ObjX));
    volume -= VolFactor * (ListenerX - ObjX);
  } else if (ObjX > ListenerX) {
    pan = PanFactor * (ObjX - ListenerX);
    volume -= VolFactor * (ObjX - ListenerX);
  }
  // The vertical offset adds attenuation but no pan; volume loss is the horizontal plus the
  // vertical distance times VolFactor. For example, listener (0,0), object (3,-4), PanFactor 100
  // and VolFactor 200 give pan 300 and volume -600 - 800 = -1400.
  volume -= VolFactor * std::abs(static_cast<double>(ObjY) - ListenerY);
  // Volume cannot drop below kMaxVolume, and pan stays within plus or minus kPanLimit.
  volume = std::max(volume, static_cast<double>(kMaxVolume));
  pan = std::clamp(pan, static_cast<double>(-kPanLimit), static_cast<double>(kPanLimit));
  const int32_t newPan = RoundHalfEven(pan);
  const int32_t newVolume = RoundHalfEven(volume);
  if (newPan != currentPan) SoundSetPan(Sound, newPan);
  if (newVolume != currentVolume) SoundSetVolume(Sound, newVolume);
}

// Seconds become a sample position at the sound's rate: 1.5 s at 44100 gives 66150. A rate of 0
// always seeks to 0.
void AudioPlayer::SoundSetTime(int32_t Handle, double Seconds) {
  library_.Sw_SetPos(Handle, RoundHalfEven(SoundGetSampleRate(Handle) * Seconds));
}

// A sound whose rate is reported as 0 has no time to speak of: 0 seconds.
double AudioPlayer::SoundGetTime(int32_t Handle) {
  const int32_t rate = SoundGetSampleRate(Handle);
  return rate == 0 ? 0.0 : static_cast<double>(SoundGetPosition(Handle)) / rate;
}

double AudioPlayer::SoundGetLengthTime(int32_t Handle) {
  const int32_t rate = SoundGetSampleRate(Handle);
  return rate == 0 ? 0.0 : static_cast<double>(SoundGetLength(Handle)) / rate;
}

// Without a MIDI output the count is 0.
int32_t AudioPlayer::MIDIGetOutputDeviceCount() {
  return midi_ ? static_cast<int32_t>(midi_->midiOutGetNumDevs()) : 0;
}

std::string AudioPlayer::MIDIGetOutputDevicename(int32_t ID) {
  std::string name;
  if (!midi_ || midi_->midiOutGetDevCaps(static_cast<uint32_t>(ID), name) != 0) return "";
  // Resizing always yields exactly 32 characters, padding a short name with NULs that stay in the
  // string, or cutting a longer one.
  name.resize(32, '\0');  // the product-name field: 32 characters, padded with NULs
  return name;
}

// Returns 0 when no MIDI output exists; otherwise it returns whatever handle midiOutOpen wrote.
int32_t AudioPlayer::MIDIOpenDevice(int32_t DeviceID) {
  int32_t handle = 0;
  if (midi_) midi_->midiOutOpen(handle, DeviceID);
  return handle;
}

void AudioPlayer::MIDICloseDevice(int32_t DeviceHandle) {
  if (midi_) midi_->midiOutClose(DeviceHandle);
}

// Packs a MIDI short message with the status byte lowest, then the note, then the velocity: note
// 60, channel 0 and volume 100 give 0x643C90 (note-on is 0x90 plus the channel).
void AudioPlayer::MIDIStartNote(int32_t DeviceHandle, int32_t NoteValue, int32_t Channel, int32_t Volume) {
  if (midi_)
    midi_->midiOutShortMsg(DeviceHandle,
                           static_cast<uint32_t>(NoteValue * 256 + 0x90 + Volume * 65536 + Channel));
}

// Note-off (0x80 plus the channel) carries the note and no velocity byte.
void AudioPlayer::MIDIStopNote(int32_t DeviceHandle, int32_t NoteValue, int32_t Channel) {
  if (midi_) midi_->midiOutShortMsg(DeviceHandle, static_cast<uint32_t>(NoteValue * 256 + 0x80 + Channel));
}

// Program change (0xC0 plus the channel) with the instrument as its single data byte.
void AudioPlayer::MIDIUpdateInstrument(int32_t DeviceHandle, int32_t Instrument, int32_t Channel) {
  if (midi_) midi_->midiOutShortMsg(DeviceHandle, static_cast<uint32_t>(Instrument * 256 + 0xC0 + Channel));
}

void AudioPlayer::Bleep(int32_t Frequency, int32_t Duration) {
  if (beeper_) beeper_->Beep(Frequency, Duration);
}

// Note 10 plays kNoteFrequencies[9], which is 440; note 0 plays the first entry, and 37 or -1 play
// kTopNote.
void AudioPlayer::BleepNote(int32_t NoteNumber, int32_t length) {
  int32_t frequency = kTopNote;
  if (NoteNumber == 0) frequency = kNoteFrequencies[0];
  if (NoteNumber >= 1 && NoteNumber <= 36) frequency = kNoteFrequencies[NoteNumber - 1];
  Bleep(frequency, length);
}

// Opens the first device (index 0) with a window handle of 0.
void AudioPlayer::Init() {
  LibraryOpen(0, 0);
}
void AudioPlayer::Free() {
  LibraryClose();
}

// Sw_Init has to come before the device is opened; the open fills the OutputDeviceHandle member
// that LibraryClose later closes.
void AudioPlayer::LibraryOpen(int32_t DeviceIndex, intptr_t WindowHandle) {
  library_.Sw_Init();
  library_.Sw_OpenDevice(OutputDeviceHandle, DeviceIndex, WindowHandle, 44100, 0);
}

// The device is closed before the library is freed, the reverse of LibraryOpen.
void AudioPlayer::LibraryClose() {
  library_.Sw_CloseDevice(OutputDeviceHandle);
  library_.Sw_Free();
}

// Test-loads the file the same way its size would be played, then discards the handle; only a load
// status of 0 counts as supported.
bool AudioPlayer::IsFileSupported(const std::string& Filename) {
  std::ifstream file(Filename, std::ios::binary | std::ios::ate);
  if (!file) return false;
  // Opening with ios::ate puts the read position at the end, so tellg gives the size; -1 signals
  // failure.
  const auto size = static_cast<int64_t>(file.tellg());
  if (size < 0) return false;
  int32_t handle = 0;
  // A 200000-byte file is at least kStreamThreshold, so it is tried as a stream with
  // kStreamBuffer; smaller files are tried as static sounds.
  const int32_t status = size >= kStreamThreshold
                             ? library_.Sw_Stream_LoadFromFile(handle, Filename, 0, kStreamBuffer)
                             : library_.Sw_Sound_LoadFromFile(handle, Filename, 0);
  // The probe handle is closed even when the status reports failure, as long as a positive handle
  // came back.
  if (handle > 0) library_.Sw_CloseSound(handle);
  return status == 0;
}

// Plays the comma-separated files from WorkingPath one after another, blocking until the last one
// ends; empty pieces are kept, so "a,,b" tries three files.
void AudioPlayer::PlaySplitString(const std::string& CommaSeparatedString, const std::string& WorkingPath) {
  if (CommaSeparatedString.empty()) return;
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma = CommaSeparatedString.find(','); comma != std::string::npos;
       comma = CommaSeparatedString.find(',', start)) {
    pieces.push_back(CommaSeparatedString.substr(start, comma - start));
    start = comma + 1;
  }
  pieces.push_back(CommaSeparatedString.substr(start));
  // Joins with a backslash no matter whether WorkingPath already ends in one.
  const auto pathOf = [&](size_t i) { return WorkingPath + "\\" + pieces[i]; };
  std::vector<int32_t> handles(pieces.size(), 0);
  handles[0] = SoundOpenFile(pathOf(0));
  const size_t last = pieces.size() - 1;
  // Each piece starts, then the next file loads while it plays, then the previous handle is freed,
  // and only then does the wait start, so no gap is spent loading. With one piece, last is 0 and
  // the loop plays and waits once.
  for (size_t i = 0; i <= last; ++i) {
    // Sw_Play is called directly, so the loop flag left on the new handle is whatever the load
    // gave it.
    library_.Sw_Play(handles[i]);
    if (i < last) handles[i + 1] = SoundOpenFile(pathOf(i + 1));
    if (i > 0) SoundClose(handles[i - 1]);
    WaitWhilePlaying(*this, handles[i]);
  }
  // The final handle is never closed inside the loop because no later step reaches it.
  SoundClose(handles[last]);
}

// Blocks until the sound ends, pumping the loop meanwhile, so other handlers can run during the
// wait.
void AudioPlayer::SoundQuickLoad(const std::string& Filename) {
  const int32_t handle = SoundOpenFile(Filename);
  SoundPlay(handle, false);
  WaitWhilePlaying(*this, handle);
  SoundClose(handle);
}

}  // namespace gv
