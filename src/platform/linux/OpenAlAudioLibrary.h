#pragma once
// The audio library on OpenAL Soft, libsndfile and libsodium.
//
// Output: the device chosen by Sw_OpenDevice (index 0 is the system's default); when it cannot be
// opened, or GORVANE_AUDIO=silent is set, everything plays on the loopback device, rendered in real
// time into nothing (or into a render tap); GORVANE_RECORD=x.wav renders it into that WAV file, the
// whole time the device is open. OpenAL Soft's own configuration still applies: alsoft.conf beside
// the executable, or the file named by ALSOFT_CONF ("drivers = wave" with "[wave] file = x.wav" is
// OpenAL Soft's own recorder, which mixes every period whether anything plays or not).
//
// Units: volume in hundredths of a decibel (0 full, -10000 and below silent, above 0 plays as 0); pan in
// hundredths of a decibel taken off the far channel, the near one staying at full level (-10000 left ..
// 10000 right). OpenAL pans by direction, so a pan becomes a direction and a gain, from a table measured
// on OpenAL Soft's stereo output (exact there to a few tenths of a decibel; with HRTF or surround output
// the same directions are used). Pitch is the playback frequency in hertz (> 0); positions and lengths
// are in sample frames. Values read back as they were set.
//
// Loading: a load call checks what it can cheaply (the file or the pack entry is there, the key opens
// it, the decoder reads its header) and returns the handle at once; a loader thread then decodes the
// sounds in the order they were loaded. A call that needs a sound's data (play, length, settings...)
// on a sound not decoded yet decodes that one on the spot, or waits for the loader if it is at it, so
// what a player hears and in which order is as if every load had finished when it returned. Stopping,
// asking whether it plays, prebuffering (the loader prebuffers every stream) and closing a sound that
// is still waiting do not wait. Should the decode itself fail later, the handle is dropped and calls on
// it answer kAudioBadHandle, as for a load that failed.
//
// Streams queue three buffers of `bufferLength` milliseconds each (clamped to 50..1000) while they
// play, and keep only the first one ready while they wait at their start; a stream that fits whole in
// its three buffers is decoded once into one buffer and plays as a static sound (it still cannot be
// cloned). A worker thread refills the buffers and watches every playing sound: it sleeps until a
// stream's oldest buffer is played or a sound that does not loop reaches its end, or a call changes
// what plays, and not at all while nothing plays; half a second after the last sound ends the output
// goes idle too (the silent output stops rendering, a sound card is paused) until the next Sw_Play.
// The stop notifier is called from that thread, outside the library's lock, once for every sound that
// has played to its end by itself (never for Sw_Stop, Sw_Pause or Sw_CloseSound), within a few
// milliseconds of the output having played its end.
//
// Sw_Play on a playing sound leaves it playing where it is; on a paused one it resumes; on a stopped
// or finished one it starts from the beginning (or from the position set while it was stopped).
// Sw_CloneStaticSound gives a stopped, non-looping copy with the original's volume, pan and pitch.
//
// Packs (see SoundPack.h) are read with the key last given to Sw_SetDecryptionKey, entries found by
// file name; with Sw_SetForceEncryption(1) plain files are refused. Backslashes in paths are taken as
// slashes. Status codes are those of AudioStatus.h. The Sw_ calls are made from one thread, the game's.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/AudioLibrary.h"
#include "platform/linux/AlOutput.h"
#include "platform/linux/AlSound.h"
#include "platform/linux/SoundPack.h"

namespace gv {

class OpenAlAudioLibrary : public AudioLibrary, public Beeper {
 public:
  OpenAlAudioLibrary();
  // `report` receives the lines a player should see (default: stderr): the one line said about a sound
  // pack that cannot be used, and the one said when no sound device opens.
  explicit OpenAlAudioLibrary(std::function<void(const std::string&)> report);
  OpenAlAudioLibrary(const OpenAlAudioLibrary&) = delete;
  OpenAlAudioLibrary& operator=(const OpenAlAudioLibrary&) = delete;
  ~OpenAlAudioLibrary() override;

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

  void SetStopNotifier(std::function<void()> notify) override;

  // A square wave through the open output (or a short-lived one when none is open), blocking for its
  // duration. Frequencies outside 37..32767 Hz and durations of 0 or less sound nothing.
  void Beep(int32_t frequency, int32_t durationMs) override;

  // True while the output renders into nothing (no device, or GORVANE_AUDIO=silent).
  bool IsSilent() const;
  // Returns once every sound loaded so far is decoded (or has failed).
  void WaitUntilLoaded();
  // Receives every period the silent output renders, from the rendering thread; ignored with a device.
  void SetRenderTap(RenderTap tap);

 private:
  using Lock = std::unique_lock<std::mutex>;

  // A sound loaded but not decoded yet: a file or a pack entry's bytes, and the decoder when the
  // check at load time had to open one.
  struct PendingLoad {
    int32_t handle = 0;
    SoundSource source;
    std::unique_ptr<SoundDecoder> decoder;
    int32_t bufferLength = 0;
    bool stream = false;
  };
  // What the playing sounds need next.
  struct Schedule {
    bool playing = false;
    bool onlyLoops = true;                              // nothing that plays can end by itself
    double dueIn = std::numeric_limits<double>::max();  // seconds until the worker must look again
  };

  int32_t Ready() const;
  // The sound of a handle, decoded first if it is still pending, after noting whether it has ended by
  // itself; null for an unknown handle (or one whose decode failed).
  AlSound* Find(int32_t handle, Lock& lock);
  std::deque<PendingLoad>::iterator Queued(int32_t handle);
  bool IsPending(int32_t handle);
  void AwaitLoad(int32_t handle, Lock& lock);
  int32_t WithSound(int32_t handle, const std::function<int32_t(AlSound&)>& action);
  // WithSound for an action that changes what plays or how: the output catches up with the clock first.
  int32_t ChangeSound(int32_t handle, const std::function<int32_t(AlSound&)>& action);
  int32_t Adopt(std::unique_ptr<AlSound> sound, int32_t& handle);
  int32_t LoadFile(int32_t& handle, const std::string& fileName, int32_t bufferLength, bool stream);
  int32_t LoadPack(int32_t& handle, const std::string& packFile, const std::string& soundFile,
                   int32_t bufferLength, bool stream);
  // Checks that the sound can be played, from its first bytes, and queues it for the loader.
  int32_t Accept(PendingLoad load, const std::vector<uint8_t>& head, int32_t& handle);
  int32_t Enqueue(PendingLoad load, int32_t& handle);
  // Decodes one pending sound, outside the lock, and puts it among the loaded ones.
  void Build(PendingLoad load, Lock& lock);
  static std::unique_ptr<AlSound> Decode(PendingLoad load);
  void NoteIfEnded(AlSound& sound);
  void CloseAll();
  void StartThreads();
  void StopThreads();
  void Work();
  void LoadInOrder();
  Schedule ServicePlaying();
  // Makes sure the output runs and the worker looks at the sounds again.
  void Wake();
  // Tells the worker that what plays, or how, has changed.
  void Reschedule();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::thread worker_;
  bool stopThreads_ = false;
  bool rescheduled_ = false;
  int endedUnannounced_ = 0;
  int beeping_ = 0;
  std::function<void()> notify_;

  bool initialised_ = false;
  std::unique_ptr<AlOutput> output_;
  int32_t nextDevice_ = 1;
  int32_t openDevice_ = 0;
  int32_t nextHandle_ = 1;
  std::map<int32_t, std::unique_ptr<AlSound>> sounds_;
  std::deque<PendingLoad> queued_;  // in load order
  std::set<int32_t> building_;      // taken from the queue and being decoded
  std::set<int32_t> dropped_;       // closed while being decoded
  std::condition_variable loadWake_;
  std::condition_variable built_;
  std::thread loader_;
  int32_t masterVolume_ = 0;
  std::string key_;
  bool forceEncryption_ = false;
  RenderTap tap_;
  std::function<void(const std::string&)> report_;
  SoundPackCache packs_;
};

}  // namespace gv
