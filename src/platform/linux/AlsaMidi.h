#pragma once
// MIDI output through the ALSA sequencer. The devices are the sequencer ports that accept
// subscriptions for writing (synthesizers, MIDI interfaces), other than the system's and our own.
// The sequencer is opened on first use, not at construction, so that a machine without one (no
// /dev/snd/seq: containers, CI, many desktops without the module loaded) pays nothing and simply has
// no MIDI devices. Each open handle is a port of our own, connected to the chosen device.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioLibrary.h"

typedef struct _snd_seq snd_seq_t;

namespace gv {

// Result codes, with the values the multimedia functions give them.
namespace midi_result {
constexpr uint32_t kOk = 0;
constexpr uint32_t kError = 1;
constexpr uint32_t kBadDeviceId = 2;
constexpr uint32_t kInvalidHandle = 5;
constexpr uint32_t kNoDriver = 6;
constexpr uint32_t kInvalidParameter = 11;
constexpr uint32_t kNoDevice = 68;
}  // namespace midi_result

// A channel message unpacked from the 32-bit short-message form: status in the lowest byte, then the
// two data bytes (each taken to 7 bits).
struct ChannelMessage {
  enum class Kind : uint8_t {
    kNoteOff = 0x80,
    kNoteOn = 0x90,
    kKeyPressure = 0xA0,
    kControlChange = 0xB0,
    kProgramChange = 0xC0,
    kChannelPressure = 0xD0,
    kPitchBend = 0xE0,
  };
  Kind kind;
  int channel;
  int data1;
  int data2;
  bool operator==(const ChannelMessage&) const = default;
};

// Nothing for a message without a channel status byte (system messages, running status).
std::optional<ChannelMessage> DecodeShortMessage(uint32_t message);

class AlsaMidi : public MidiOutput {
 public:
  // `sequencerDevice` is the device node whose absence means there is no sequencer.
  explicit AlsaMidi(std::string sequencerDevice = "/dev/snd/seq");
  AlsaMidi(const AlsaMidi&) = delete;
  AlsaMidi& operator=(const AlsaMidi&) = delete;
  ~AlsaMidi() override;

  uint32_t midiOutGetNumDevs() override;
  // Device -1 (as an unsigned number) describes the port that -1 opens: the first one.
  uint32_t midiOutGetDevCaps(uint32_t deviceId, std::string& productName) override;
  // On failure the handle is left as it was.
  uint32_t midiOutOpen(int32_t& handle, int32_t deviceId) override;
  uint32_t midiOutClose(int32_t handle) override;
  uint32_t midiOutShortMsg(int32_t handle, uint32_t message) override;

 private:
  struct Destination {
    int client;
    int port;
    std::string name;
  };
  // Opens the sequencer on the first call; false when there is none.
  bool Available();
  std::vector<Destination> Destinations() const;

  std::string device_;
  bool tried_ = false;
  snd_seq_t* seq_ = nullptr;
  int32_t nextHandle_ = 1;
  std::map<int32_t, int> ports_;  // open handle -> our port
};

}  // namespace gv
