#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/AlsaMidi.h"

namespace gv {
namespace {

using Kind = ChannelMessage::Kind;

// The byte order of the packed form: status lowest, then the first and the second data byte.
TEST(DecodeShortMessage, UnpacksChannelMessages) {
  const struct {
    uint32_t message;
    ChannelMessage expected;
  } kCases[] = {
      {0x643C90, {Kind::kNoteOn, 0, 60, 100}},  // note 60 at velocity 100, channel 0
      {0x3C80, {Kind::kNoteOff, 0, 60, 0}},
      {0x05C9, {Kind::kProgramChange, 9, 5, 0}},
      {0x7F07BF, {Kind::kControlChange, 15, 7, 127}},
      {0x4000E3, {Kind::kPitchBend, 3, 0, 64}},  // centre
      {0x2A3CA1, {Kind::kKeyPressure, 1, 60, 42}},
      {0x50D2, {Kind::kChannelPressure, 2, 80, 0}},
      // A data value past 127 spills into the next byte; each data byte keeps its own 7 bits.
      {0x80 * 0x10000 + 0x3C * 0x100 + 0x90, {Kind::kNoteOn, 0, 60, 0}},
      {0xFF643C90, {Kind::kNoteOn, 0, 60, 100}},
  };
  for (const auto& c : kCases) {
    const auto decoded = DecodeShortMessage(c.message);
    ASSERT_TRUE(decoded.has_value()) << std::hex << c.message;
    EXPECT_EQ(*decoded, c.expected) << std::hex << c.message;
  }
}

TEST(DecodeShortMessage, RefusesMessagesWithoutChannelStatus) {
  for (const uint32_t message : {0x00u, 0x3C7Fu, 0xF8u, 0xF0u, 0x643CFFu}) {
    EXPECT_FALSE(DecodeShortMessage(message).has_value()) << std::hex << message;
  }
}

void ExpectNoMidi(AlsaMidi& midi) {
  EXPECT_EQ(midi.midiOutGetNumDevs(), 0u);
  std::string name = "unchanged";
  EXPECT_NE(midi.midiOutGetDevCaps(0, name), midi_result::kOk);
  EXPECT_EQ(name, "unchanged");
  for (const int32_t device : {-1, 0}) {
    int32_t handle = 0;
    EXPECT_NE(midi.midiOutOpen(handle, device), midi_result::kOk) << "device " << device;
    EXPECT_EQ(handle, 0) << "device " << device;
    EXPECT_EQ(midi.midiOutShortMsg(handle, 0x643C90), midi_result::kInvalidHandle);
    EXPECT_EQ(midi.midiOutClose(handle), midi_result::kInvalidHandle);
  }
}

TEST(AlsaMidi, WithoutSequencerThereAreNoDevicesAndOpenFailsCleanly) {
  AlsaMidi midi("/nonexistent/snd/seq");
  ExpectNoMidi(midi);
}

// This machine's own sequencer. Where there is one, the ports depend on what is plugged in and
// running, so there is nothing fixed to check here.
TEST(AlsaMidi, DefaultDeviceWithoutSequencer) {
  if (access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
  AlsaMidi midi;
  ExpectNoMidi(midi);
}

}  // namespace
}  // namespace gv
