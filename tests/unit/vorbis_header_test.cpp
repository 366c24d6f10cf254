/*
 * Checks that ReadVorbisHeader takes the channel count and sample rate from the first page of a
 * real Ogg Vorbis file, and that it gives nothing for that file once it is spoiled in any of the
 * listed ways. The good file is written by libsndfile through the fixtures, so the test never
 * depends on a stored sample.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/VorbisHeader.h"
#include "support/SoundFixtures.h"

namespace gv::test {
namespace {

TEST(VorbisHeaderTest, TheFirstPageGivesChannelsAndRateAndAnythingElseNothing) {
  TempFolder folder;
  const std::string path = folder / "tone.ogg";
  // A genuine stereo 22050 Hz file is the baseline; every spoiled case starts again from a fresh
  // copy of these bytes.
  ASSERT_TRUE(
      WriteTone(path, {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .channels = 2, .sampleRate = 22050}));
  const std::vector<uint8_t> good = ReadBytes(path);
  const std::optional<VorbisHeader> header = ReadVorbisHeader(good.data(), good.size());
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->channels, 2);
  EXPECT_EQ(header->sampleRate, 22050);

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  // Each case breaks a single thing in an otherwise valid file, so a case that wrongly passes
  // points at the one check that let it through.
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"cut in the page header", [](std::vector<uint8_t>& b) { b.resize(20); }},
      {"cut in the packet", [](std::vector<uint8_t>& b) { b.resize(40); }},
      {"not Ogg", [](std::vector<uint8_t>& b) { b[0] = 'R'; }},
      {"not the first page", [](std::vector<uint8_t>& b) { b[5] = 0; }},
      {"no segments", [](std::vector<uint8_t>& b) { b[26] = 0; }},
      {"a segment table past the end",
       [](std::vector<uint8_t>& b) {
         b[26] = 255;
         b.resize(200);
       }},
      {"not an identification packet", [](std::vector<uint8_t>& b) { b[28] = 3; }},
      {"another codec", [](std::vector<uint8_t>& b) { b[29] = 'V'; }},
      {"a later Vorbis version", [](std::vector<uint8_t>& b) { b[35] = 1; }},
      {"rate 0", [](std::vector<uint8_t>& b) { std::fill(b.begin() + 40, b.begin() + 44, 0); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    // The failure message names the case, because the loop otherwise gives no hint of which
    // spoiling was accepted.
    c.spoil(bytes);
    EXPECT_FALSE(ReadVorbisHeader(bytes.data(), bytes.size()).has_value()) << c.what;
  }
}

}  // namespace
}  // namespace gv::test
