/*
 * Tests WaveRecorder, which writes 16-bit stereo PCM WAV files: the bytes of the header, the
 * silence that Skip fills in, the header being kept current while recording goes on, and failures
 * at creation or mid-recording that leave what was already written in place. The second half
 * drives OpenAlAudioLibrary with GORVANE_RECORD set and compares the recorded file against the
 * wall clock. Those checks give each expected frame position a window, measured from just before
 * and from just after the output opened. Files are read back both as raw bytes and through
 * libsndfile.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/AudioStatus.h"
#include "platform/linux/OpenAlAudioLibrary.h"
#include "platform/linux/WaveRecorder.h"
#include "support/SoundFixtures.h"

namespace gv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
  // The top byte is widened to uint32_t before the shift, because the int it would otherwise be
  // promoted to cannot hold a value of 128 or more shifted left by 24.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Interleaved stereo: count frames give 2 × count samples, left then right.
std::vector<int16_t> Frames(size_t count, int16_t left, int16_t right) {
  std::vector<int16_t> samples;
  for (size_t i = 0; i < count; ++i) samples.insert(samples.end(), {left, right});
  return samples;
}

// The samples of a WAV file as libsndfile reads them, with its frame count and rate.
struct Recording {
  // Stays -1 when libsndfile cannot open the file, so a failed read can never look like an empty
  // recording.
  int64_t frames = -1;
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};

Recording Read(const std::string& path) {
  Recording recording;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return recording;
  // The buffer is sized frames × channels because sf_readf_short counts in frames, not samples.
  recording = {info.frames, info.samplerate, info.channels,
               std::vector<int16_t>(static_cast<size_t>(info.frames * info.channels))};
  sf_readf_short(file, recording.samples.data(), info.frames);
  sf_close(file);
  return recording;
}

TEST(WaveRecorderTest, TheFileHoldsWhatWasWrittenWithTheSilenceBetweenAndAfter) {
  TempFolder folder;
  const std::string path = folder / "take.wav";
  std::string error;
  {
    auto recorder = WaveRecorder::Create(path, 8000, error);
    ASSERT_NE(recorder, nullptr) << error;
    recorder->Write(Frames(100, 1000, -1000).data(), 100);
    // Skip adds frames of silence without being given samples; here 100 + 50 + 10 + 30 makes 190
    // frames.
    recorder->Skip(50);
    recorder->Write(Frames(10, 7, 7).data(), 10);
    recorder->Skip(30);
    EXPECT_EQ(recorder->Frames(), 190u);
    EXPECT_EQ(recorder->Failure(), "");
  }
  const std::vector<uint8_t> bytes = ReadBytes(path);
  // 44 header bytes plus 190 frames × 4 bytes per frame (two channels × 2 bytes) = 804.
  ASSERT_EQ(bytes.size(), 44u + 190 * 4);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  // The RIFF size counts everything after its own 8 bytes: 36 more header bytes plus the 760 data
  // bytes.
  EXPECT_EQ(Le32(bytes, 4), 36u + 190 * 4);
  EXPECT_EQ(Le32(bytes, 16), 16u);
  EXPECT_EQ(Le16(bytes, 20), 1);  // PCM
  EXPECT_EQ(Le16(bytes, 22), 2);  // stereo
  EXPECT_EQ(Le32(bytes, 24), 8000u);
  // Byte rate is 8000 frames per second × 4 bytes per frame = 32000; the block align on the next
  // line is those 4 bytes.
  EXPECT_EQ(Le32(bytes, 28), 32000u);
  EXPECT_EQ(Le16(bytes, 32), 4);
  EXPECT_EQ(Le16(bytes, 34), 16);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(Le32(bytes, 40), 190u * 4);

  const Recording recording = Read(path);
  ASSERT_EQ(recording.frames, 190);
  EXPECT_EQ(recording.channels, 2);
  std::vector<int16_t> expected = Frames(100, 1000, -1000);
  const auto append = [&expected](const std::vector<int16_t>& more) {
    expected.insert(expected.end(), more.begin(), more.end());
  };
  // The skipped stretches must read back as zero samples, in their place between the written
  // blocks.
  append(Frames(50, 0, 0));
  append(Frames(10, 7, 7));
  append(Frames(30, 0, 0));
  EXPECT_EQ(recording.samples, expected);
}

// A recording cut short (the game killed) still reads: the header follows the data each second.
TEST(WaveRecorderTest, TheHeaderFollowsTheDataWhileTheRecordingGoesOn) {
  TempFolder folder;
  const std::string path = folder / "take.wav";
  std::string error;
  auto recorder = WaveRecorder::Create(path, 8000, error);
  ASSERT_NE(recorder, nullptr) << error;
  // Straight after Create the header already exists but claims no data.
  EXPECT_EQ(Le32(ReadBytes(path), 40), 0u);
  const std::vector<int16_t> block = Frames(1000, 5, 5);
  // 9000 frames at 8000 Hz: the header update at the one-second mark has happened, but the
  // remaining 1000 frames are not yet counted in it.
  for (int i = 0; i < 9; ++i) recorder->Write(block.data(), 1000);
  const std::vector<uint8_t> bytes = ReadBytes(path);
  EXPECT_EQ(bytes.size(), 44u + 9000 * 4);
  EXPECT_EQ(Le32(bytes, 40), 8000u * 4);  // brought up to date once a second of data was written
  EXPECT_EQ(Le32(bytes, 4), 36u + 8000 * 4);
}

TEST(WaveRecorderTest, AFileThatCannotBeWrittenIsRefusedWithItsReason) {
  TempFolder folder;
  std::string error;
  // A missing parent folder and a path that is a directory each give null, with the strerror text
  // of that errno.
  EXPECT_EQ(WaveRecorder::Create(folder / "missing/take.wav", 44100, error), nullptr);
  EXPECT_EQ(error, std::strerror(ENOENT));
  EXPECT_EQ(WaveRecorder::Create(folder.Path(), 44100, error), nullptr);
  EXPECT_EQ(error, std::strerror(EISDIR));
}

// A recording that can go no further stops, says why, and keeps what it has; nothing else fails.
TEST(WaveRecorderTest, ARecordingThatCannotGoOnStopsAndSaysWhy) {
  TempFolder folder;
  std::string error;
  {
    auto recorder = WaveRecorder::Create(folder / "long.wav", 44100, error);
    ASSERT_NE(recorder, nullptr) << error;
    // 2^30 frames × 4 bytes = 4 GiB, one more than a 32-bit size field can hold, so nothing is
    // added and the recorder stops.
    recorder->Skip(size_t{1} << 30);  // 4 GiB of silence: more than a WAV file can say
    EXPECT_EQ(recorder->Failure(), "a WAV file holds at most 4 GiB");
    EXPECT_EQ(recorder->Frames(), 0u);
    // Once failed, the recorder ignores later writes; Frames stays 0.
    recorder->Write(Frames(10, 1, 1).data(), 10);
    EXPECT_EQ(recorder->Frames(), 0u);
  }
  // Only the 44-byte header remains; the oversized silence was never written.
  EXPECT_EQ(ReadBytes(folder / "long.wav").size(), 44u);

  // A full disk, played by a limit on the size of the files this process writes.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of killing the test
  // process.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  {
    auto recorder = WaveRecorder::Create(folder / "full.wav", 44100, error);
    ASSERT_NE(recorder, nullptr) << error;
    rlimit small = saved;
    // The limit is applied only after Create, so the header still gets written; 2000 frames are
    // 8000 bytes, well past 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<int16_t> block = Frames(2000, 3, 3);
    recorder->Write(block.data(), 2000);
    recorder->Write(block.data(), 2000);
    EXPECT_EQ(recorder->Failure(), std::strerror(EFBIG));
  }
  // The limit and the signal handler are put back before the file is read, so the rest of the run
  // writes normally.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  // The file keeps everything up to the limit: exactly 4096 bytes.
  EXPECT_EQ(ReadBytes(folder / "full.wav").size(), 4096u);
}

// The library recording its output with GORVANE_RECORD, along the wall clock.
class AudioRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before each test's Open; the failure test below overwrites it with a path that cannot be
    // written.
    setenv("GORVANE_RECORD", path.c_str(), 1);
    ASSERT_EQ(audio.Sw_Init(), kAudioOk);
    // The stop count is changed under the same mutex that WaitForStop's condition variable waits
    // with.
    audio.SetStopNotifier([this] {
      std::lock_guard lock(mutex);
      ++stops;
      changed.notify_all();
    });
  }
  void TearDown() override { unsetenv("GORVANE_RECORD"); }

  void Open() {
    beforeOpen = Clock::now();
    ASSERT_EQ(audio.Sw_OpenDevice(device, 0, 0, kRate, 0), kAudioOk);
    opened = Clock::now();
  }
  int32_t Tone(int durationMs) {
    const std::string tone = folder / ("tone" + std::to_string(durationMs) + ".wav");
    EXPECT_TRUE(WriteTone(tone, {.durationMs = durationMs}));
    int32_t handle = 0;
    EXPECT_EQ(audio.Sw_Sound_LoadFromFile(handle, tone, 0), kAudioOk);
    return handle;
  }
  bool WaitForStop() {
    std::unique_lock lock(mutex);
    // Gives false if no sound has stopped within three seconds.
    return changed.wait_for(lock, 3s, [this] { return stops > 0; });
  }
  // Where a moment falls in the recording: no earlier than measured from just after the output opened,
  // and no later than measured from just before.
  std::pair<int64_t, int64_t> FramesAt(Clock::time_point when) const {
    const auto frames = [](Clock::duration span) {
      // Microseconds × rate / 1e6; for example, 300 ms after opening gives 300000 × 44100 /
      // 1000000 = 13230 frames.
      return std::chrono::duration_cast<std::chrono::microseconds>(span).count() * kRate / 1'000'000;
    };
    // The first value is measured from the later moment, opened, so it is the smaller one; the
    // second is measured from beforeOpen.
    return {frames(when - opened), frames(when - beforeOpen)};
  }

  static constexpr int32_t kRate = 44100;
  // 44100 / 200 = 220 frames of tolerance, to cover the time taken to start the sound after the
  // clock was read.
  static constexpr int64_t kSlack = kRate / 200;  // 5 ms
  TempFolder folder;
  const std::string path = folder / "recording.wav";
  Clock::time_point beforeOpen;
  Clock::time_point opened;
  int32_t device = 0;
  std::mutex mutex;
  std::condition_variable changed;
  int stops = 0;
  std::vector<std::string> said;
  OpenAlAudioLibrary audio{[this](const std::string& line) { said.push_back(line); }};
};

// The first and one past the last frame louder than the output's dither.
std::pair<int64_t, int64_t> LoudSpan(const Recording& recording) {
  int64_t first = -1;
  int64_t last = -1;
  for (size_t i = 0; i < recording.samples.size(); ++i) {
    // Samples below 1000 in size count as quiet; the index divided by two is the frame, because
    // samples are interleaved left and right.
    if (std::abs(recording.samples[i]) < 1000) continue;
    const auto frame = static_cast<int64_t>(i / 2);
    if (first < 0) first = frame;
    last = frame + 1;
  }
  return {first, last};
}

TEST_F(AudioRecordingTest, TheRecordingKeepsTheSilenceAndPutsASoundWhereItWasPlayed) {
  Open();
  const int32_t tone = Tone(100);
  std::this_thread::sleep_for(300ms);  // nothing plays: the output renders nothing meanwhile
  const auto played = Clock::now();
  ASSERT_EQ(audio.Sw_Play(tone), kAudioOk);
  ASSERT_TRUE(WaitForStop());
  std::this_thread::sleep_for(700ms);  // the output goes idle again half a second after the end
  const auto closing = Clock::now();
  ASSERT_EQ(audio.Sw_CloseDevice(device), kAudioOk);
  const auto closed = Clock::now();

  const Recording recording = Read(path);
  ASSERT_EQ(recording.rate, kRate);
  // The length must fall between the close measured from the late bound and the close measured
  // from the early bound.
  EXPECT_GE(recording.frames, FramesAt(closing).first);
  EXPECT_LE(recording.frames, FramesAt(closed).second);
  const auto [first, last] = LoudSpan(recording);
  const auto [earliest, latest] = FramesAt(played);
  EXPECT_GE(first, earliest);
  EXPECT_LE(first, latest + kSlack);
  // A 100 ms tone spans 4410 frames, give or take 220.
  EXPECT_NEAR(last - first, kRate / 10, kSlack);
  EXPECT_TRUE(said.empty());
}

// While only a loop plays the output renders behind the clock in long blocks; a change still lands
// in the recording where it was made.
TEST_F(AudioRecordingTest, AChangeWhileOnlyALoopPlaysLandsWhereItWasMade) {
  Open();
  const int32_t loop = Tone(100);
  ASSERT_EQ(audio.Sw_SetLoop(loop, 1), kAudioOk);
  const auto started = Clock::now();
  ASSERT_EQ(audio.Sw_Play(loop), kAudioOk);
  std::this_thread::sleep_for(620ms);
  const auto silenced = Clock::now();
  // A volume of -10000 makes the loop inaudible from here on, so the loud span should end at this
  // moment.
  ASSERT_EQ(audio.Sw_SetVolume(loop, -10000), kAudioOk);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(audio.Sw_CloseDevice(device), kAudioOk);

  const auto [first, last] = LoudSpan(Read(path));
  EXPECT_GE(first, FramesAt(started).first);
  EXPECT_LE(first, FramesAt(started).second + kSlack);
  EXPECT_GE(last, FramesAt(silenced).first);
  EXPECT_LE(last, FramesAt(silenced).second + kSlack);
}

TEST_F(AudioRecordingTest, ARecordingThatCannotBeMadeIsSaidAndTheGamePlaysSilently) {
  const std::string nowhere = folder / "missing/recording.wav";
  setenv("GORVANE_RECORD", nowhere.c_str(), 1);
  Open();
  // The path that cannot be written is reported once, through the library's line callback, with
  // the errno text.
  EXPECT_EQ(said, std::vector<std::string>{"gorvane: cannot record to " + nowhere + ": " +
                                           std::strerror(ENOENT) + "; playing silently"});
  EXPECT_TRUE(audio.IsSilent());
  ASSERT_EQ(audio.Sw_Play(Tone(50)), kAudioOk);
  // Playback still runs and stops as usual even though nothing reaches a recording.
  EXPECT_TRUE(WaitForStop());
}

}  // namespace
}  // namespace gv::test
