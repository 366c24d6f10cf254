// Drives the gvpack executable that is built beside the tests.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/SoundFixtures.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;

// The key every successful create, extract and play run uses; the failure test passes the shorter
// "tinker" to get the wrong-key message.
constexpr const char* kKey = "tinker_lantern";

// Finds the folder that holds gvpack. GORVANE_BUILD_DIR wins when it is set; otherwise the folder
// of the running test executable is used, read through the Linux /proc/self/exe link, because
// gvpack is built beside the tests.
std::string BuildFolder() {
  if (const char* folder = std::getenv("GORVANE_BUILD_DIR")) return folder;
  return fs::read_symlink("/proc/self/exe").parent_path().string();
}

// Single quotes make the shell that std::system starts take each path as one word, including names
// with spaces such as "copy of a.bin".
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One run of gvpack: status is its exit code, or -1 when it did not exit normally (for example,
// when a signal ended it), and out and err are what it wrote to each stream.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class GvpackTest : public ::testing::Test {
 protected:
  // Runs gvpack with the arguments; `environment` is put before it ("NAME=value ...").
  Outcome Run(const std::vector<std::string>& args, const std::string& environment = "") {
    // env -u clears GORVANE_AUDIO and GVPACK_DETERMINISTIC, so the test process's own settings do
    // not reach gvpack. The caller's assignments come after it and can set them again, as
    // GVPACK_DETERMINISTIC=1 does.
    std::string command = "env -u GORVANE_AUDIO -u GVPACK_DETERMINISTIC " + environment + " " +
                          Quoted(BuildFolder() + "/gvpack");
    for (const std::string& arg : args) command += " " + Quoted(arg);
    // Both streams go to fixed files in the test folder; each run overwrites them, so the files
    // hold only the latest run.
    command += " >" + Quoted(folder / "out.txt") + " 2>" + Quoted(folder / "err.txt");
    // std::system returns a wait status, not the exit code, so WIFEXITED and WEXITSTATUS unpack
    // it.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(folder / "out.txt"),
            ReadText(folder / "err.txt")};
  }
  // Builds the input folder: a three-byte file, a 200 ms tone and one file in a subfolder. The
  // listing test expects only a.bin and tone.wav, which shows that create leaves subfolders out.
  std::string Sounds() {
    const std::string dir = folder / "sounds";
    fs::create_directories(dir + "/nested");
    WriteBytes(dir + "/a.bin", {1, 2, 3});
    WriteBytes(dir + "/nested/ignored.ogg", {4});
    EXPECT_TRUE(WriteTone(dir + "/tone.wav", {.durationMs = 200}));
    return dir;
  }

  // A fresh temporary folder for each test; folder / "name" gives a path string for files inside
  // it.
  TempFolder folder;
};

TEST_F(GvpackTest, CreatedPacksListAndGiveBackEveryFile) {
  const std::string sounds = Sounds();
  const std::string pack = folder / "awsp10.gvn";
  ASSERT_EQ(Run({"create", pack, kKey, sounds}).status, 0);

  const Outcome listed = Run({"list", pack});
  EXPECT_EQ(listed.status, 0);
  const auto toneSize = fs::file_size(sounds + "/tone.wav");
  // Each entry is listed as name, tab, size in bytes and newline, in name order: a.bin is 3 bytes,
  // and tone.wav is whatever WriteTone produced.
  EXPECT_EQ(listed.out, "a.bin\t3\ntone.wav\t" + std::to_string(toneSize) + "\n");

  for (const char* name : {"a.bin", "tone.wav"}) {
    const std::string out = folder / (std::string("copy of ") + name);
    ASSERT_EQ(Run({"extract", pack, kKey, name, out}).status, 0) << name;
    EXPECT_EQ(ReadBytes(out), ReadBytes(sounds + "/" + name)) << name;
  }
}

TEST_F(GvpackTest, DeterministicPacksAreTheSameByteForByte) {
  const std::string sounds = Sounds();
  // The third pack is made without the variable, to show that an ordinary create differs from run
  // to run even with the same folder and key.
  const std::string packs[] = {folder / "one.gvn", folder / "two.gvn", folder / "random.gvn"};
  ASSERT_EQ(Run({"create", packs[0], kKey, sounds}, "GVPACK_DETERMINISTIC=1").status, 0);
  ASSERT_EQ(Run({"create", packs[1], kKey, sounds}, "GVPACK_DETERMINISTIC=1").status, 0);
  ASSERT_EQ(Run({"create", packs[2], kKey, sounds}).status, 0);
  EXPECT_EQ(ReadBytes(packs[0]), ReadBytes(packs[1]));
  EXPECT_NE(ReadBytes(packs[0]), ReadBytes(packs[2]));
}

TEST_F(GvpackTest, FailuresExitWithOneAndSayWhy) {
  const std::string sounds = Sounds();
  const std::string pack = folder / "p.gvn";
  const std::string empty = folder / "empty";
  fs::create_directories(empty);
  ASSERT_EQ(Run({"create", pack, kKey, sounds}).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // One case per failure: wrong key, unknown entry, missing pack, a file that is no pack, an empty
  // folder, a missing folder, no arguments and an unknown command.
  const Case cases[] = {
      {{"extract", pack, "tinker", "a.bin", folder / "x"}, "gvpack: the key does not open " + pack + "\n"},
      {{"extract", pack, kKey, "b.bin", folder / "x"}, "gvpack: b.bin: no such sound in the pack\n"},
      {{"list", folder / "none.gvn"},
       "gvpack: cannot read sound pack " + (folder / "none.gvn") + ": No such file or directory\n"},
      {{"list", sounds + "/a.bin"},
       "gvpack: cannot read sound pack " + sounds + "/a.bin: not a Gorvane sound pack\n"},
      {{"create", folder / "q.gvn", kKey, empty}, "gvpack: no files to pack in " + empty + "\n"},
      {{"create", folder / "q.gvn", kKey, folder / "none"},
       "gvpack: cannot read folder " + (folder / "none")},
      {{}, "usage: gvpack create"},
      {{"unpack", pack}, "usage: gvpack create"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, 1) << c.error;
    // Only a prefix of stderr is compared, so the usage cases and the missing-folder case need to
    // match just the start of their message, whatever system text follows.
    EXPECT_EQ(outcome.err.substr(0, c.error.size()), c.error);
  }
  // The failed extracts and creates must leave no output file behind.
  EXPECT_FALSE(fs::exists(folder / "x"));
  EXPECT_FALSE(fs::exists(folder / "q.gvn"));
}

TEST_F(GvpackTest, HelpGoesToStandardOutput) {
  const Outcome outcome = Run({"--help"});
  EXPECT_EQ(outcome.status, 0);
  // rfind with position 0 tests that the output starts with the usage line.
  EXPECT_EQ(outcome.out.rfind("usage: gvpack create PACK KEY DIR", 0), 0u);
  EXPECT_EQ(outcome.err, "");
}

// OpenAL Soft's wave writer, chosen by the file ALSOFT_CONF names, records what a pack entry sounds like.
TEST_F(GvpackTest, PlayedEntriesReachTheWaveWriter) {
  const std::string pack = folder / "p.gvn";
  ASSERT_EQ(Run({"create", pack, kKey, Sounds()}).status, 0);
  const std::string recording = folder / "recording.wav";
  const std::string conf = folder / "alsoft.conf";
  // The config selects OpenAL Soft's wave driver and has it write to the recording file, so the
  // output can be checked without a sound card.
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << recording << "\n";
  // Tests of the silent output that ran before in this process leave it asked for in the environment
  // gvpack inherits.
  for (const char* name : {"GORVANE_AUDIO", "GORVANE_RECORD", "ALSOFT_DRIVERS"}) unsetenv(name);

  // ALSOFT_CONF is set only for this run, quoted like the arguments.
  const Outcome outcome = Run({"play", pack, kKey, "tone.wav"}, "ALSOFT_CONF=" + Quoted(conf));
  ASSERT_EQ(outcome.status, 0) << outcome.err;

  SF_INFO info{};
  SNDFILE* file = sf_open(recording.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  // Room for interleaved frames: frames times channels shorts.
  std::vector<short> samples(static_cast<size_t>(info.frames * info.channels));
  sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);  // the writer records floats
  sf_readf_short(file, samples.data(), info.frames);
  sf_close(file);
  ASSERT_EQ(info.channels, 2);
  // A fifth of the sample rate is 200 ms, for example 44100 / 5 = 8820 frames, the length of the
  // tone written by Sounds().
  EXPECT_GE(info.frames, info.samplerate / 5);  // the whole 200 ms tone
  // Both channels must rise above 0.1, so the mono tone reaches left and right.
  EXPECT_GT(ChannelLevel(samples, 0), 0.1);
  EXPECT_GT(ChannelLevel(samples, 1), 0.1);
}

}  // namespace
}  // namespace gv::test
