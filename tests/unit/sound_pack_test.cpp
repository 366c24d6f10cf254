/*
 * Checks that BuildSoundPack and SoundPackReader round-trip key-locked packs of named files, and
 * that SoundPackCache tells its failures once per path. Each pack is built in memory, written into
 * a temporary folder by Store, and opened from disk. A reader has to Open and then Unlock with the
 * key before Read returns contents, and each step gives a kAudio status. The tests flip, cut or
 * replace bytes to check that damage, truncation and a wrong key never read as success, and they
 * check the builder's rules for entry names.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/linux/AudioStatus.h"
#include "platform/linux/SoundPack.h"
#include "support/SoundFixtures.h"

namespace gv::test {
namespace {

constexpr const char* kKey = "tinker_lantern";

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<PackFile> SampleFiles() {
  return {{"level1.ogg", Bytes("music, music, music")}, {"a.ogg", Bytes("a")}, {"empty.wav", {}}};
}

// A deterministic pack is byte-for-byte repeatable; otherwise each build differs. Any build error
// fails the calling test.
std::vector<uint8_t> SamplePack(bool deterministic = true) {
  std::string error;
  std::vector<uint8_t> pack = BuildSoundPack(kKey, SampleFiles(), deterministic, error);
  EXPECT_EQ(error, "");
  return pack;
}

class SoundPackTest : public ::testing::Test {
 protected:
  std::string Store(const std::vector<uint8_t>& pack, const std::string& name = "pack.gvn") {
    const std::string path = folder / name;
    WriteBytes(path, pack);
    return path;
  }
  // Opens, unlocks and reads every entry; the first status that is not success, or success.
  int32_t ReadEverything(const std::vector<uint8_t>& pack, const std::string& key = kKey) {
    SoundPackReader reader;
    std::string reason;
    if (const int32_t status = reader.Open(Store(pack), reason); status != kAudioOk) return status;
    if (const int32_t status = reader.Unlock(key); status != kAudioOk) return status;
    for (const PackEntryInfo& entry : reader.Entries()) {
      std::vector<uint8_t> contents;
      if (const int32_t status = reader.Read(entry.name, contents); status != kAudioOk) return status;
    }
    return kAudioOk;
  }

  TempFolder folder;
};

TEST_F(SoundPackTest, EntriesComeBackByNameWithTheirSizesAndContents) {
  SoundPackReader reader;
  std::string reason;
  ASSERT_EQ(reader.Open(Store(SamplePack()), reason), kAudioOk) << reason;
  const std::vector<PackEntryInfo> entries = reader.Entries();
  ASSERT_EQ(entries.size(), 3u);
  // Entries come back in name order, not in the order given to the builder.
  EXPECT_EQ(entries[0].name, "a.ogg");
  EXPECT_EQ(entries[1].name, "empty.wav");
  EXPECT_EQ(entries[2].name, "level1.ogg");
  // The size is the plain content length: "music, music, music" is 19 bytes.
  EXPECT_EQ(entries[2].size, 19u);

  ASSERT_EQ(reader.Unlock(kKey), kAudioOk);
  for (const PackFile& file : SampleFiles()) {
    std::vector<uint8_t> contents;
    EXPECT_EQ(reader.Read(file.name, contents), kAudioOk) << file.name;
    EXPECT_EQ(contents, file.data) << file.name;
  }
  std::vector<uint8_t> contents;
  // Once unlocked, a name absent from the index gives kAudioNotInPack.
  EXPECT_EQ(reader.Read("level2.ogg", contents), kAudioNotInPack);
}

TEST_F(SoundPackTest, DeterministicPacksRepeatAndRandomOnesDiffer) {
  EXPECT_EQ(SamplePack(true), SamplePack(true));
  const std::vector<uint8_t> first = SamplePack(false);
  EXPECT_NE(first, SamplePack(false));
  // A pack built in random mode differs between builds yet still opens with the same key.
  EXPECT_EQ(ReadEverything(first), kAudioOk);
}

TEST_F(SoundPackTest, AWrongOrMissingKeyOpensNothing) {
  EXPECT_EQ(ReadEverything(SamplePack(), "tinker_lanterN"), kAudioWrongKey);
  // A key that differs only in case is wrong, and so is an empty key.
  EXPECT_EQ(ReadEverything(SamplePack(), ""), kAudioWrongKey);

  SoundPackReader reader;
  std::string reason;
  ASSERT_EQ(reader.Open(Store(SamplePack()), reason), kAudioOk);
  std::vector<uint8_t> contents;
  // Read before Unlock reports a wrong key rather than returning data.
  EXPECT_EQ(reader.Read("a.ogg", contents), kAudioWrongKey);
}

TEST_F(SoundPackTest, EveryChangedByteIsNoticed) {
  const std::vector<uint8_t> pack = SamplePack();
  for (size_t at = 0; at < pack.size(); ++at) {
    std::vector<uint8_t> changed = pack;
    // Flipping one bit in each byte in turn checks that every byte of the pack, header included,
    // is covered by some check.
    changed[at] ^= 0x20;
    EXPECT_NE(ReadEverything(changed), kAudioOk) << "byte " << at;
  }
}

TEST_F(SoundPackTest, ADamagedEntryFailsAloneAndIsToldFromAWrongKey) {
  std::vector<uint8_t> pack = SamplePack();
  // A damaged entry is reported as kAudioPackDamaged, not kAudioWrongKey, and the other entries
  // still read.
  pack.back() ^= 1;  // the last entry, level1.ogg
  SoundPackReader reader;
  std::string reason;
  ASSERT_EQ(reader.Open(Store(pack), reason), kAudioOk);
  ASSERT_EQ(reader.Unlock(kKey), kAudioOk);
  std::vector<uint8_t> contents;
  EXPECT_EQ(reader.Read("level1.ogg", contents), kAudioPackDamaged);
  EXPECT_EQ(reader.Read("a.ogg", contents), kAudioOk);
}

TEST_F(SoundPackTest, TruncatedPacksFailCleanly) {
  const std::vector<uint8_t> pack = SamplePack();
  // Every prefix shorter than the whole pack, down to zero bytes, must fail at some step.
  for (size_t size = 0; size < pack.size(); ++size) {
    EXPECT_NE(ReadEverything({pack.begin(), pack.begin() + static_cast<std::ptrdiff_t>(size)}), kAudioOk)
        << size << " bytes";
  }
}

TEST_F(SoundPackTest, GarbageIsNotAPack) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<uint8_t> hugeIndex = SamplePack();
  // Setting the four bytes at offsets 28 to 31 to 0xff makes Open report a truncated index.
  hugeIndex[28] = hugeIndex[29] = hugeIndex[30] = hugeIndex[31] = 0xff;
  const Case cases[] = {
      {"empty", {}, "not a Gorvane sound pack"},
      {"text", Bytes(std::string(200, 'x')), "not a Gorvane sound pack"},
      {"index larger than the file", hugeIndex, "truncated index"},
  };
  for (const Case& c : cases) {
    SoundPackReader reader;
    std::string reason;
    EXPECT_EQ(reader.Open(Store(c.bytes), reason), kAudioPackDamaged) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
  }
}

TEST_F(SoundPackTest, NamesMustBePlainDistinctFileNames) {
  // Rejected names: empty, containing either path separator, "." and "..", containing a NUL, and
  // longer than 255 bytes; a 255-byte name is still accepted below.
  const std::string bad[] = {"",   "speech/a.ogg",         "speech\\a.ogg",      ".",
                             "..", std::string("a\0b", 3), std::string(256, 'n')};
  for (const std::string& name : bad) {
    std::string error;
    EXPECT_TRUE(BuildSoundPack(kKey, {{name, Bytes("x")}}, true, error).empty()) << name;
    EXPECT_NE(error, "");
  }
  std::string error;
  EXPECT_TRUE(BuildSoundPack(kKey, {{"a.ogg", Bytes("1")}, {"a.ogg", Bytes("2")}}, true, error).empty());
  EXPECT_EQ(error, "duplicate entry name \"a.ogg\"");
  EXPECT_FALSE(BuildSoundPack(kKey, {{std::string(255, 'n'), Bytes("x")}}, true, error).empty());
}

// A path that fails the same way twice is reported once. A missing entry in a good pack is never
// reported, and a wrong key does not stop the right key from reading that pack later.
TEST_F(SoundPackTest, TheCacheSaysOncePerPathWhyAPackCannotBeUsed) {
  std::vector<std::string> said;
  SoundPackCache cache([&said](const std::string& line) { said.push_back(line); });
  const std::string missing = folder / "awsp10.gvn";
  const std::string good = Store(SamplePack(), "good.gvn");
  std::vector<uint8_t> contents;

  EXPECT_EQ(cache.Read(missing, kKey, "a.ogg", contents), kAudioFileNotFound);
  EXPECT_EQ(cache.Read(missing, kKey, "b.ogg", contents), kAudioFileNotFound);
  EXPECT_EQ(cache.Read(good, "wrong", "a.ogg", contents), kAudioWrongKey);
  EXPECT_EQ(cache.Read(good, "wrong", "a.ogg", contents), kAudioWrongKey);
  EXPECT_EQ(cache.Read(good, kKey, "nothing.ogg", contents), kAudioNotInPack);
  EXPECT_EQ(cache.Read(good, kKey, "a.ogg", contents), kAudioOk);
  EXPECT_EQ(contents, Bytes("a"));
  const std::vector<std::string> expected = {
      "gorvane: cannot read sound pack " + missing + ": No such file or directory",
      "gorvane: cannot read sound pack " + good + ": the key does not open it",
  };
  EXPECT_EQ(said, expected);
}

// The second Store overwrites the same path, and the cache must return the new contents instead of
// the ones it already read.
TEST_F(SoundPackTest, TheCacheReadsAPackAnewWhenItChangesOnDisk) {
  SoundPackCache cache([](const std::string&) {});
  std::string error;
  const std::string path = Store(BuildSoundPack(kKey, {{"a.ogg", Bytes("old")}}, true, error));
  std::vector<uint8_t> contents;
  ASSERT_EQ(cache.Read(path, kKey, "a.ogg", contents), kAudioOk);
  EXPECT_EQ(contents, Bytes("old"));

  Store(BuildSoundPack(kKey, {{"a.ogg", Bytes("newer")}}, true, error));
  ASSERT_EQ(cache.Read(path, kKey, "a.ogg", contents), kAudioOk);
  EXPECT_EQ(contents, Bytes("newer"));
}

}  // namespace
}  // namespace gv::test
