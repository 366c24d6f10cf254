/*
 * Keeps each loaded sound's state in a map by handle, numbering handles from 1 and never reusing
 * them; setters and playback calls go to calls by sound name, loads to loads, and audible changes
 * to events. Play sets when a sound ends on the fake loop's virtual clock and asks the loop to
 * wake then, so the playing state changes as virtual time passes. Any call on a handle that holds
 * no sound answers kBadHandleStatus; getters record nothing.
 */
#include "support/RecordingAudioLibrary.h"

#include <climits>
#include <cstring>

namespace gv::test {

namespace {
constexpr int32_t kBadHandle = RecordingAudioLibrary::kBadHandleStatus;

// "C:\game\speech\alphabet\a.ogg" -> "alphabet/a.ogg"; pack entries keep their own names.
std::string ShortName(const std::string& path) {
  // Backslashes become slashes, then the last two parts are kept: "x/y/z.ogg" gives "y/z.ogg", and
  // a name without a slash comes back whole.
  std::string normal = path;
  for (char& c : normal) c = c == '\\' ? '/' : c;
  const auto last = normal.rfind('/');
  if (last == std::string::npos) return normal;
  // A slash at position 0 has nothing before it; without the check last - 1 would wrap to npos and
  // rfind would find that same slash again.
  const auto before = last == 0 ? std::string::npos : normal.rfind('/', last - 1);
  return normal.substr(before == std::string::npos ? 0 : before + 1);
}
}  // namespace

void RecordingAudioLibrary::Record(const std::string& call, int32_t handle, const std::string& extra) {
  // A handle that holds no sound is written as "#" and its number, as in "Sw_Stop #7".
  calls.push_back(call + " " + NameOf(handle) + (extra.empty() ? "" : " " + extra));
}

RecordingAudioLibrary::Sound* RecordingAudioLibrary::Find(int32_t handle) {
  auto found = sounds_.find(handle);
  return found == sounds_.end() ? nullptr : &found->second;
}

std::string RecordingAudioLibrary::NameOf(int32_t handle) const {
  auto found = sounds_.find(handle);
  return found == sounds_.end() ? "#" + std::to_string(handle) : found->second.name;
}

// Scans in handle order and returns the first match, so the oldest of several sounds with one name
// wins (a clone shares its source's name); 0, which no sound gets, means not found.
int32_t RecordingAudioLibrary::HandleOf(const std::string& name) const {
  for (const auto& [handle, sound] : sounds_) {
    if (sound.name == name) return handle;
  }
  return 0;
}

bool RecordingAudioLibrary::IsPlaying(const std::string& name) const {
  auto found = sounds_.find(HandleOf(name));
  return found != sounds_.end() && found->second.playingUntil > loop_.Now();
}

int32_t RecordingAudioLibrary::VolumeOf(const std::string& name) const {
  // An unknown name gives handle 0, so at throws std::out_of_range.
  return sounds_.at(HandleOf(name)).volume;
}

void RecordingAudioLibrary::Clear() {
  // Loaded sounds, their state and the durations stay.
  calls.clear();
  events.clear();
  loads.clear();
}

int32_t RecordingAudioLibrary::Sw_Init() {
  calls.push_back("Sw_Init");
  return 0;
}

int32_t RecordingAudioLibrary::Sw_OpenDevice(int32_t& device, int32_t deviceIndex, intptr_t,
                                             int32_t sampleRate, int32_t flags) {
  device = 1;
  // The device number is always 1; the call is recorded with its index, rate and flags.
  calls.push_back("Sw_OpenDevice " + std::to_string(deviceIndex) + " " + std::to_string(sampleRate) + " " +
                  std::to_string(flags));
  return 0;
}

int32_t RecordingAudioLibrary::Sw_CloseDevice(int32_t device) {
  calls.push_back("Sw_CloseDevice " + std::to_string(device));
  return 0;
}

int32_t RecordingAudioLibrary::Sw_Free() {
  calls.push_back("Sw_Free");
  // Handles keep counting after this, so a handle from before Sw_Free never names a later sound.
  sounds_.clear();
  return 0;
}

int32_t RecordingAudioLibrary::Sw_GetDeviceCount(int32_t& count) {
  count = 1;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_GetDeviceName(int32_t, char* buffer, int32_t size) {
  std::strncpy(buffer, "Recording", static_cast<size_t>(size));
  return 0;
}

int32_t RecordingAudioLibrary::Load(int32_t& handle, const std::string& name, bool stream, const char* call) {
  handle = nextHandle_++;
  sounds_[handle] = Sound{name, stream};
  loads.push_back((stream ? "stream " : "static ") + name);
  Record(call, handle);
  return 0;
}

int32_t RecordingAudioLibrary::Sw_Sound_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t) {
  return Load(handle, ShortName(fileName), false, "Sw_Sound_LoadFromFile");
}

int32_t RecordingAudioLibrary::Sw_Stream_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t,
                                                      int32_t) {
  return Load(handle, ShortName(fileName), true, "Sw_Stream_LoadFromFile");
}

int32_t RecordingAudioLibrary::Sw_Sound_LoadFromPack(int32_t& handle, const std::string&,
                                                     const std::string& soundFile, int32_t) {
  return Load(handle, soundFile, false, "Sw_Sound_LoadFromPack");
}

int32_t RecordingAudioLibrary::Sw_Stream_LoadFromPack(int32_t& handle, const std::string&,
                                                      const std::string& soundFile, int32_t, int32_t) {
  return Load(handle, soundFile, true, "Sw_Stream_LoadFromPack");
}

// A clone copies only the name: it is static, unlooped and at default settings, and appears in
// neither calls nor loads.
int32_t RecordingAudioLibrary::Sw_CloneStaticSound(int32_t handle, int32_t& newHandle) {
  Sound* sound = Find(handle);
  if (!sound) return kBadHandle;
  newHandle = nextHandle_++;
  sounds_[newHandle] = Sound{sound->name};
  return 0;
}

int32_t RecordingAudioLibrary::Sw_CloseSound(int32_t handle) {
  // Recorded before the lookup, so a call on a bad handle still appears in calls as "#N"; the
  // setters below do the same.
  Record("Sw_CloseSound", handle);
  return sounds_.erase(handle) ? 0 : kBadHandle;
}

int32_t RecordingAudioLibrary::Sw_PrebufferStream(int32_t handle) {
  Record("Sw_PrebufferStream", handle);
  return Find(handle) ? 0 : kBadHandle;
}

int32_t RecordingAudioLibrary::Sw_SetLoop(int32_t handle, int32_t loop) {
  Record("Sw_SetLoop", handle, std::to_string(loop));
  return WithSound(handle, [&](Sound& sound) { sound.loop = loop; });
}

int32_t RecordingAudioLibrary::Sw_GetLoop(int32_t handle, int32_t& loop) {
  return WithSound(handle, [&](Sound& sound) { loop = sound.loop; });
}

int32_t RecordingAudioLibrary::Sw_Play(int32_t handle) {
  Record("Sw_Play", handle);
  Sound* sound = Find(handle);
  if (!sound) return kBadHandle;
  events.push_back((sound->loop ? "loop " : "play ") + sound->name);
  if (sound->loop) {
    // A looping sound plays until Stop or Pause.
    sound->playingUntil = INT64_MAX;
  } else {
    const auto duration = durations.find(sound->name);
    // With no duration the end is the current instant, and playing needs a later end, so the sound
    // has ended at once; with duration 300 at time 1000 it plays until 1300 and the loop is woken
    // then.
    sound->playingUntil = loop_.Now() + (duration == durations.end() ? 0 : duration->second);
    loop_.WakeAt(sound->playingUntil);
  }
  return 0;
}

int32_t RecordingAudioLibrary::Sw_Stop(int32_t handle) {
  Record("Sw_Stop", handle);
  Sound* sound = Find(handle);
  if (!sound) return kBadHandle;
  events.push_back("stop " + sound->name);
  // -1 lies before any virtual time, so the sound reads as stopped.
  sound->playingUntil = -1;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_Pause(int32_t handle) {
  Record("Sw_Pause", handle);
  Sound* sound = Find(handle);
  if (!sound) return kBadHandle;
  events.push_back("pause " + sound->name);
  // Pausing keeps the position but otherwise reads like a stop.
  sound->playingUntil = -1;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_IsPlaying(int32_t handle, int32_t& state) {
  // Reads 1 only while the sound's end lies after the fake loop's current time.
  return WithSound(handle, [&](Sound& sound) { state = sound.playingUntil > loop_.Now() ? 1 : 0; });
}

int32_t RecordingAudioLibrary::Sw_SetPan(int32_t handle, int32_t pan) {
  Record("Sw_SetPan", handle, std::to_string(pan));
  return WithSound(handle, [&](Sound& sound) { sound.pan = pan; });
}

int32_t RecordingAudioLibrary::Sw_GetPan(int32_t handle, int32_t& pan) {
  return WithSound(handle, [&](Sound& sound) { pan = sound.pan; });
}

int32_t RecordingAudioLibrary::Sw_SetVolume(int32_t handle, int32_t volume) {
  Record("Sw_SetVolume", handle, std::to_string(volume));
  return WithSound(handle, [&](Sound& sound) { sound.volume = volume; });
}

int32_t RecordingAudioLibrary::Sw_GetVolume(int32_t handle, int32_t& volume) {
  return WithSound(handle, [&](Sound& sound) { volume = sound.volume; });
}

int32_t RecordingAudioLibrary::Sw_SetPitch(int32_t handle, int32_t pitch) {
  Record("Sw_SetPitch", handle, std::to_string(pitch));
  return WithSound(handle, [&](Sound& sound) { sound.pitch = pitch; });
}

int32_t RecordingAudioLibrary::Sw_GetPitch(int32_t handle, int32_t& pitch) {
  return WithSound(handle, [&](Sound& sound) { pitch = sound.pitch; });
}

int32_t RecordingAudioLibrary::Sw_SetMasterVolume(int32_t volume) {
  // The master volume and the force-encryption setting are kept but not recorded.
  masterVolume_ = volume;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_GetMasterVolume(int32_t& volume) {
  volume = masterVolume_;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_SetDecryptionKey(const std::string& key) {
  calls.push_back("Sw_SetDecryptionKey " + key);
  decryptionKey = key;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_SetForceEncryption(int32_t force) {
  forceEncryption_ = force;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_getForceEncryption(int32_t& force) {
  force = forceEncryption_;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_SetPos(int32_t handle, int32_t position) {
  Record("Sw_SetPos", handle, std::to_string(position));
  Sound* sound = Find(handle);
  if (!sound) return kBadHandle;
  events.push_back("setpos " + sound->name + " " + std::to_string(position));
  sound->position = position;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_GetPos(int32_t handle, int32_t& position) {
  return WithSound(handle, [&](Sound& sound) { position = sound.position; });
}

int32_t RecordingAudioLibrary::Sw_GetLength(int32_t handle, int32_t& length) {
  if (!Find(handle)) return kBadHandle;
  // Every sound reports the same length and format.
  length = 44100;
  return 0;
}

int32_t RecordingAudioLibrary::Sw_GetInfo(int32_t handle, int32_t& bitsPerSample, int32_t& channels,
                                          int32_t& sampleRate) {
  if (!Find(handle)) return kBadHandle;
  bitsPerSample = 16;
  channels = 1;
  sampleRate = 44100;
  return 0;
}

}  // namespace gv::test
