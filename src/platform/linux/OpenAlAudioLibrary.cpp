/*
 * Implements the game's audio calls on OpenAL with three threads: the game thread checks and
 * queues loads, a loader thread decodes them in load order, and a worker thread services the
 * playing sounds and sleeps until the next one is due. Every shared member is guarded by mutex_.
 * loadWake_ feeds the loader, built_ announces finished decodes, and wake_ rouses the worker. Each
 * call on a handle goes through Find, which first decodes the sound or waits for its decode, so
 * calls act as if loads were synchronous. Sw_Init must come before Sw_OpenDevice, which starts
 * both threads; closing the device or Sw_Free joins them before sounds and output are destroyed.
 */
#include "platform/linux/OpenAlAudioLibrary.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/linux/AudioStatus.h"
#include "platform/linux/VorbisHeader.h"
#include "platform/linux/WaveRecorder.h"

namespace gv {
namespace {

// The worker wakes a little after a sound is due, so that the output has mixed that far, and checks
// again soon when it has not; it never sleeps longer than a second while anything plays.
constexpr double kDueSlackSeconds = 0.002;
// Clamp range for the worker's timed sleep: a sound due in 0 s still waits 4 ms, one due in 10 s
// waits 1 s.
constexpr double kShortestSleepSeconds = 0.004;
constexpr double kLongestSleepSeconds = 1.0;
// How long the worker waits after the last sound stops before it lets the output go idle.
constexpr auto kIdleGrace = std::chrono::milliseconds(500);
// Sample rates Sw_OpenDevice accepts, in hertz; anything outside is kAudioInvalidArgument.
constexpr int32_t kMinSampleRate = 8000;
constexpr int32_t kMaxSampleRate = 192000;
// Rate of the short-lived output that Beep opens when no device is open.
constexpr int32_t kBeepSampleRate = 44100;
constexpr int32_t kMinBeepFrequency = 37;
constexpr int32_t kMaxBeepFrequency = 32767;
constexpr int16_t kBeepAmplitude = 8192;  // a quarter of full scale: a square wave is loud
// Extra time Beep allows past the tone's duration for the output to report that the tone finished.
constexpr auto kBeepEndGrace = std::chrono::milliseconds(200);

// The game builds Windows paths ("folder\awsp10.gvn", "speech\alphabet\a.ogg").
std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Enough of a file's start for the first page of an Ogg Vorbis stream.
constexpr size_t kHeadBytes = 512;

// Returns nullopt for a missing path or anything that is not a regular file, such as a directory,
// which LoadFile reports as kAudioFileNotFound. An empty file gives an empty vector and still
// counts as found.
std::optional<std::vector<uint8_t>> ReadHead(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> head(kHeadBytes);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // gcount is the number of bytes actually read, so a 100-byte file yields a 100-byte head rather
  // than 512 bytes with zero padding.
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

// Default sink for report lines when the caller gives none.
void ReportOnStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Frames = rate * ms / 1000, with at least one frame: 44100 Hz for 100 ms gives 4410. The 64-bit
// arithmetic keeps 2 * 32767 * i from overflowing on long tones.
std::vector<int16_t> SquareWave(int32_t frequency, int32_t durationMs, int32_t sampleRate) {
  const auto frames = static_cast<size_t>(int64_t{sampleRate} * durationMs / 1000);
  std::vector<int16_t> samples(std::max<size_t>(frames, 1));
  for (size_t i = 0; i < samples.size(); ++i) {
    // The sign flips every half period: with f = 441 and rate 44100, 2*441*i/44100 = i/50, so 50
    // samples are high and 50 are low, a 100-sample period, which is 441 Hz.
    const bool high = (int64_t{2} * frequency * static_cast<int64_t>(i) / sampleRate) % 2 == 0;
    samples[i] = high ? kBeepAmplitude : static_cast<int16_t>(-kBeepAmplitude);
  }
  return samples;
}

}  // namespace

// Delegates so that both constructors initialise members the same way.
OpenAlAudioLibrary::OpenAlAudioLibrary() : OpenAlAudioLibrary(ReportOnStderr) {}

// report_ is declared before packs_, so it is initialised first and takes its copy before report
// is moved into the pack cache.
OpenAlAudioLibrary::OpenAlAudioLibrary(std::function<void(const std::string&)> report)
    : report_(report), packs_(std::move(report)) {}

// The threads are joined before the lock is taken, so neither one touches a sound while CloseAll
// destroys it.
OpenAlAudioLibrary::~OpenAlAudioLibrary() {
  StopThreads();
  Lock lock(mutex_);
  CloseAll();
}

// Called with mutex_ held; loads and Enqueue use it to refuse work before Sw_Init or without an
// open device.
int32_t OpenAlAudioLibrary::Ready() const {
  if (!initialised_) return kAudioNotInitialised;
  return output_ ? kAudioOk : kAudioNoDevice;
}

// Device.

int32_t OpenAlAudioLibrary::Sw_Init() {
  // Only marks the library usable; no device is opened until Sw_OpenDevice.
  Lock lock(mutex_);
  initialised_ = true;
  return kAudioOk;
}

int32_t OpenAlAudioLibrary::Sw_OpenDevice(int32_t& device, int32_t deviceIndex, intptr_t, int32_t sampleRate,
                                          int32_t) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  if (output_) return kAudioDeviceOpen;
  // Listing the devices asks every sound system OpenAL knows, which takes a while: only done when a
  // device other than the default one is asked for.
  const std::vector<std::string> names = deviceIndex > 0 ? PlaybackDeviceNames() : std::vector<std::string>{};
  // Index 0 always means the default device. A positive index must fall inside the listed names,
  // and any negative index is refused.
  const bool knownIndex =
      deviceIndex == 0 || (deviceIndex > 0 && static_cast<size_t>(deviceIndex) < names.size());
  if (!knownIndex || sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) return kAudioInvalidArgument;
  const OutputChoice choice = OutputChoiceFromEnvironment();
  const std::string recording = RecordingFromEnvironment();
  std::unique_ptr<WaveRecorder> recorder;
  // A recording path takes precedence: the output renders into the WAV file. If the recorder
  // cannot be created, the line is reported and the ordinary output is opened instead.
  if (!recording.empty()) {
    std::string error;
    recorder = WaveRecorder::Create(recording, sampleRate, error);
    if (!recorder) report_("gorvane: cannot record to " + recording + ": " + error + "; playing silently");
  }
  output_ = recorder ? AlOutput::OpenRecording(sampleRate, std::move(recorder))
                     : AlOutput::Open(deviceIndex == 0 ? "" : names[static_cast<size_t>(deviceIndex)],
                                      sampleRate, choice);
  if (!output_) return kAudioDeviceError;
  // Silence that was asked for is not reported; only a device that failed to open is.
  if (output_->IsSilent() && choice != OutputChoice::kSilent) {
    report_("gorvane: cannot open the sound device; playing silently");
  }
  // The tap and the master volume are kept in members, so values set before the device opened
  // reach the new output here.
  output_->SetRenderTap(tap_);
  output_->SetActive(false);  // until the first sound plays
  alListenerf(AL_GAIN, AlGainOf(masterVolume_));
  // Device ids keep growing across reopenings (1, then 2, and so on), so Sw_CloseDevice refuses an
  // id left from an earlier device.
  device = openDevice_ = nextDevice_++;
  // StartThreads takes mutex_ itself, and std::mutex is not recursive, so the lock must be dropped
  // first.
  lock.unlock();
  StartThreads();
  return kAudioOk;
}

// The check and the teardown are separate lock scopes. Joining the threads while holding mutex_
// would deadlock, because the worker and the loader need the lock to see stopThreads_.
int32_t OpenAlAudioLibrary::Sw_CloseDevice(int32_t device) {
  {
    Lock lock(mutex_);
    if (!initialised_) return kAudioNotInitialised;
    if (!output_ || device != openDevice_) return kAudioInvalidArgument;
  }
  StopThreads();
  Lock lock(mutex_);
  CloseAll();
  return kAudioOk;
}

// Threads are stopped before the initialised_ check; StopThreads does nothing harmful when no
// thread runs.
int32_t OpenAlAudioLibrary::Sw_Free() {
  StopThreads();
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  CloseAll();
  initialised_ = false;
  return kAudioOk;
}

// Caller holds mutex_ with the threads already joined. The recording failure is read while output_
// still exists, because nothing is left to ask once it is reset.
void OpenAlAudioLibrary::CloseAll() {
  queued_.clear();
  dropped_.clear();
  sounds_.clear();
  built_.notify_all();
  if (output_) {
    const std::string failure = output_->RecordingFailure();
    if (!failure.empty()) report_("gorvane: the recording stopped early: " + failure);
  }
  output_.reset();
  openDevice_ = 0;
}

int32_t OpenAlAudioLibrary::Sw_GetDeviceCount(int32_t& count) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  // The device list is rebuilt on each call, which is slow, as the comment in Sw_OpenDevice notes.
  count = static_cast<int32_t>(PlaybackDeviceNames().size());
  return kAudioOk;
}

int32_t OpenAlAudioLibrary::Sw_GetDeviceName(int32_t deviceIndex, char* buffer, int32_t size) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  const std::vector<std::string> names = PlaybackDeviceNames();
  if (!buffer || size <= 0 || deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= names.size()) {
    return kAudioInvalidArgument;
  }
  const std::string& name = names[static_cast<size_t>(deviceIndex)];
  // The name is truncated to fit and always NUL-terminated: size 5 with the name "Speakers" gives
  // "Spea".
  const size_t length = std::min(name.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return kAudioOk;
}

bool OpenAlAudioLibrary::IsSilent() const {
  Lock lock(mutex_);
  return output_ && output_->IsSilent();
}

void OpenAlAudioLibrary::SetRenderTap(RenderTap tap) {
  Lock lock(mutex_);
  // The tap is kept so that an output opened later receives it too.
  tap_ = std::move(tap);
  if (output_) output_->SetRenderTap(tap_);
}

// Loading.

int32_t OpenAlAudioLibrary::Sw_Sound_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t) {
  return LoadFile(handle, fileName, 0, false);
}

int32_t OpenAlAudioLibrary::Sw_Stream_LoadFromFile(int32_t& handle, const std::string& fileName, int32_t,
                                                   int32_t bufferLength) {
  return LoadFile(handle, fileName, bufferLength, true);
}

int32_t OpenAlAudioLibrary::Sw_Sound_LoadFromPack(int32_t& handle, const std::string& packFile,
                                                  const std::string& soundFile, int32_t) {
  return LoadPack(handle, packFile, soundFile, 0, false);
}

int32_t OpenAlAudioLibrary::Sw_Stream_LoadFromPack(int32_t& handle, const std::string& packFile,
                                                   const std::string& soundFile, int32_t,
                                                   int32_t bufferLength) {
  return LoadPack(handle, packFile, soundFile, bufferLength, true);
}

int32_t OpenAlAudioLibrary::LoadFile(int32_t& handle, const std::string& fileName, int32_t bufferLength,
                                     bool stream) {
  {
    Lock lock(mutex_);
    if (const int32_t status = Ready(); status != kAudioOk) return status;
    // Only plain files are refused when encryption is forced; pack loads do not check this flag.
    if (forceEncryption_) return kAudioEncryptionForced;
  }
  PendingLoad load;
  load.source.path = NativePath(fileName);
  load.bufferLength = bufferLength;
  load.stream = stream;
  // The file is read without the lock, so the worker and loader keep running during disk access.
  const std::optional<std::vector<uint8_t>> head = ReadHead(load.source.path);
  if (!head) return kAudioFileNotFound;
  return Accept(std::move(load), *head, handle);
}

// The pack cache and the key are only touched by the calling thread; the lock guards what the worker
// shares, so that a long decode does not hold up the streams that are playing.
int32_t OpenAlAudioLibrary::LoadPack(int32_t& handle, const std::string& packFile,
                                     const std::string& soundFile, int32_t bufferLength, bool stream) {
  {
    Lock lock(mutex_);
    if (const int32_t status = Ready(); status != kAudioOk) return status;
  }
  // Shared ownership lets the loader thread decode from these bytes after this call returns.
  auto contents = std::make_shared<std::vector<uint8_t>>();
  if (const int32_t status = packs_.Read(NativePath(packFile), key_, soundFile, *contents);
      status != kAudioOk) {
    return status;
  }
  // A copy of at most the first 512 bytes, the same amount ReadHead takes from plain files, so
  // both paths test the format alike.
  const std::vector<uint8_t> head(contents->begin(), contents->begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                             contents->size(), kHeadBytes)));
  PendingLoad load;
  load.source.bytes = std::move(contents);
  load.bufferLength = bufferLength;
  load.stream = stream;
  const int32_t status = Accept(std::move(load), head, handle);
  // Only a format failure marks the pack entry as damaged; a missing entry or a bad key was
  // already returned by Read.
  if (status == kAudioUnsupportedFormat)
    packs_.ReportDamagedEntry(NativePath(packFile), soundFile, DescribeAudioStatus(status));
  return status;
}

// Vorbis, the game's own format, is told from its first page; anything else is opened at once, which
// is cheap for uncompressed formats.
int32_t OpenAlAudioLibrary::Accept(PendingLoad load, const std::vector<uint8_t>& head, int32_t& handle) {
  if (const std::optional<VorbisHeader> vorbis = ReadVorbisHeader(head.data(), head.size())) {
    // A Vorbis stream with more than two channels, or none, is refused at load time rather than by
    // the loader.
    if (vorbis->channels < 1 || vorbis->channels > 2) return kAudioUnsupportedFormat;
  } else {
    // The opened decoder stays in the load, so Decode reuses it instead of opening the source a
    // second time.
    load.decoder = std::make_unique<SoundDecoder>();
    if (const int32_t status = load.source.Open(*load.decoder); status != kAudioOk) return status;
    // Its header tells at once what could never be kept whole.
    if (!load.stream && !load.decoder->FitsWhole()) return kAudioUnsupportedFormat;
  }
  return Enqueue(std::move(load), handle);
}

int32_t OpenAlAudioLibrary::Enqueue(PendingLoad load, int32_t& handle) {
  Lock lock(mutex_);
  // Rechecked because the lock was released while the source was read and checked.
  if (const int32_t status = Ready(); status != kAudioOk) return status;
  // Handles are never reused and never wrap: once the counter reaches INT32_MAX, further loads and
  // clones fail with kAudioDeviceError.
  if (nextHandle_ == std::numeric_limits<int32_t>::max()) return kAudioDeviceError;
  handle = load.handle = nextHandle_++;
  queued_.push_back(std::move(load));
  loadWake_.notify_one();
  return kAudioOk;
}

// A stream that fits in its buffers is decoded whole, once, and keeps no decoder.
std::unique_ptr<AlSound> OpenAlAudioLibrary::Decode(PendingLoad load) {
  std::unique_ptr<SoundDecoder> decoder = std::move(load.decoder);
  if (!decoder) {
    decoder = std::make_unique<SoundDecoder>();
    if (load.source.Open(*decoder) != kAudioOk) return nullptr;
  }
  // Only a stream larger than its buffers stays a StreamSound. Prebuffering runs here on the
  // decoding thread, outside the lock.
  if (load.stream && !StreamSound::FitsInBuffers(decoder->Format(), load.bufferLength)) {
    std::unique_ptr<StreamSound> sound =
        StreamSound::Create(std::move(decoder), std::move(load.source), load.bufferLength);
    if (sound) sound->Prebuffer();
    return sound;
  }
  const std::vector<int16_t> samples = decoder->ReadAll();
  // An empty decode counts as a failure: Build then stores nothing, and later calls on the handle
  // get kAudioBadHandle.
  if (samples.empty()) return nullptr;
  return StaticSound::Create(samples, decoder->Format(), !load.stream);
}

// Caller holds mutex_. Listing the handle in building_ makes Find wait for this decode rather than
// start a second one. Dropping the lock keeps game calls and the worker running during the decode.
void OpenAlAudioLibrary::Build(PendingLoad load, Lock& lock) {
  building_.insert(load.handle);
  lock.unlock();
  std::unique_ptr<AlSound> sound = Decode(std::move(load));
  lock.lock();
  building_.erase(load.handle);
  // A sound closed during its decode is in dropped_ and is discarded here instead of stored.
  if (sound && dropped_.erase(load.handle) == 0) sounds_.emplace(load.handle, std::move(sound));
  built_.notify_all();
}

std::deque<OpenAlAudioLibrary::PendingLoad>::iterator OpenAlAudioLibrary::Queued(int32_t handle) {
  return std::find_if(queued_.begin(), queued_.end(),
                      [handle](const PendingLoad& load) { return load.handle == handle; });
}

bool OpenAlAudioLibrary::IsPending(int32_t handle) {
  return building_.contains(handle) || Queued(handle) != queued_.end();
}

// A sound still queued is decoded right away on the calling thread, ahead of its turn; one the
// loader is decoding is waited for on built_.
void OpenAlAudioLibrary::AwaitLoad(int32_t handle, Lock& lock) {
  const auto queued = Queued(handle);
  if (queued != queued_.end()) {
    PendingLoad load = std::move(*queued);
    queued_.erase(queued);
    Build(std::move(load), lock);
  }
  built_.wait(lock, [this, handle] { return !building_.contains(handle); });
}

void OpenAlAudioLibrary::WaitUntilLoaded() {
  Lock lock(mutex_);
  // Also the wait that keeps sounds loaded so far from being read before the loader finishes.
  built_.wait(lock, [this] { return queued_.empty() && building_.empty(); });
}

void OpenAlAudioLibrary::LoadInOrder() {
  NameThisThread("gv-loader");
  Lock lock(mutex_);
  while (true) {
    loadWake_.wait(lock, [this] { return stopThreads_ || !queued_.empty(); });
    // Loads still queued at stop are not decoded; CloseAll later discards them.
    if (stopThreads_) return;
    PendingLoad load = std::move(queued_.front());
    queued_.pop_front();
    Build(std::move(load), lock);
    // Decoding leaves freed memory behind in this thread's heap: give it back once the set is loaded.
    if (queued_.empty()) malloc_trim(0);
  }
}

// Caller holds mutex_. A null clone counts as a device error, the same as an exhausted handle
// counter.
int32_t OpenAlAudioLibrary::Adopt(std::unique_ptr<AlSound> sound, int32_t& handle) {
  if (!sound || nextHandle_ == std::numeric_limits<int32_t>::max()) return kAudioDeviceError;
  handle = nextHandle_++;
  sounds_.emplace(handle, std::move(sound));
  return kAudioOk;
}

int32_t OpenAlAudioLibrary::Sw_CloneStaticSound(int32_t handle, int32_t& newHandle) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  AlSound* sound = Find(handle, lock);
  if (!sound) return kAudioBadHandle;
  // Streams fail this cast and report kAudioNotStatic. So does a sound whose Cloneable() is false,
  // such as a stream small enough to become a StaticSound.
  auto* original = dynamic_cast<StaticSound*>(sound);
  if (!original || !original->Cloneable()) return kAudioNotStatic;
  return Adopt(original->Clone(), newHandle);
}

int32_t OpenAlAudioLibrary::Sw_CloseSound(int32_t handle) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  // Closing never waits for a decode. A sound being built is marked so that Build discards it, and
  // a queued one is removed before it is decoded.
  if (building_.contains(handle)) {
    dropped_.insert(handle);
    return kAudioOk;
  }
  const auto queued = Queued(handle);
  if (queued != queued_.end()) {
    queued_.erase(queued);
    return kAudioOk;
  }
  // For a loaded sound, the output catches up before the sound is destroyed. Closing an unknown or
  // already closed handle gives kAudioBadHandle.
  if (output_) output_->CatchUp();
  return sounds_.erase(handle) == 1 ? kAudioOk : kAudioBadHandle;
}

// Playing.

AlSound* OpenAlAudioLibrary::Find(int32_t handle, Lock& lock) {
  if (IsPending(handle)) AwaitLoad(handle, lock);
  const auto found = sounds_.find(handle);
  if (found == sounds_.end()) return nullptr;
  // The game thread notes ends here too, so a query sees a finished sound as ended even before the
  // worker's next round.
  NoteIfEnded(*found->second);
  return found->second.get();
}

// Only counts the end and wakes the worker, which calls the notifier outside the lock.
void OpenAlAudioLibrary::NoteIfEnded(AlSound& sound) {
  if (!sound.FinishedByItself()) return;
  sound.Ended();
  ++endedUnannounced_;
  wake_.notify_one();
}

// action runs with mutex_ held, so it must not call back into any Sw_ method; the mutex is not
// recursive.
int32_t OpenAlAudioLibrary::WithSound(int32_t handle, const std::function<int32_t(AlSound&)>& action) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  AlSound* sound = Find(handle, lock);
  return sound ? action(*sound) : kAudioBadHandle;
}

int32_t OpenAlAudioLibrary::ChangeSound(int32_t handle, const std::function<int32_t(AlSound&)>& action) {
  // output_ is set whenever a sound is found: loads need Ready() to pass, and CloseAll empties
  // sounds_ in the same step as it resets output_.
  return WithSound(handle, [this, &action](AlSound& sound) {
    output_->CatchUp();
    return action(sound);
  });
}

// A sound still waiting for its decode has never played: it is stopped and not playing, and the
// loader prebuffers it. These calls answer at once instead of waiting for it.

int32_t OpenAlAudioLibrary::Sw_PrebufferStream(int32_t handle) {
  {
    Lock lock(mutex_);
    // A pending stream needs nothing here, because Decode prebuffers every stream it builds.
    if (initialised_ && IsPending(handle)) return kAudioOk;
  }
  return WithSound(handle, [](AlSound& sound) {
    sound.Prebuffer();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_SetLoop(int32_t handle, int32_t loop) {
  return ChangeSound(handle, [this, loop](AlSound& sound) {
    sound.SetLoop(loop != 0);
    // Looping changes whether and when the sound ends by itself, so the worker must recompute its
    // sleep.
    Reschedule();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_GetLoop(int32_t handle, int32_t& loop) {
  return WithSound(handle, [&loop](AlSound& sound) {
    loop = sound.Loop() ? 1 : 0;
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_Play(int32_t handle) {
  return ChangeSound(handle, [this](AlSound& sound) {
    sound.Play();
    // Reactivates an idle output and lifts loops-only mode before the worker recomputes.
    Wake();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_Stop(int32_t handle) {
  {
    Lock lock(mutex_);
    // A pending sound has never played, so there is nothing to stop and no reason to wait for its
    // decode.
    if (initialised_ && IsPending(handle)) return kAudioOk;
  }
  return ChangeSound(handle, [](AlSound& sound) {
    sound.Stop();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_Pause(int32_t handle) {
  return ChangeSound(handle, [](AlSound& sound) {
    sound.Pause();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_IsPlaying(int32_t handle, int32_t& state) {
  {
    Lock lock(mutex_);
    if (initialised_ && IsPending(handle)) {
      state = 0;
      return kAudioOk;
    }
  }
  return WithSound(handle, [&state](AlSound& sound) {
    state = sound.CurrentState() == AlSound::State::kPlaying ? 1 : 0;
    return kAudioOk;
  });
}

// Settings.

int32_t OpenAlAudioLibrary::Sw_SetPan(int32_t handle, int32_t pan) {
  return ChangeSound(handle, [pan](AlSound& sound) {
    sound.SetPan(pan);
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_GetPan(int32_t handle, int32_t& pan) {
  return WithSound(handle, [&pan](AlSound& sound) {
    pan = sound.Pan();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_SetVolume(int32_t handle, int32_t volume) {
  return ChangeSound(handle, [volume](AlSound& sound) {
    sound.SetVolume(volume);
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_GetVolume(int32_t handle, int32_t& volume) {
  return WithSound(handle, [&volume](AlSound& sound) {
    volume = sound.Volume();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_SetPitch(int32_t handle, int32_t pitch) {
  return ChangeSound(handle, [this, pitch](AlSound& sound) {
    // Checked inside the action, so a pending sound is still decoded before an invalid pitch is
    // refused.
    if (pitch <= 0) return kAudioInvalidArgument;
    sound.SetPitch(pitch);
    Reschedule();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_GetPitch(int32_t handle, int32_t& pitch) {
  return WithSound(handle, [&pitch](AlSound& sound) {
    pitch = sound.Pitch();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_SetMasterVolume(int32_t volume) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  // Stored even without a device, and applied to the listener when one opens.
  masterVolume_ = volume;
  if (output_) {
    output_->CatchUp();
    alListenerf(AL_GAIN, AlGainOf(volume));
  }
  return kAudioOk;
}

int32_t OpenAlAudioLibrary::Sw_GetMasterVolume(int32_t& volume) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  volume = masterVolume_;
  return kAudioOk;
}

int32_t OpenAlAudioLibrary::Sw_SetDecryptionKey(const std::string& key) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  // Used by later pack loads; a key change does not affect sounds already loaded.
  key_ = key;
  return kAudioOk;
}

int32_t OpenAlAudioLibrary::Sw_SetForceEncryption(int32_t force) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  forceEncryption_ = force != 0;
  return kAudioOk;
}

int32_t OpenAlAudioLibrary::Sw_getForceEncryption(int32_t& force) {
  Lock lock(mutex_);
  if (!initialised_) return kAudioNotInitialised;
  force = forceEncryption_ ? 1 : 0;
  return kAudioOk;
}

int32_t OpenAlAudioLibrary::Sw_SetPos(int32_t handle, int32_t position) {
  return ChangeSound(handle, [this, position](AlSound& sound) {
    // Valid positions run from 0 to frames - 1: a 44100-frame sound accepts 0 through 44099.
    if (position < 0 || position >= sound.Format().frames) return kAudioInvalidArgument;
    sound.SetPosition(position);
    Reschedule();
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_GetPos(int32_t handle, int32_t& position) {
  return WithSound(handle, [&position](AlSound& sound) {
    position = static_cast<int32_t>(sound.Position());
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_GetLength(int32_t handle, int32_t& length) {
  return WithSound(handle, [&length](AlSound& sound) {
    length = static_cast<int32_t>(sound.Format().frames);
    return kAudioOk;
  });
}

int32_t OpenAlAudioLibrary::Sw_GetInfo(int32_t handle, int32_t& bitsPerSample, int32_t& channels,
                                       int32_t& sampleRate) {
  return WithSound(handle, [&](AlSound& sound) {
    bitsPerSample = sound.Format().bitsPerSample;
    channels = sound.Format().channels;
    sampleRate = sound.Format().sampleRate;
    return kAudioOk;
  });
}

void OpenAlAudioLibrary::SetStopNotifier(std::function<void()> notify) {
  Lock lock(mutex_);
  // The worker copies the notifier under the lock on each round, so a replacement applies from its
  // next announcement.
  notify_ = std::move(notify);
}

// The worker.

void OpenAlAudioLibrary::StartThreads() {
  Lock lock(mutex_);
  // A second start is ignored. stopThreads_ is cleared so that the threads started after a close
  // and reopen do not exit at once.
  if (worker_.joinable()) return;
  stopThreads_ = false;
  worker_ = std::thread([this] { Work(); });
  loader_ = std::thread([this] { LoadInOrder(); });
}

// A load under way is finished first; what is still queued is dropped with the sounds.
void OpenAlAudioLibrary::StopThreads() {
  {
    Lock lock(mutex_);
    stopThreads_ = true;
  }
  // Notified after the lock is released, so both woken threads can take it, see stopThreads_ and
  // return.
  wake_.notify_all();
  loadWake_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (loader_.joinable()) loader_.join();
}

void OpenAlAudioLibrary::Wake() {
  // Caller holds mutex_ and output_ must be set.
  output_->SetActive(true);
  output_->SetOnlyLoopsPlay(false);
  Reschedule();
}

void OpenAlAudioLibrary::Reschedule() {
  // The flag, not the notification alone, wakes the worker: it makes the wait predicate true, so a
  // notification sent before the worker waits is not lost.
  rescheduled_ = true;
  wake_.notify_one();
}

OpenAlAudioLibrary::Schedule OpenAlAudioLibrary::ServicePlaying() {
  Schedule schedule;
  // A sound's end is noted before servicing, so a sound that just finished is skipped and does not
  // count as playing.
  for (auto& [handle, sound] : sounds_) {
    if (sound->CurrentState() != AlSound::State::kPlaying) continue;
    NoteIfEnded(*sound);
    if (sound->CurrentState() != AlSound::State::kPlaying) continue;
    sound->Service();
    schedule.playing = true;
    // Stays true only while every playing sound loops. With nothing playing it is true too, so
    // Work also tests playing.
    schedule.onlyLoops = schedule.onlyLoops && sound->Loop();
    // The earliest due time across sounds wins; when no sound reports one, dueIn stays at the
    // double maximum and the sleep clamps to one second.
    if (const std::optional<double> due = sound->SecondsUntilDue()) {
      schedule.dueIn = std::min(schedule.dueIn, *due);
    }
  }
  return schedule;
}

void OpenAlAudioLibrary::Work() {
  NameThisThread("gv-stream");
  Lock lock(mutex_);
  const auto due = [this] { return stopThreads_ || rescheduled_ || endedUnannounced_ > 0; };
  while (!stopThreads_) {
    // Cleared before servicing, so a change made while the lock is released in this round triggers
    // another round instead of being lost.
    rescheduled_ = false;
    const Schedule schedule = ServicePlaying();
    // A beep in progress keeps the worker in its playing branch, so the output never goes idle
    // under it.
    const bool playing = schedule.playing || beeping_ > 0;
    output_->SetOnlyLoopsPlay(schedule.playing && schedule.onlyLoops && beeping_ == 0);
    if (endedUnannounced_ > 0) {
      const int ended = std::exchange(endedUnannounced_, 0);
      // The copy lets the notifier run without the lock; it may call back into the library. Two
      // sounds ending in one round give two calls.
      const std::function<void()> notify = notify_;
      lock.unlock();
      for (int i = 0; notify && i < ended; ++i) notify();
      lock.lock();
    }
    if (playing) {
      // With a stream due in 0.05 s, the worker sleeps 0.052 s; with a sound due now, it sleeps
      // the 4 ms minimum.
      const double sleep =
          std::clamp(schedule.dueIn + kDueSlackSeconds, kShortestSleepSeconds, kLongestSleepSeconds);
      wake_.wait_for(lock, std::chrono::duration<double>(sleep), due);
    } else if (!wake_.wait_for(lock, kIdleGrace, due) && beeping_ == 0) {
      // Not at once: an output stopped the moment a sound ends could lose the tail it still holds.
      output_->SetActive(false);
      wake_.wait(lock, due);
    }
  }
}

// The beeper.

void OpenAlAudioLibrary::Beep(int32_t frequency, int32_t durationMs) {
  // Out-of-range input returns at once, without sleeping.
  if (frequency < kMinBeepFrequency || frequency > kMaxBeepFrequency || durationMs <= 0) return;
  std::unique_ptr<AlOutput> temporary;
  std::unique_ptr<StaticSound> tone;
  {
    Lock lock(mutex_);
    if (output_) {
      // Counted so that the worker keeps the output active for as long as the beep sounds.
      ++beeping_;
      Wake();
    } else {
      // Opened only for this beep and destroyed when Beep returns.
      temporary = AlOutput::Open("", kBeepSampleRate, OutputChoiceFromEnvironment());
    }
    // The tone is generated at the output's own rate, so its pitch matches the requested
    // frequency.
    const int32_t rate = output_ ? output_->SampleRate() : kBeepSampleRate;
    const std::vector<int16_t> samples = SquareWave(frequency, durationMs, rate);
    if (output_ || temporary) {
      tone = StaticSound::Create(samples, {1, rate, 16, static_cast<int64_t>(samples.size())});
    }
    // If the tone could not be created, nothing plays, but the call still blocks for the duration.
    if (tone) {
      if (output_) output_->CatchUp();
      tone->Play();
    }
  }
  // The tone is not in sounds_, so the worker does not service it; Beep itself sleeps, then polls
  // every 2 ms for up to 200 ms more until the tone reports its end.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(durationMs);
  std::this_thread::sleep_until(end);
  Lock lock(mutex_);
  while (tone && !tone->FinishedByItself() && std::chrono::steady_clock::now() < end + kBeepEndGrace) {
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    lock.lock();
  }
  // The tone is destroyed under the lock, and before the temporary output it played on.
  tone.reset();
  if (!temporary) {
    --beeping_;
    Wake();
  }
}

}  // namespace gv
