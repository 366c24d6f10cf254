#include "platform/linux/AlsaMidi.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <utility>

namespace gv {
namespace {

// The product-name field the game reads holds 31 characters and a NUL.
constexpr size_t kNameLength = 31;

// Each Kind matches a status high nibble, so every message DecodeShortMessage returns has a case
// here; program change and channel pressure carry one data byte, so data2 is unused.
void Fill(snd_seq_event_t& event, const ChannelMessage& message) {
  using Kind = ChannelMessage::Kind;
  const int channel = message.channel;
  switch (message.kind) {
    case Kind::kNoteOff:
      snd_seq_ev_set_noteoff(&event, channel, message.data1, message.data2);
      break;
    case Kind::kNoteOn:
      snd_seq_ev_set_noteon(&event, channel, message.data1, message.data2);
      break;
    case Kind::kKeyPressure:
      snd_seq_ev_set_keypress(&event, channel, message.data1, message.data2);
      break;
    case Kind::kControlChange:
      snd_seq_ev_set_controller(&event, channel, message.data1, message.data2);
      break;
    case Kind::kProgramChange:
      snd_seq_ev_set_pgmchange(&event, channel, message.data1);
      break;
    case Kind::kChannelPressure:
      snd_seq_ev_set_chanpress(&event, channel, message.data1);
      break;
    case Kind::kPitchBend:
      // Fourteen bits, least significant first, centred on 8192; the sequencer counts from the centre.
      snd_seq_ev_set_pitchbend(&event, channel, ((message.data2 << 7) | message.data1) - 8192);
      break;
  }
}

}  // namespace

// Example: 0x7F3C90 decodes as note on, channel 0, data1 0x3C, data2 0x7F. Bytes above the third
// are ignored.
std::optional<ChannelMessage> DecodeShortMessage(uint32_t message) {
  const uint32_t status = message & 0xFF;
  if (status < 0x80 || status >= 0xF0) return std::nullopt;
  return ChannelMessage{static_cast<ChannelMessage::Kind>(status & 0xF0), static_cast<int>(status & 0x0F),
                        static_cast<int>((message >> 8) & 0x7F), static_cast<int>((message >> 16) & 0x7F)};
}

AlsaMidi::AlsaMidi(std::string sequencerDevice) : device_(std::move(sequencerDevice)) {}

AlsaMidi::~AlsaMidi() {
  // Closing the client removes its ports and their connections.
  if (seq_) snd_seq_close(seq_);
}

bool AlsaMidi::Available() {
  // A failed open is remembered too, so it is never retried and seq_ stays null.
  if (tried_) return seq_ != nullptr;
  tried_ = true;
  // Without the device, ALSA would print its own complaint on stderr before failing.
  if (access(device_.c_str(), R_OK | W_OK) != 0) return false;
  // Output only, in blocking mode (flag 0).
  if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
    seq_ = nullptr;
    return false;
  }
  snd_seq_set_client_name(seq_, "Gorvane");
  return true;
}

std::vector<AlsaMidi::Destination> AlsaMidi::Destinations() const {
  constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
  std::vector<Destination> found;
  snd_seq_client_info_t* client = nullptr;
  snd_seq_port_info_t* port = nullptr;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  const int self = snd_seq_client_id(seq_);
  // Client -1 makes the query start with the first client.
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(seq_, client) >= 0) {
    const int id = snd_seq_client_info_get_client(client);
    if (id == SND_SEQ_CLIENT_SYSTEM || id == self) continue;
    snd_seq_port_info_set_client(port, id);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(seq_, port) >= 0) {
      // A port must allow both writing and write subscriptions to be reached through a connection.
      if ((snd_seq_port_info_get_capability(port) & kWritable) != kWritable) continue;
      found.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
    }
  }
  return found;
}

uint32_t AlsaMidi::midiOutGetNumDevs() {
  return Available() ? static_cast<uint32_t>(Destinations().size()) : 0;
}

uint32_t AlsaMidi::midiOutGetDevCaps(uint32_t deviceId, std::string& productName) {
  if (!Available()) return midi_result::kNoDriver;
  const auto destinations = Destinations();
  // Unsigned -1 selects index 0, as midiOutOpen does for -1.
  const size_t index = deviceId == static_cast<uint32_t>(-1) ? 0 : deviceId;
  if (index >= destinations.size()) return midi_result::kBadDeviceId;
  productName = destinations[index].name.substr(0, kNameLength);
  return midi_result::kOk;
}

uint32_t AlsaMidi::midiOutOpen(int32_t& handle, int32_t deviceId) {
  if (!Available()) return midi_result::kNoDriver;
  const auto destinations = Destinations();
  // With no destinations, -1 reports no device rather than a bad id.
  if (deviceId == -1 && destinations.empty()) return midi_result::kNoDevice;
  const size_t index = deviceId == -1 ? 0 : static_cast<size_t>(deviceId);
  if (deviceId < -1 || index >= destinations.size()) return midi_result::kBadDeviceId;

  // One port per open handle; its read capabilities let the destination subscribe to what it
  // sends.
  const int port =
      snd_seq_create_simple_port(seq_, "Gorvane MIDI out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                 SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  if (port < 0) return midi_result::kError;
  const Destination& to = destinations[index];
  // The port is removed again on failure, so no unconnected port stays behind.
  if (snd_seq_connect_to(seq_, port, to.client, to.port) < 0) {
    snd_seq_delete_simple_port(seq_, port);
    return midi_result::kNoDevice;
  }
  // Handles count up from 1 and are not reused after closing.
  handle = nextHandle_++;
  ports_[handle] = port;
  return midi_result::kOk;
}

uint32_t AlsaMidi::midiOutClose(int32_t handle) {
  const auto found = ports_.find(handle);
  if (found == ports_.end()) return midi_result::kInvalidHandle;
  // Removing the port also drops its connection to the destination.
  snd_seq_delete_simple_port(seq_, found->second);
  ports_.erase(found);
  return midi_result::kOk;
}

uint32_t AlsaMidi::midiOutShortMsg(int32_t handle, uint32_t message) {
  const auto found = ports_.find(handle);
  if (found == ports_.end()) return midi_result::kInvalidHandle;
  const auto decoded = DecodeShortMessage(message);
  if (!decoded) return midi_result::kInvalidParameter;
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  snd_seq_ev_set_source(&event, found->second);
  // Addresses the event to every subscriber of our port, which is the connected destination, and
  // sends it at once rather than through a queue.
  snd_seq_ev_set_subs(&event);
  snd_seq_ev_set_direct(&event);
  Fill(event, *decoded);
  // Direct output skips the client's output buffer, so no drain call is needed.
  return snd_seq_event_output_direct(seq_, &event) < 0 ? midi_result::kError : midi_result::kOk;
}

}  // namespace gv
