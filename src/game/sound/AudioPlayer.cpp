#include "game/sound/AudioPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <filesystem>
#include <vector>

#include "rules/RuntimeError.h"

namespace gv {

namespace {

constexpr int32_t kNameBufferSize = 255;
constexpr int32_t kMidiNameField = 32;  // the product-name field of the device record, NUL included
constexpr int32_t kSilent = -10000;
constexpr int32_t kPanLimit = 10000;
constexpr uintmax_t kStreamThreshold = 174080;  // bytes: files this long or longer are streamed
constexpr int32_t kStreamBuffer = 500;
constexpr int32_t kOutputSampleRate = 44100;
constexpr intptr_t kDesktopWindow = 0;  // there is no desktop window to own the output here

// The beeper's scale: note 1 (C2) to 36; note 0 sounds as note 1, anything else past the scale
// as the top note.
constexpr int32_t kNoteFrequencies[] = {
    262, 276, 294, 312, 328, 350, 372,  394,  416,  440,  468,  496,  524,  552,  588,  624,  656,  700,
    744, 788, 832, 880, 936, 992, 1048, 1104, 1176, 1248, 1312, 1400, 1488, 1576, 1664, 1760, 1872, 1984};
constexpr int32_t kTopNote = 2096;

void SendShortMessage(MidiOutput* midi, int32_t device, int32_t message) {
  if (midi) midi->midiOutShortMsg(device, static_cast<uint32_t>(message));
}

double FramesToSeconds(int32_t frames, int32_t rate) {
  return rate == 0 ? 0.0 : static_cast<double>(frames) / rate;
}

// A number stored into a 32-bit integer, as the game has always stored them: rounded to the nearest
// integer with halves to the even neighbour (nearbyint under the default rounding mode), and an
// overflow error when it does not fit.
int32_t ToLong(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
    throw RuntimeError(kErrOverflow, "AudioPlayer");
  }
  return static_cast<int32_t>(rounded);
}

// high - low as a 32-bit integer: a distance between coordinates overflows like any other number.
int32_t Gap(int32_t low, int32_t high) {
  return ToLong(static_cast<double>(high) - low);
}

// The library takes the game's Windows-style paths and turns their backslashes into slashes; the
// file is measured at the same place.
std::filesystem::path NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Every piece between commas, untrimmed; empty pieces included.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

// The waits below block in the loop until something happens; a sound that ends by itself has to be
// one of those things, or a wait for it would never wake.
AudioPlayer::AudioPlayer(AudioLibrary& library, MidiOutput* midi, Beeper* beeper, MessageLoop& loop)
    : library_(library), midi_(midi), beeper_(beeper), loop_(loop) {
  library_.SetStopNotifier([&loop] { loop.Wake(); });
}

void AudioPlayer::WaitWhilePlaying(int32_t handle) {
  WaitUntil(loop_, [&] { return !SoundIsPlaying(handle); });
}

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
  std::vector<char> buffer(kNameBufferSize + 1, '\0');  // one spare NUL ends a full buffer
  library_.Sw_GetDeviceName(DeviceID, buffer.data(), kNameBufferSize);
  return std::string(buffer.data());
}

int32_t AudioPlayer::SoundOpenFile(const std::string& Filename) {
  int32_t handle = 0;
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

void AudioPlayer::SoundPosition(int32_t Sound, int32_t Listener, int32_t Obj, double PanFactor,
                                double VolFactor) {
  if (Obj == Listener) {
    SoundSetPan(Sound, 0);
    SoundSetVolume(Sound, 0);
    return;
  }
  const bool left = Obj < Listener;
  const int32_t distance = left ? Gap(Obj, Listener) : Gap(Listener, Obj);
  const int32_t pan = ToLong(left ? -(PanFactor * distance) : PanFactor * distance);
  const int32_t volume = ToLong(-(VolFactor * distance));
  SoundSetPan(Sound, pan);
  SoundSetVolume(Sound, volume);
}

void AudioPlayer::SoundPosition3D(int32_t Sound, int32_t ListenerX, int32_t ListenerY, int32_t ObjX,
                                  int32_t ObjY, double PanFactor, double VolFactor) {
  const int32_t currentPan = SoundGetPan(Sound);
  const int32_t currentVolume = SoundGetVolume(Sound);
  if (ObjX == ListenerX && ObjY == ListenerY) {
    if (currentPan != 0) SoundSetPan(Sound, 0);
    if (currentVolume != 0) SoundSetVolume(Sound, 0);
    return;
  }
  // Pan and volume are whole numbers at every step: each change is stored, and so rounded, by itself.
  int32_t pan = 0;
  int32_t volume = 0;
  if (ObjX < ListenerX) {
    const int32_t distance = Gap(ObjX, ListenerX);
    pan = ToLong(-(PanFactor * distance));
    volume = ToLong(volume - VolFactor * distance);
  } else if (ObjX > ListenerX) {
    const int32_t distance = Gap(ListenerX, ObjX);
    pan = ToLong(PanFactor * distance);
    volume = ToLong(volume - VolFactor * distance);
  }
  volume = ToLong(volume - VolFactor * std::abs(static_cast<double>(Gap(ListenerY, ObjY))));
  volume = std::max(volume, kSilent);
  pan = std::clamp(pan, -kPanLimit, kPanLimit);
  if (pan != currentPan) SoundSetPan(Sound, pan);
  if (volume != currentVolume) SoundSetVolume(Sound, volume);
}

void AudioPlayer::SoundSetTime(int32_t Handle, double Seconds) {
  library_.Sw_SetPos(Handle, ToLong(SoundGetSampleRate(Handle) * Seconds));
}

// Frames over frames per second. A sound whose rate is reported as 0 has no time to speak of: 0.
double AudioPlayer::SoundGetTime(int32_t Handle) {
  const int32_t position = SoundGetPosition(Handle);
  return FramesToSeconds(position, SoundGetSampleRate(Handle));
}

double AudioPlayer::SoundGetLengthTime(int32_t Handle) {
  const int32_t length = SoundGetLength(Handle);
  return FramesToSeconds(length, SoundGetSampleRate(Handle));
}

int32_t AudioPlayer::MIDIGetOutputDeviceCount() {
  return midi_ ? static_cast<int32_t>(midi_->midiOutGetNumDevs()) : 0;
}

std::string AudioPlayer::MIDIGetOutputDevicename(int32_t ID) {
  std::string name;
  if (!midi_ || midi_->midiOutGetDevCaps(static_cast<uint32_t>(ID), name) != 0) return "";
  // The whole field as the device record holds it: the name, then NULs; its last character is
  // always the NUL that ends the name.
  name.resize(kMidiNameField - 1);
  name.resize(kMidiNameField, '\0');
  return name;
}

int32_t AudioPlayer::MIDIOpenDevice(int32_t DeviceID) {
  int32_t handle = 0;
  if (midi_) midi_->midiOutOpen(handle, DeviceID);
  return handle;
}

void AudioPlayer::MIDICloseDevice(int32_t DeviceHandle) {
  if (midi_) midi_->midiOutClose(DeviceHandle);
}

// Status byte plus channel, first and second data bytes, added as they come: the caller keeps them in
// their ranges.
void AudioPlayer::MIDIStartNote(int32_t DeviceHandle, int32_t NoteValue, int32_t Channel, int32_t Volume) {
  SendShortMessage(midi_, DeviceHandle, ToLong(NoteValue * 256.0 + 0x90 + Volume * 65536.0 + Channel));
}

void AudioPlayer::MIDIStopNote(int32_t DeviceHandle, int32_t NoteValue, int32_t Channel) {
  SendShortMessage(midi_, DeviceHandle, ToLong(NoteValue * 256.0 + 0x80 + Channel));
}

void AudioPlayer::MIDIUpdateInstrument(int32_t DeviceHandle, int32_t Instrument, int32_t Channel) {
  SendShortMessage(midi_, DeviceHandle, ToLong(Instrument * 256.0 + 0xC0 + Channel));
}

void AudioPlayer::Bleep(int32_t Frequency, int32_t Duration) {
  if (beeper_) beeper_->Beep(Frequency, Duration);
}

void AudioPlayer::BleepNote(int32_t NoteNumber, int32_t length) {
  int32_t frequency = kTopNote;
  if (NoteNumber == 0) frequency = kNoteFrequencies[0];
  if (NoteNumber >= 1 && NoteNumber <= 36) frequency = kNoteFrequencies[NoteNumber - 1];
  Bleep(frequency, length);
}

void AudioPlayer::Init() {
  LibraryOpen(0, kDesktopWindow);
}
void AudioPlayer::Free() {
  LibraryClose();
}

void AudioPlayer::LibraryOpen(int32_t DeviceIndex, intptr_t WindowHandle) {
  library_.Sw_Init();
  library_.Sw_OpenDevice(OutputDeviceHandle, DeviceIndex, WindowHandle, kOutputSampleRate, 0);
}

void AudioPlayer::LibraryClose() {
  library_.Sw_CloseDevice(OutputDeviceHandle);
  library_.Sw_Free();
}

// Every failure on the way, a missing file first of all, is a plain "no".
bool AudioPlayer::IsFileSupported(const std::string& Filename) {
  try {
    const uintmax_t size = std::filesystem::file_size(NativePath(Filename));
    int32_t handle = 0;
    const int32_t status = size >= kStreamThreshold
                               ? library_.Sw_Stream_LoadFromFile(handle, Filename, 0, kStreamBuffer)
                               : library_.Sw_Sound_LoadFromFile(handle, Filename, 0);
    if (handle > 0) library_.Sw_CloseSound(handle);
    return status == 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Loads the next piece while the current one plays and lets the one before go, so that the pieces
// follow each other without a gap and no more than three are held at once.
void AudioPlayer::PlaySplitString(const std::string& CommaSeparatedString, const std::string& WorkingPath) {
  if (CommaSeparatedString.empty()) return;
  const std::vector<std::string> pieces = SplitAtCommas(CommaSeparatedString);
  const auto pathOf = [&](size_t i) { return WorkingPath + "\\" + pieces[i]; };
  std::vector<int32_t> handles(pieces.size(), 0);
  handles[0] = SoundOpenFile(pathOf(0));
  const size_t last = pieces.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    library_.Sw_Play(handles[i]);
    if (i < last) handles[i + 1] = SoundOpenFile(pathOf(i + 1));
    if (i > 0) SoundClose(handles[i - 1]);
    WaitWhilePlaying(handles[i]);
  }
  SoundClose(handles[last]);
}

void AudioPlayer::SoundQuickLoad(const std::string& Filename) {
  const int32_t handle = SoundOpenFile(Filename);
  SoundPlay(handle, false);
  WaitWhilePlaying(handle);
  SoundClose(handle);
}

}  // namespace gv
