/*
 * Drives the audio library end to end through its silent output, which renders in real time,
 * covering play, stop, loop, pause, settings, handle numbering, load failures, packed sounds and
 * the levels that reach each channel. The fixture picks the silent output before Sw_Init, opens
 * one device and installs a stop notifier and a render tap; both write under one mutex into a stop
 * count and a buffer of interleaved stereo samples. Tests play a sound, then block on the
 * condition variable until the stop count reaches a target, or read back the rendered samples and
 * measure them. Timings are checked against a steady clock with slack, so these tests depend on
 * the output keeping real time. PackedSoundTest adds a pack of three tones built with kKey and
 * sets that key before each test; RenderedSoundTest measures rendered levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/AudioStatus.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/SoundPack.h"
#include "support/SoundFixtures.h"

namespace gv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Shared by BuildSoundPack and Sw_SetDecryptionKey so the pack opens; the wrong-key test sets a
// different string and expects the loads to be refused.
constexpr const char* kKey = "tinker_lantern";
// Both the device rate and the rate of a tone written with default settings, so frame counts
// convert to time at 44.1 frames per millisecond: kRate / 20 is 2205 frames, or 50 ms.
constexpr int32_t kRate = 44100;

// A silent output renders in real time, so a sound takes as long here as it would through a speaker.
class AudioLibraryTest : public ::testing::Test {
 protected:
  // The environment variable must be set before Sw_Init, which is where the library reads it;
  // TheSilentOutputIsChosenByTheEnvironment checks the result.
  void SetUp() override {
    setenv("GORVANE_AUDIO", "silent", 1);
    // ASSERT in SetUp ends the test before its body runs, so no test body runs without an
    // initialised library and an open device.
    ASSERT_EQ(audio.Sw_Init(), kAudioOk);
    ASSERT_EQ(audio.Sw_OpenDevice(device, 0, 0, kRate, 0), kAudioOk);
    // Each natural end of a sound raises the count under the mutex and wakes WaitForStops; Sw_Stop
    // by the caller does not reach it, as LoopingSoundsPlayOnUntilStoppedAndStopRewinds checks.
    audio.SetStopNotifier([this] {
      std::lock_guard lock(mutex);
      ++stops;
      changed.notify_all();
    });
    // The output is interleaved stereo, so each frame adds two samples: a call with 512 frames
    // appends 1024. Audible and the loops that step by 2 rely on even indices being the left
    // channel.
    audio.SetRenderTap([this](const int16_t* samples, size_t frames) {
      std::lock_guard lock(mutex);
      rendered.insert(rendered.end(), samples, samples + frames * 2);
    });
  }

  // EXPECT rather than ASSERT, since the helper returns a value; a failed write is reported and
  // the path still comes back, so the load that follows fails visibly.
  std::string Tone(const std::string& name, const ToneRecipe& tone = {}) {
    const std::string path = folder / name;
    EXPECT_TRUE(WriteTone(path, tone)) << name;
    return path;
  }
  // A failed load leaves the handle at 0, which every later call refuses as a bad handle, so one
  // failure does not crash the rest of the test.
  int32_t LoadStatic(const std::string& path) {
    int32_t handle = 0;
    EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, path, 0), kAudioOk) << path;
    return handle;
  }
  // bufferMs is the length of each queued buffer; the tests rely on the stream refilling them as
  // it plays, so a sound longer than its buffers needs several refills.
  int32_t LoadStream(const std::string& path, int32_t bufferMs = 50) {
    int32_t handle = 0;
    EXPECT_EQ(audio.Sw_Stream_LoadFromFile(handle, path, 0, bufferMs), kAudioOk) << path;
    return handle;
  }
  // Any nonzero state counts as playing.
  bool IsPlaying(int32_t handle) {
    int32_t state = -1;
    EXPECT_EQ(audio.Sw_IsPlaying(handle, state), kAudioOk);
    return state != 0;
  }
  // Positions are in sample frames of the sound's own rate, not in milliseconds.
  int32_t Position(int32_t handle) {
    int32_t position = -1;
    EXPECT_EQ(audio.Sw_GetPos(handle, position), kAudioOk);
    return position;
  }
  int Stops() {
    std::lock_guard lock(mutex);
    return stops;
  }
  // Waits for the stop notifier to have been called `count` times in all.
  bool WaitForStops(int count, std::chrono::milliseconds limit = 3s) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return stops >= count; });
  }
  // Returns a copy, so callers can measure it without holding the lock while the tap keeps
  // appending.
  std::vector<int16_t> Rendered() {
    std::lock_guard lock(mutex);
    return rendered;
  }
  void ClearRendered() {
    std::lock_guard lock(mutex);
    rendered.clear();
  }
  // Plays a sound to its end and returns what the output rendered meanwhile.
  std::vector<int16_t> RenderToEnd(int32_t handle) {
    // Taking the count before Sw_Play makes the wait end on this sound's own stop, even when
    // earlier sounds in the test already stopped.
    const int before = Stops();
    ClearRendered();
    EXPECT_EQ(audio.Sw_Play(handle), kAudioOk);
    EXPECT_TRUE(WaitForStops(before + 1));
    std::this_thread::sleep_for(30ms);  // the tail still in the mixer
    return Rendered();
  }

  // Holds every tone and pack the test writes; said collects each line the library reports, which
  // FailedPackLoadsGiveTheirCodeAndSayOnceWhy compares exactly.
  TempFolder folder;
  std::vector<std::string> said;
  int32_t device = 0;
  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by mutex, as is rendered; the notifier and tap write them and the helpers read them.
  int stops = 0;
  std::vector<int16_t> rendered;
  // Last, so that it is gone, with its threads, before what they write into.
  OpenAlAudioLibrary audio{[this](const std::string& line) { said.push_back(line); }};
};

// The rendered frames from the first audible one to the last; the output dithers its silence.
std::vector<int16_t> Audible(const std::vector<int16_t>& stereo) {
  // 100 sits above the dither the output adds to silence, so only the tone counts as audible.
  const auto loud = [](int16_t sample) { return std::abs(sample) > 100; };
  const auto first = std::find_if(stereo.begin(), stereo.end(), loud);
  // base() of the reverse iterator points one past the last loud sample, giving a half-open range.
  const auto last = std::find_if(stereo.rbegin(), stereo.rend(), loud).base();
  // No loud sample at all makes first the end and last the beginning, so the result is empty.
  if (first >= last) return {};
  // Rounds down to an even index so the range starts on a left sample; with loud samples at
  // indices 5 to 8, begin is 4 and end is (9 + 1) / 2 * 2 = 10, three whole frames.
  const auto begin = stereo.begin() + (first - stereo.begin()) / 2 * 2;
  const auto end = stereo.begin() + ((last - stereo.begin()) + 1) / 2 * 2;
  return {begin, end};
}

TEST_F(AudioLibraryTest, TheSilentOutputIsChosenByTheEnvironment) {
  EXPECT_TRUE(audio.IsSilent());
}

TEST_F(AudioLibraryTest, AStaticSoundPlaysForItsLengthThenStopsAndTellsSo) {
  const int32_t handle = LoadStatic(Tone("short.wav", {.durationMs = 200}));
  const auto start = Clock::now();
  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  EXPECT_TRUE(IsPlaying(handle));
  ASSERT_TRUE(WaitForStops(1));
  // 160 ms rather than 200 leaves slack for timer jitter while still catching a sound that ended
  // early.
  EXPECT_GE(Clock::now() - start, 160ms);
  EXPECT_FALSE(IsPlaying(handle));
  // A sound that ends by itself rewinds, which is why the second play starts from its beginning.
  EXPECT_EQ(Position(handle), 0);

  // Played again, it starts again from its beginning.
  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  EXPECT_TRUE(IsPlaying(handle));
  ASSERT_TRUE(WaitForStops(2));
  EXPECT_FALSE(IsPlaying(handle));
}

TEST_F(AudioLibraryTest, AStreamLongerThanItsBuffersPlaysToItsEndAndAgain) {
  // 300 ms through three 50 ms buffers: the worker must refill the queue three times on the way.
  const int32_t handle =
      LoadStream(Tone("stream.ogg", {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .durationMs = 300}));
  // Fills the queue before play, so playback starts without waiting for the decoder.
  ASSERT_EQ(audio.Sw_PrebufferStream(handle), kAudioOk);
  const auto start = Clock::now();
  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  std::this_thread::sleep_for(150ms);
  EXPECT_TRUE(IsPlaying(handle));
  // After 150 ms the position must be past 2205 frames (50 ms), so the stream is really advancing.
  EXPECT_GT(Position(handle), kRate / 20);
  ASSERT_TRUE(WaitForStops(1));
  // 250 ms of the 300 ms sound, with slack; an early stop would mean a refill was missed.
  EXPECT_GE(Clock::now() - start, 250ms);
  EXPECT_FALSE(IsPlaying(handle));

  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  EXPECT_TRUE(IsPlaying(handle));
  // Under 4410 frames (100 ms) right after the replay, so the stream rewound rather than resuming
  // at its end.
  EXPECT_LT(Position(handle), kRate / 10);
  ASSERT_TRUE(WaitForStops(2));
}

TEST_F(AudioLibraryTest, LoopingSoundsPlayOnUntilStoppedAndStopRewinds) {
  const int32_t sounds[] = {
      LoadStatic(Tone("loop.wav", {.durationMs = 100})),
      LoadStream(Tone("loop.flac", {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .durationMs = 100}))};
  for (const int32_t handle : sounds) {
    ASSERT_EQ(audio.Sw_SetLoop(handle, 1), kAudioOk);
    int32_t loop = 0;
    EXPECT_EQ(audio.Sw_GetLoop(handle, loop), kAudioOk);
    EXPECT_EQ(loop, 1);
    ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  }
  // 350 ms is more than three lengths of the 100 ms sounds, so any that did not loop would have
  // ended by now.
  std::this_thread::sleep_for(350ms);
  for (const int32_t handle : sounds) {
    EXPECT_TRUE(IsPlaying(handle)) << handle;
    ASSERT_EQ(audio.Sw_Stop(handle), kAudioOk);
    EXPECT_FALSE(IsPlaying(handle));
    // Stop rewinds as well as halting, unlike Sw_Pause.
    EXPECT_EQ(Position(handle), 0);
  }
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Stops(), 0);  // stopped by the caller, not by themselves
}

TEST_F(AudioLibraryTest, AStreamNoLongerLoopingEndsAtItsEnd) {
  // Half-second buffers hold the 100 ms sound several times over while it loops.
  const int32_t handle = LoadStream(Tone("unloop.wav", {.durationMs = 100}), 500);
  ASSERT_EQ(audio.Sw_SetLoop(handle, 1), kAudioOk);
  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  // After 150 ms the sound has wrapped at least once and the 500 ms buffers already hold several
  // copies of it.
  std::this_thread::sleep_for(150ms);
  const auto start = Clock::now();
  // Clearing the loop flag mid-play must end the sound at the end of its current pass, even though
  // more passes are already queued.
  ASSERT_EQ(audio.Sw_SetLoop(handle, 0), kAudioOk);
  EXPECT_TRUE(IsPlaying(handle));
  ASSERT_TRUE(WaitForStops(1));
  EXPECT_LT(Clock::now() - start, 600ms);  // not the second and more it had queued
}

TEST_F(AudioLibraryTest, ALoopingStreamRendersWithoutAGap) {
  // A 60 ms sound in 200 ms buffers wraps about five times within the 300 ms measured below.
  const int32_t handle = LoadStream(Tone("gapless.wav", {.durationMs = 60}), 200);
  ASSERT_EQ(audio.Sw_SetLoop(handle, 1), kAudioOk);
  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  std::this_thread::sleep_for(100ms);
  // The first 100 ms are skipped, so start-up silence is not counted as a gap.
  ClearRendered();
  std::this_thread::sleep_for(300ms);
  const std::vector<int16_t> samples = Rendered();
  // At least 100 ms of stereo: 2 * 4410 = 8820 samples.
  ASSERT_GT(samples.size(), 2u * kRate / 10);
  // A 440 Hz tone never stays near zero for 5 ms; a gap at the wrap would.
  size_t quietRun = 0;
  size_t longestQuietRun = 0;
  // Stepping by 2 reads the left channel only.
  for (size_t i = 0; i < samples.size(); i += 2) {
    quietRun = std::abs(samples[i]) < 300 ? quietRun + 1 : 0;
    longestQuietRun = std::max(longestQuietRun, quietRun);
  }
  // kRate / 200 is 220 frames, i.e. 5 ms at 44.1 kHz.
  EXPECT_LT(longestQuietRun, static_cast<size_t>(kRate / 200));
}

TEST_F(AudioLibraryTest, PauseKeepsThePlaceAndPlayResumesFromIt) {
  const int32_t sounds[] = {
      LoadStatic(Tone("pause.wav", {.durationMs = 300})),
      LoadStream(Tone("pause.ogg", {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .durationMs = 300}))};
  for (const int32_t handle : sounds) {
    ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(audio.Sw_Pause(handle), kAudioOk);
    EXPECT_FALSE(IsPlaying(handle));
    const int32_t paused = Position(handle);
    // Pausing keeps the position: after 100 ms of play it is past 2205 frames rather than back at
    // 0.
    EXPECT_GT(paused, kRate / 20);
    std::this_thread::sleep_for(60ms);
    // The position stays frozen for the 60 ms the sound is paused.
    EXPECT_EQ(Position(handle), paused);
    ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
    EXPECT_TRUE(IsPlaying(handle));
    EXPECT_GE(Position(handle), paused);
  }
  // Both sounds were resumed, and this waits until at least one of them ends by itself.
  EXPECT_TRUE(WaitForStops(1));
}

TEST_F(AudioLibraryTest, SettingsReadBackAsSet) {
  const int32_t handle = LoadStatic(Tone("settings.wav", {.sampleRate = 22050}));
  int32_t value = 0;
  // Before any set, pitch reads back the file's own rate, 22050 here, so pitch is expressed as a
  // playback rate in Hz.
  ASSERT_EQ(audio.Sw_GetPitch(handle, value), kAudioOk);
  EXPECT_EQ(value, 22050);

  struct Setting {
    const char* name;
    std::function<int32_t(int32_t)> set;
    std::function<int32_t(int32_t&)> get;
    std::vector<int32_t> values;
  };
  // Each setting is set and read back value by value; pan 12000 lies beyond the ±10000 used
  // elsewhere and still reads back as set.
  const Setting settings[] = {
      {"volume",
       [&](int32_t v) { return audio.Sw_SetVolume(handle, v); },
       [&](int32_t& v) { return audio.Sw_GetVolume(handle, v); },
       {0, -600, -10000, -20000}},
      {"pan",
       [&](int32_t v) { return audio.Sw_SetPan(handle, v); },
       [&](int32_t& v) { return audio.Sw_GetPan(handle, v); },
       {-10000, -600, 0, 600, 10000, 12000}},
      {"pitch",
       [&](int32_t v) { return audio.Sw_SetPitch(handle, v); },
       [&](int32_t& v) { return audio.Sw_GetPitch(handle, v); },
       {44100, 11025, 1}},
      {"master volume",
       [&](int32_t v) { return audio.Sw_SetMasterVolume(v); },
       [&](int32_t& v) { return audio.Sw_GetMasterVolume(v); },
       {-2500, 0}},
      {"force encryption",
       [&](int32_t v) { return audio.Sw_SetForceEncryption(v); },
       [&](int32_t& v) { return audio.Sw_getForceEncryption(v); },
       {1, 0}},
  };
  for (const Setting& setting : settings) {
    for (const int32_t set : setting.values) {
      ASSERT_EQ(setting.set(set), kAudioOk) << setting.name << " " << set;
      // Seeding got with 12345 means a getter that writes nothing fails the comparison.
      int32_t got = 12345;
      ASSERT_EQ(setting.get(got), kAudioOk) << setting.name;
      EXPECT_EQ(got, set) << setting.name;
    }
  }
  // A pitch of 0 is refused and leaves the last accepted value, 1, in place.
  EXPECT_EQ(audio.Sw_SetPitch(handle, 0), kAudioInvalidArgument);
  EXPECT_EQ(audio.Sw_GetPitch(handle, value), kAudioOk);
  EXPECT_EQ(value, 1);
}

TEST_F(AudioLibraryTest, InfoLengthAndPositionAreInSampleFrames) {
  struct Case {
    const char* file;
    ToneRecipe tone;
    bool stream;
    int32_t bits;
  };
  // Float WAV reports 32 bits and Vorbis reports 16, so bits describe the decoded data, not the
  // bits stored in the file.
  const Case cases[] = {
      {"mono16.wav", {.durationMs = 100}, false, 16},
      {"float.wav", {.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT, .sampleRate = 11025}, true, 32},
      {"stereo24.flac",
       {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24, .channels = 2, .sampleRate = 22050},
       true,
       24},
      {"stereo8.wav",
       {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8, .channels = 2, .sampleRate = 8000},
       false,
       8},
      {"vorbis.ogg", {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .sampleRate = 48000}, true, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Tone(c.file, c.tone);
    const int32_t handle = c.stream ? LoadStream(path) : LoadStatic(path);
    int32_t bits = 0;
    int32_t channels = 0;
    int32_t rate = 0;
    int32_t length = 0;
    ASSERT_EQ(audio.Sw_GetInfo(handle, bits, channels, rate), kAudioOk);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(channels, c.tone.channels);
    EXPECT_EQ(rate, c.tone.sampleRate);
    ASSERT_EQ(audio.Sw_GetLength(handle, length), kAudioOk);
    // The length is rate times duration in frames: the mono case gives 44100 * 100 / 1000 = 4410.
    EXPECT_EQ(length, c.tone.sampleRate * c.tone.durationMs / 1000);

    EXPECT_EQ(audio.Sw_SetPos(handle, length / 2), kAudioOk);
    EXPECT_EQ(Position(handle), length / 2);
    // Valid positions run from 0 to length - 1, so length itself and -1 are both out of range.
    EXPECT_EQ(audio.Sw_SetPos(handle, length), kAudioInvalidArgument);
    EXPECT_EQ(audio.Sw_SetPos(handle, -1), kAudioInvalidArgument);
    // Played from the position set while it was stopped, it ends in about half its time.
    ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
    // Play starts from the position set while stopped rather than rewinding to 0.
    EXPECT_GE(Position(handle), length / 2);
    ASSERT_EQ(audio.Sw_Stop(handle), kAudioOk);
  }
}

TEST_F(AudioLibraryTest, MovingAPlayingStreamCarriesOnFromThere) {
  const int32_t handle = LoadStream(Tone("seek.wav", {.durationMs = 400}));
  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  // 13230 frames is 300 ms into the 400 ms stream, set while it is already playing.
  ASSERT_EQ(audio.Sw_SetPos(handle, kRate * 3 / 10), kAudioOk);
  EXPECT_TRUE(IsPlaying(handle));
  EXPECT_GE(Position(handle), kRate * 3 / 10);
  const auto start = Clock::now();
  ASSERT_TRUE(WaitForStops(1));
  EXPECT_LT(Clock::now() - start, 300ms);  // the last 100 ms, not the whole 400
}

TEST_F(AudioLibraryTest, HandlesCountUpAndAreNeverReused) {
  const std::string path = Tone("handles.wav", {.durationMs = 50});
  const int32_t first = LoadStatic(path);
  EXPECT_GT(first, 0);
  ASSERT_EQ(audio.Sw_CloseSound(first), kAudioOk);
  const int32_t second = LoadStream(path);
  // Numbers keep counting after a close: the closed handle's number is not reused.
  EXPECT_EQ(second, first + 1);
  int32_t clone = 0;
  // Only static sounds can be cloned, and a refused clone leaves the handle numbering unchanged
  // for the load that follows.
  EXPECT_EQ(audio.Sw_CloneStaticSound(second, clone), kAudioNotStatic);
  const int32_t third = LoadStatic(path);
  ASSERT_EQ(audio.Sw_CloneStaticSound(third, clone), kAudioOk);
  // A clone takes the next handle number like any load.
  EXPECT_EQ(clone, third + 1);
  EXPECT_EQ(audio.Sw_CloseSound(first), kAudioBadHandle);

  // Freeing the library releases every sound; numbering goes on after it starts again.
  ASSERT_EQ(audio.Sw_CloseDevice(device), kAudioOk);
  ASSERT_EQ(audio.Sw_Free(), kAudioOk);
  // After Sw_Free every call is refused as not initialised, before any handle is looked up.
  EXPECT_EQ(audio.Sw_Play(third), kAudioNotInitialised);
  ASSERT_EQ(audio.Sw_Init(), kAudioOk);
  ASSERT_EQ(audio.Sw_OpenDevice(device, 0, 0, kRate, 0), kAudioOk);
  EXPECT_EQ(audio.Sw_Play(third), kAudioBadHandle);
  // Numbering carries on past the clone instead of starting again from the first handle.
  EXPECT_EQ(LoadStatic(path), clone + 1);
}

TEST_F(AudioLibraryTest, AClonePlaysOnItsOwnAndOutlivesItsOriginal) {
  const int32_t original = LoadStatic(Tone("clone.wav", {.durationMs = 150}));
  ASSERT_EQ(audio.Sw_SetVolume(original, -300), kAudioOk);
  int32_t clone = 0;
  ASSERT_EQ(audio.Sw_CloneStaticSound(original, clone), kAudioOk);
  int32_t volume = 0;
  ASSERT_EQ(audio.Sw_GetVolume(clone, volume), kAudioOk);
  // The clone copies the original's settings at the time of cloning.
  EXPECT_EQ(volume, -300);
  ASSERT_EQ(audio.Sw_Play(original), kAudioOk);
  EXPECT_FALSE(IsPlaying(clone));
  // Closing the original while it plays does not affect the clone, which still renders at a level
  // above 0.05.
  ASSERT_EQ(audio.Sw_CloseSound(original), kAudioOk);
  const std::vector<int16_t> samples = RenderToEnd(clone);
  EXPECT_GT(ChannelLevel(samples, 0), 0.05);
}

TEST_F(AudioLibraryTest, UnknownHandlesAreRefusedAndChangeNothing) {
  int32_t value = 0;
  const std::function<int32_t(int32_t)> calls[] = {
      [&](int32_t h) { return audio.Sw_Play(h); },
      [&](int32_t h) { return audio.Sw_Stop(h); },
      [&](int32_t h) { return audio.Sw_Pause(h); },
      [&](int32_t h) { return audio.Sw_CloseSound(h); },
      [&](int32_t h) { return audio.Sw_PrebufferStream(h); },
      [&](int32_t h) { return audio.Sw_SetLoop(h, 1); },
      [&](int32_t h) { return audio.Sw_GetLoop(h, value); },
      [&](int32_t h) { return audio.Sw_IsPlaying(h, value); },
      [&](int32_t h) { return audio.Sw_SetVolume(h, -100); },
      [&](int32_t h) { return audio.Sw_GetPan(h, value); },
      [&](int32_t h) { return audio.Sw_SetPitch(h, 100); },
      [&](int32_t h) { return audio.Sw_SetPos(h, 0); },
      [&](int32_t h) { return audio.Sw_GetLength(h, value); },
      [&](int32_t h) { return audio.Sw_GetInfo(h, value, value, value); },
      [&](int32_t h) { return audio.Sw_CloneStaticSound(h, value); },
  };
  const int32_t loaded = LoadStatic(Tone("known.wav", {.durationMs = 50}));
  // Zero, a negative number and the number after the only loaded sound are each refused by every
  // call.
  for (const int32_t handle : {0, -1, loaded + 1}) {
    for (const auto& call : calls) EXPECT_EQ(call(handle), kAudioBadHandle) << handle;
  }
  // None of the refused calls touched the sound that is loaded.
  EXPECT_FALSE(IsPlaying(loaded));
}

TEST_F(AudioLibraryTest, LoadFailuresSayWhy) {
  // 300 identical bytes, with no header any decoder would accept.
  WriteBytes(folder / "garbage.ogg", std::vector<uint8_t>(300, 7));
  const std::string fourChannels = Tone("quad.wav", {.channels = 4});
  int32_t handle = 0;
  EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, folder / "missing.ogg", 0), kAudioFileNotFound);
  // A directory, not a file, is reported as not found.
  EXPECT_EQ(audio.Sw_Stream_LoadFromFile(handle, folder.Path(), 0, 500), kAudioFileNotFound);
  EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, folder / "garbage.ogg", 0), kAudioUnsupportedFormat);
  EXPECT_EQ(audio.Sw_Stream_LoadFromFile(handle, folder / "garbage.ogg", 0, 500), kAudioUnsupportedFormat);
  // Four channels are refused at load, not later during playback.
  EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, fourChannels, 0), kAudioUnsupportedFormat);
  // Failed loads never write a handle.
  EXPECT_EQ(handle, 0);
}

// The size of an Ogg file's leading pages whose granule position is 0: a Vorbis stream's headers.
size_t OggHeaderPagesSize(const std::vector<uint8_t>& bytes) {
  // Offsets within an Ogg page header: granule position at 6 (8 bytes), segment count at 26,
  // segment table from 27.
  constexpr size_t kGranuleAt = 6, kSegmentCountAt = 26, kSegmentTableAt = 27;
  size_t at = 0;
  // Stops at the first page with a nonzero granule, or when fewer than 27 bytes remain for another
  // header.
  while (at + kSegmentTableAt <= bytes.size() &&
         std::all_of(bytes.begin() + at + kGranuleAt, bytes.begin() + at + kGranuleAt + 8,
                     [](uint8_t b) { return b == 0; })) {
    const size_t segments = bytes[at + kSegmentCountAt];
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + kSegmentTableAt + i];
    // A page is its 27-byte header, its segment table and its body: one segment of 30 bytes makes
    // 27 + 1 + 30 = 58.
    at += kSegmentTableAt + segments + body;
  }
  return at;
}

TEST_F(AudioLibraryTest, AVorbisFileIsJudgedByItsFirstPageAndItsDecoderLater) {
  constexpr int kVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  int32_t handle = 0;
  // A four-channel Vorbis file is refused already at load, like the four-channel WAV.
  EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, Tone("quad.ogg", {.format = kVorbis, .channels = 4}), 0),
            kAudioUnsupportedFormat);
  EXPECT_EQ(handle, 0);

  // Headers that read and no sound after them: the load is accepted from the first page, and the
  // handle is dropped once the decode finds nothing, as if the load had failed.
  std::vector<uint8_t> bytes = ReadBytes(Tone("whole.ogg", {.format = kVorbis}));
  // Keeps only the header pages, so nothing after them holds sound.
  bytes.resize(OggHeaderPagesSize(bytes));
  WriteBytes(folder / "broken.ogg", bytes);
  ASSERT_EQ(audio.Sw_Sound_LoadFromFile(handle, folder / "broken.ogg", 0), kAudioOk);
  EXPECT_GT(handle, 0);
  // The handle was given out and then dropped, so it now answers like one that never existed.
  EXPECT_EQ(audio.Sw_Play(handle), kAudioBadHandle);
  EXPECT_EQ(audio.Sw_CloseSound(handle), kAudioBadHandle);
}

TEST_F(AudioLibraryTest, ASoundAskedForBeforeTheLoaderReachesItIsReadyAtOnce) {
  constexpr int kSounds = 40;
  const std::string path = Tone("one.ogg", {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .durationMs = 400});
  std::vector<int32_t> handles;
  // Forty loads of the same 400 ms file; the later ones are still waiting for the loader when the
  // checks below run.
  for (int i = 0; i < kSounds; ++i) handles.push_back(LoadStatic(path));
  const int32_t last = handles.back();
  // The second-to-last is closed before the loader reaches it.
  const int32_t closed = handles[kSounds - 2];

  // Still waiting or not, a sound answers as a loaded one does.
  EXPECT_FALSE(IsPlaying(last));
  EXPECT_EQ(audio.Sw_Stop(last), kAudioOk);
  EXPECT_EQ(audio.Sw_CloseSound(closed), kAudioOk);
  int32_t length = 0;
  ASSERT_EQ(audio.Sw_GetLength(last, length), kAudioOk);
  // The length is known at once: 44100 * 400 / 1000 = 17640 frames.
  EXPECT_EQ(length, kRate * 400 / 1000);
  const auto start = Clock::now();
  ASSERT_EQ(audio.Sw_Play(last), kAudioOk);
  EXPECT_TRUE(IsPlaying(last));
  ASSERT_TRUE(WaitForStops(1));
  EXPECT_GE(Clock::now() - start, 350ms);

  // Lets the loader finish its queue before the remaining handles are checked.
  audio.WaitUntilLoaded();
  // Closing before the loader reached it keeps the handle closed after the loader's turn.
  EXPECT_EQ(audio.Sw_Play(closed), kAudioBadHandle);
  // Runs to kSounds - 2 and so skips the closed handle (index 38) and the last one (index 39).
  for (int i = 0; i < kSounds - 2; ++i) {
    ASSERT_EQ(audio.Sw_GetLength(handles[i], length), kAudioOk) << i;
    EXPECT_EQ(length, kRate * 400 / 1000);
  }
}

// The total frame count a FLAC file's STREAMINFO block declares: the low 36 bits of the big-endian
// word at byte 18. Nothing checks it against the frames that follow.
void SetFlacFrames(std::vector<uint8_t>& flac, uint64_t frames) {
  uint64_t word = 0;
  // Reads the 8 bytes from offset 18 as one big-endian word.
  for (int i = 0; i < 8; ++i) word = word << 8 | flac[18 + i];
  // Keeps the high 28 bits (sample rate, channels and bits per sample in STREAMINFO) and replaces
  // the low 36 with frames; callers pass counts below 2^36.
  word = (word & ~((uint64_t{1} << 36) - 1)) | frames;
  // Writes the word back big-endian, low byte last.
  for (int i = 7; i >= 0; --i, word >>= 8) flac[18 + i] = static_cast<uint8_t>(word);
}

// Files made to lie: what their header declares is checked against sane limits and against the bytes
// that are there, so that none of them costs more than its own size, and each fails alone. (Under
// AddressSanitizer the tests run with a cap on any one allocation, which keeps this honest.)
TEST_F(AudioLibraryTest, CraftedHeadersFailTheirLoadAndCostNothing) {
  const std::vector<uint8_t> flac =
      ReadBytes(Tone("tone.flac", {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16}));
  std::vector<uint8_t> huge = flac;
  SetFlacFrames(huge, 2147418112);
  WriteBytes(folder / "huge.flac", huge);
  std::vector<uint8_t> fast = ReadBytes(Tone("fast.wav"));
  // Bytes 24 to 27 hold the little-endian sample rate of a WAV's format chunk.
  fast[24] = 0x00, fast[25] = 0x94, fast[26] = 0x35, fast[27] = 0x77;  // 2,000,000,000 Hz
  WriteBytes(folder / "fast.wav", fast);
  std::vector<uint8_t> slow = ReadBytes(Tone("slow.wav"));
  slow[24] = 1, slow[25] = slow[26] = slow[27] = 0;  // 1 Hz
  WriteBytes(folder / "slow.wav", slow);
  const std::vector<uint8_t> wav = ReadBytes(Tone("whole.wav"));
  // Only the first 30 bytes of the WAV, cut off inside its header.
  WriteBytes(folder / "header.wav", {wav.begin(), wav.begin() + 30});

  // Each crafted file is tried as a static sound and as a stream, and both loads must fail without
  // handing out a handle.
  for (const char* name : {"huge.flac", "fast.wav", "slow.wav", "header.wav"}) {
    int32_t handle = 0;
    EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, folder / name, 0), kAudioUnsupportedFormat) << name;
    EXPECT_EQ(audio.Sw_Stream_LoadFromFile(handle, folder / name, 0, 1000), kAudioUnsupportedFormat) << name;
    EXPECT_EQ(handle, 0) << name;
  }

  // Within what the bytes could hold, but too long to keep whole: refused whole, still streamed.
  std::vector<uint8_t> tooLong = flac;
  // 40 million frames is within what the file could hold yet too long to keep in memory, so the
  // whole-sound load is refused while the stream is accepted.
  SetFlacFrames(tooLong, 40'000'000);
  WriteBytes(folder / "toolong.flac", tooLong);
  int32_t handle = 0;
  EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, folder / "toolong.flac", 0), kAudioUnsupportedFormat);
  EXPECT_EQ(audio.Sw_Stream_LoadFromFile(handle, folder / "toolong.flac", 0, 1000), kAudioOk);

  // A length that could be true loads only the frames that are there.
  std::vector<uint8_t> lying = flac;
  // 20 million frames is accepted as a length, but the load stops at the frames present: 44100 / 5
  // = 8820, the 200 ms the tone really holds.
  SetFlacFrames(lying, 20'000'000);
  WriteBytes(folder / "lying.flac", lying);
  int32_t length = 0;
  ASSERT_EQ(audio.Sw_GetLength(LoadStatic(folder / "lying.flac"), length), kAudioOk);
  EXPECT_EQ(length, 44100 / 5);

  // The loads around them go on as before.
  EXPECT_FALSE(RenderToEnd(LoadStatic(folder / "whole.wav")).empty());
}

// A file cut short declares more than it holds: only what is there is loaded.
TEST_F(AudioLibraryTest, ATruncatedFileLoadsOnlyTheFramesItHolds) {
  const std::vector<uint8_t> wav = ReadBytes(Tone("whole.wav", {.durationMs = 200}));
  // A 44-byte header plus 4410 mono 16-bit frames of 2 bytes each, 100 ms of the 200 ms tone.
  WriteBytes(folder / "cut.wav", {wav.begin(), wav.begin() + 44 + 2 * 4410});  // 100 ms of 200
  int32_t length = 0;
  ASSERT_EQ(audio.Sw_GetLength(LoadStatic(folder / "cut.wav"), length), kAudioOk);
  EXPECT_EQ(length, 4410);
  ASSERT_EQ(audio.Sw_GetLength(LoadStream(folder / "cut.wav"), length), kAudioOk);
  // A stream reports the same 4410 frames as the static load.
  EXPECT_EQ(length, 4410);
}

TEST_F(AudioLibraryTest, WindowsPathsWithBackslashesAreFound) {
  std::filesystem::create_directories(folder / "speech/alphabet");
  // Written with forward slashes; the load below finds it through a path made of backslashes.
  Tone("speech/alphabet/a.ogg", {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .durationMs = 50});
  int32_t handle = 0;
  EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, folder.Path() + "\\speech\\alphabet\\a.ogg", 0), kAudioOk);
}

TEST_F(AudioLibraryTest, CallsBeforeInitOrWithoutADeviceAreRefused) {
  // A library built without a logger, initialised separately from the fixture's.
  OpenAlAudioLibrary fresh;
  int32_t value = 0;
  EXPECT_EQ(fresh.Sw_Play(1), kAudioNotInitialised);
  EXPECT_EQ(fresh.Sw_SetDecryptionKey(kKey), kAudioNotInitialised);
  EXPECT_EQ(fresh.Sw_GetDeviceCount(value), kAudioNotInitialised);
  ASSERT_EQ(fresh.Sw_Init(), kAudioOk);
  EXPECT_EQ(fresh.Sw_Sound_LoadFromFile(value, Tone("early.wav"), 0), kAudioNoDevice);
  // A negative device index and a rate of 0 are both refused.
  EXPECT_EQ(fresh.Sw_OpenDevice(value, -1, 0, kRate, 0), kAudioInvalidArgument);
  EXPECT_EQ(fresh.Sw_OpenDevice(value, 0, 0, 0, 0), kAudioInvalidArgument);
  ASSERT_EQ(fresh.Sw_OpenDevice(value, 0, 0, kRate, 0), kAudioOk);
  int32_t again = 0;
  // Only one device may be open at a time.
  EXPECT_EQ(fresh.Sw_OpenDevice(again, 0, 0, kRate, 0), kAudioDeviceOpen);
  // Closing an id other than the one handed out is refused.
  EXPECT_EQ(fresh.Sw_CloseDevice(value + 1), kAudioInvalidArgument);
  EXPECT_EQ(fresh.Sw_CloseDevice(value), kAudioOk);
}

TEST_F(AudioLibraryTest, DeviceNamesEndWithinTheBuffer) {
  int32_t count = -1;
  ASSERT_EQ(audio.Sw_GetDeviceCount(count), kAudioOk);
  // Filled with 'x' and no terminator, so strlen below only ends within the array if the call
  // writes one.
  char name[4] = {'x', 'x', 'x', 'x'};
  // An index equal to the count is one past the last device.
  EXPECT_EQ(audio.Sw_GetDeviceName(count, name, sizeof name), kAudioInvalidArgument);
  if (count == 0) GTEST_SKIP() << "this machine lists no playback device";
  ASSERT_EQ(audio.Sw_GetDeviceName(0, name, sizeof name), kAudioOk);
  // The name is cut to fit the buffer: at most 3 characters and the terminator.
  EXPECT_LE(std::strlen(name), 3u);
}

class PackedSoundTest : public AudioLibraryTest {
 protected:
  void SetUp() override {
    AudioLibraryTest::SetUp();
    std::vector<PackFile> files;
    for (const char* name : {"miss.wav", "level1.ogg"}) {
      // The format is chosen from the extension, so the pack holds one 150 ms WAV and one 150 ms
      // Vorbis entry.
      const int format = std::string(name).ends_with(".ogg") ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                                                             : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
      files.push_back({name, ReadBytes(Tone(name, {.format = format, .durationMs = 150}))});
    }
    // A 600 ms entry, much longer than the 50 ms stream buffers used with it.
    files.push_back({"long.ogg", ReadBytes(Tone("long.ogg", {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                                                             .durationMs = 600}))});
    std::string error;
    pack = BuildSoundPack(kKey, files, false, error);
    ASSERT_EQ(error, "");
    WriteBytes(folder / "awsp10.gvn", pack);
    // The key must be set before any pack load; the wrong-key test later replaces it.
    ASSERT_EQ(audio.Sw_SetDecryptionKey(kKey), kAudioOk);
  }
  // Built with a backslash, so pack paths also go through the backslash handling.
  std::string PackPath() const { return folder.Path() + "\\awsp10.gvn"; }

  std::vector<uint8_t> pack;
};

// 600 ms through 50 ms buffers: while it waits the stream keeps one buffer and no decoder, which it
// opens again where it left off once it plays, after its end, and after a move.
TEST_F(PackedSoundTest, ALongStreamPlaysWholeEachTimeAfterLettingItsDecoderGo) {
  int32_t stream = 0;
  ASSERT_EQ(audio.Sw_Stream_LoadFromPack(stream, PackPath(), "long.ogg", 0, 50), kAudioOk);
  ASSERT_EQ(audio.Sw_PrebufferStream(stream), kAudioOk);
  const auto frames = [](const std::vector<int16_t>& stereo) {
    // Two samples per stereo frame.
    return static_cast<double>(stereo.size() / 2);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::vector<int16_t> samples = Audible(RenderToEnd(stream));
    // 0.6 s is 26460 frames, allowed ±882 (20 ms).
    EXPECT_NEAR(frames(samples), kRate * 0.6, kRate * 0.02);
    EXPECT_NEAR(ChannelLevel(samples, 0), 0.5 / std::sqrt(2.0), 0.03);
  }
  // A move to 17640 frames (400 ms) leaves the last 200 ms, about 8820 frames.
  ASSERT_EQ(audio.Sw_SetPos(stream, kRate * 400 / 1000), kAudioOk);
  EXPECT_NEAR(frames(Audible(RenderToEnd(stream))), kRate * 0.2, kRate * 0.02);
}

TEST_F(PackedSoundTest, EntriesLoadAsStaticSoundsAndStreamsAndPlay) {
  int32_t miss = 0;
  int32_t music = 0;
  ASSERT_EQ(audio.Sw_Sound_LoadFromPack(miss, PackPath(), "miss.wav", 0), kAudioOk);
  ASSERT_EQ(audio.Sw_Stream_LoadFromPack(music, PackPath(), "level1.ogg", 0, 500), kAudioOk);
  ASSERT_EQ(audio.Sw_PrebufferStream(music), kAudioOk);
  ASSERT_EQ(audio.Sw_Play(miss), kAudioOk);
  ASSERT_EQ(audio.Sw_Play(music), kAudioOk);
  // Both the static sound and the stream must end by themselves.
  EXPECT_TRUE(WaitForStops(2));
  EXPECT_FALSE(IsPlaying(miss));
  EXPECT_FALSE(IsPlaying(music));
  // A successful load reports nothing.
  EXPECT_TRUE(said.empty());
}

TEST_F(PackedSoundTest, ForcedEncryptionRefusesPlainFilesButNotThePack) {
  ASSERT_EQ(audio.Sw_SetForceEncryption(1), kAudioOk);
  int32_t handle = 0;
  // miss.wav was also written as a plain file into the folder during SetUp, so forced encryption
  // refuses it both as a sound and as a stream.
  EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, folder / "miss.wav", 0), kAudioEncryptionForced);
  EXPECT_EQ(audio.Sw_Stream_LoadFromFile(handle, folder / "miss.wav", 0, 500), kAudioEncryptionForced);
  EXPECT_EQ(audio.Sw_Sound_LoadFromPack(handle, PackPath(), "miss.wav", 0), kAudioOk);
}

TEST_F(PackedSoundTest, FailedPackLoadsGiveTheirCodeAndSayOnceWhy) {
  int32_t handle = 0;
  EXPECT_EQ(audio.Sw_Sound_LoadFromPack(handle, PackPath(), "hit.ogg", 0), kAudioNotInPack);

  std::vector<uint8_t> damaged = pack;
  // Flips one bit of the pack's last byte.
  damaged.back() ^= 0x01;  // inside the last entry, miss.wav
  WriteBytes(folder / "damaged.gvn", damaged);
  EXPECT_EQ(audio.Sw_Sound_LoadFromPack(handle, folder / "damaged.gvn", "miss.wav", 0), kAudioPackDamaged);
  // The damage is confined to its entry: another entry still streams from the same file.
  EXPECT_EQ(audio.Sw_Stream_LoadFromPack(handle, folder / "damaged.gvn", "level1.ogg", 0, 500), kAudioOk);

  // The first 60 bytes only, too short to read as a pack.
  WriteBytes(folder / "short.gvn", {pack.begin(), pack.begin() + 60});
  EXPECT_EQ(audio.Sw_Sound_LoadFromPack(handle, folder / "short.gvn", "miss.wav", 0), kAudioPackDamaged);

  // Two identical failures, yet said holds a single line for none.gvn.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(audio.Sw_Sound_LoadFromPack(handle, folder / "none.gvn", "miss.wav", 0), kAudioFileNotFound);
  }
  ASSERT_EQ(audio.Sw_SetDecryptionKey("tinker"), kAudioOk);
  // Both loads fail with the wrong key, and only one line is reported for them.
  EXPECT_EQ(audio.Sw_Stream_LoadFromPack(handle, PackPath(), "level1.ogg", 0, 500), kAudioWrongKey);
  EXPECT_EQ(audio.Sw_Sound_LoadFromPack(handle, PackPath(), "miss.wav", 0), kAudioWrongKey);

  // Messages show the path with a forward slash, though PackPath is built with a backslash.
  const std::string prefix = "gorvane: cannot read sound pack " + folder.Path() + "/";
  const std::vector<std::string> expected = {
      "gorvane: cannot use sound " + folder.Path() + "/damaged.gvn: miss.wav: the entry is damaged",
      prefix + "short.gvn: not a Gorvane sound pack",
      prefix + "none.gvn: No such file or directory",
      prefix + "awsp10.gvn: the key does not open it",
  };
  // The missing entry reports nothing, and each failure below it is reported exactly once and in
  // this order.
  EXPECT_EQ(said, expected);
}

// What reaches the speakers, measured on the silent output's render.
class RenderedSoundTest : public AudioLibraryTest {};

TEST_F(RenderedSoundTest, VolumeAndPanSetTheLevelOfEachChannelInDecibels) {
  const int32_t mono = LoadStatic(Tone("mono.wav", {.durationMs = 100}));
  const int32_t stereo = LoadStatic(Tone("stereo.wav", {.channels = 2, .durationMs = 100}));
  // -602 halves the amplitude, so volume and pan are in hundredths of a decibel.
  const double full = 0.5 / std::sqrt(2.0);  // the tone's own level
  const double half = full / 2;              // 6 dB down
  struct Case {
    int32_t handle;
    int32_t volume;
    int32_t pan;
    double left;
    double right;
  };
  // Pan lowers the opposite channel: -600 halves the right channel, +10000 silences the left, and
  // a volume of -10000 silences both.
  const Case cases[] = {
      {mono, 0, 0, full, full},     {mono, 0, -600, full, half},     {mono, 0, 10000, 0, full},
      {mono, -602, 0, half, half},  {mono, -10000, 0, 0, 0},         {stereo, 0, 0, full, full},
      {stereo, 0, 600, half, full}, {stereo, -602, -10000, half, 0}, {stereo, -10000, 600, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.handle == mono ? "mono" : "stereo") << " volume " << c.volume
                                    << " pan " << c.pan);
    // Both settings are set in each case, since the same two handles carry them from one case to
    // the next.
    ASSERT_EQ(audio.Sw_SetVolume(c.handle, c.volume), kAudioOk);
    ASSERT_EQ(audio.Sw_SetPan(c.handle, c.pan), kAudioOk);
    const std::vector<int16_t> samples = Audible(RenderToEnd(c.handle));
    // The tolerance is 10% of the tone's own level.
    EXPECT_NEAR(ChannelLevel(samples, 0), c.left, 0.1 * full);
    EXPECT_NEAR(ChannelLevel(samples, 1), c.right, 0.1 * full);
  }
}

TEST_F(RenderedSoundTest, EveryFormatPlaysAtItsOwnLevel) {
  const int formats[] = {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                         SF_FORMAT_WAV | SF_FORMAT_PCM_U8, SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
                         SF_FORMAT_OGG | SF_FORMAT_VORBIS};
  for (const int format : formats) {
    SCOPED_TRACE(testing::Message() << "format " << std::hex << format);
    // The file has no extension, so its format has to be found from its content.
    const std::string path = Tone("format" + std::to_string(format), {.format = format, .durationMs = 100});
    for (const int32_t handle : {LoadStatic(path), LoadStream(path)}) {
      const std::vector<int16_t> samples = Audible(RenderToEnd(handle));
      EXPECT_NEAR(ChannelLevel(samples, 0), 0.5 / std::sqrt(2.0), 0.03);
    }
  }
}

// A key pressed twice in quick succession (a typed letter, a note, a click) must be heard twice.
TEST_F(RenderedSoundTest, ASoundPlayedAgainWhileItSoundsStartsAgainFromItsBeginning) {
  const std::string wav = Tone("again.wav", {.durationMs = 300});
  const std::string ogg = Tone("again.ogg", {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .durationMs = 300});
  for (const int32_t handle : {LoadStatic(wav), LoadStream(ogg)}) {
    SCOPED_TRACE(handle);
    const int before = Stops();
    ClearRendered();
    ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
    std::this_thread::sleep_for(150ms);
    // The second play comes 150 ms in, while the first is still sounding.
    ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
    // The sound restarted: its position is under 4410 frames (100 ms).
    EXPECT_LT(Position(handle), kRate / 10);
    ASSERT_TRUE(WaitForStops(before + 1));
    std::this_thread::sleep_for(30ms);
    // From the first start to the end of the second: at least 150 ms and then the whole 300 ms again.
    const std::vector<int16_t> samples = Audible(Rendered());
    // 150 ms plus 300 ms makes 450 ms; 43/100 of a second (18963 frames) leaves slack.
    EXPECT_GT(samples.size() / 2, static_cast<size_t>(kRate * 43 / 100));
    EXPECT_EQ(Stops(), before + 1) << "the first play did not end by itself";
  }
}

TEST_F(RenderedSoundTest, ALoopingSoundPlayedAgainCarriesOn) {
  const int32_t handle = LoadStatic(Tone("carry.wav", {.durationMs = 400}));
  ASSERT_EQ(audio.Sw_SetLoop(handle, 1), kAudioOk);
  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  std::this_thread::sleep_for(200ms);
  const int32_t before = Position(handle);
  ASSERT_EQ(audio.Sw_Play(handle), kAudioOk);
  // A looping sound played again keeps its place instead of rewinding.
  EXPECT_GE(Position(handle), before);
  ASSERT_EQ(audio.Sw_Stop(handle), kAudioOk);
}

TEST_F(RenderedSoundTest, AnIdleOutputStopsRenderingUntilTheNextSound) {
  const int32_t handle = LoadStatic(Tone("idle.wav", {.durationMs = 50}));
  RenderToEnd(handle);
  std::this_thread::sleep_for(900ms);  // past the half second an ended sound leaves the output running
  const size_t idle = Rendered().size();
  std::this_thread::sleep_for(100ms);
  // No samples are added in the 100 ms once the output has gone idle.
  EXPECT_EQ(Rendered().size(), idle);

  const std::vector<int16_t> samples = Audible(RenderToEnd(handle));
  // The next play starts the output again at the tone's level.
  EXPECT_GT(ChannelLevel(samples, 0), 0.3);
}

// While only loops play the silent output renders in long blocks; a sound that can end is rendered
// from the moment it is played, in short periods, so that a wait on it ends on time.
TEST_F(RenderedSoundTest, ASoundThatCanEndIsRenderedAtOnceWhileALoopPlays) {
  const int32_t bed =
      LoadStream(Tone("bed.ogg", {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .durationMs = 1000}));
  const int32_t blip = LoadStatic(Tone("blip.wav", {.frequency = 1000, .durationMs = 100}));
  // -2000 is 20 dB down, a tenth of the amplitude.
  ASSERT_EQ(audio.Sw_SetVolume(bed, -2000), kAudioOk);  // a tenth: the blip stands out
  ASSERT_EQ(audio.Sw_SetLoop(bed, 1), kAudioOk);
  ASSERT_EQ(audio.Sw_Play(bed), kAudioOk);
  std::this_thread::sleep_for(700ms);
  // 44100 / 4 * 2 = 22050 samples, a 250 ms stereo block.
  const size_t longBlock = static_cast<size_t>(kRate) / 4 * 2;
  // After 700 ms at least one long block has arrived.
  ASSERT_GE(Rendered().size(), longBlock);

  for (int round = 0; round < 3; ++round) {
    const auto start = Clock::now();
    ASSERT_EQ(audio.Sw_Play(blip), kAudioOk);
    ASSERT_TRUE(WaitForStops(round + 1));
    // Up to a long block (250 ms) late if the output waited for the next one; on time it takes about
    // the blip's 100 ms and a period or two.
    EXPECT_LT(Clock::now() - start, 300ms) << round;
    // Waits 200, 270 and 340 ms between rounds, so each blip starts at a different point in the
    // loop's rendering.
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + 70 * round));
  }
  EXPECT_EQ(audio.Sw_Stop(bed), kAudioOk);
}

TEST_F(RenderedSoundTest, ABeepIsASquareWaveForItsDuration) {
  const auto start = Clock::now();
  ClearRendered();
  // Beep blocks for the length of the sound, which the check just below relies on.
  audio.Beep(1000, 100);
  EXPECT_GE(Clock::now() - start, 100ms);
  std::this_thread::sleep_for(30ms);
  const std::vector<int16_t> samples = Rendered();
  size_t loud = 0;
  size_t crossings = 0;
  int side = 0;  // the sign of the last loud sample: quiet samples are dither, not the wave
  for (size_t i = 0; i < samples.size(); i += 2) {
    // Left channel only; samples under 2000 are dither and are not counted.
    if (std::abs(samples[i]) < 2000) continue;
    ++loud;
    const int now = samples[i] > 0 ? 1 : -1;
    crossings += side != 0 && now != side ? 1 : 0;
    side = now;
  }
  // About 100 ms of sound, with two sign changes per period of 1 ms.
  EXPECT_GT(loud, static_cast<size_t>(kRate / 20));
  // 1000 Hz for 100 ms is 100 periods, giving 200 sign changes, allowed ±40.
  EXPECT_NEAR(static_cast<double>(crossings), 200.0, 40.0);
}

}  // namespace
}  // namespace gv::test
