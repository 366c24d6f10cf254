// Any bytes from a peer, cut into arrivals at the positions the input itself chooses, through the
// receive buffer in both phases of a game: every message taken is well formed, its text is clean,
// and what stays buffered never grows past the limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/online/Protocol.h"

namespace {

bool Clean(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

void CheckMessage(const gv::Message& message) {
  FUZZ_CHECK(Clean(message.text));
  if (message.kind == gv::MessageKind::Name) FUZZ_CHECK(!message.text.empty());
  if (message.kind == gv::MessageKind::Laugh) {
    FUZZ_CHECK(message.laughNumber >= 1 && message.laughNumber <= (*message.isFemale ? 5 : 3));
  }
  if (message.kind == gv::MessageKind::Health) {
    FUZZ_CHECK(message.health >= -gv::kProtocolNumberLimit && message.health <= gv::kProtocolNumberLimit);
  }
  if (message.kind == gv::MessageKind::Restore) FUZZ_CHECK(message.gain >= 0);
}

// Takes messages until the buffer waits or is empty; the phase changes as a game would start.
void Drain(gv::MessageReceiver& receiver, gv::ProtocolPhase& phase, gv::Arrival arrival) {
  for (;;) {
    const gv::TakeResult next = receiver.Take(phase, arrival);
    if (next.status != gv::TakeStatus::Message) {
      FUZZ_CHECK(next.status != gv::TakeStatus::Waiting || arrival == gv::Arrival::Open);
      return;
    }
    CheckMessage(next.message);
    if (next.message.kind == gv::MessageKind::StartGame) phase = gv::ProtocolPhase::Playing;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  gv::MessageReceiver receiver;
  gv::ProtocolPhase phase = gv::ProtocolPhase::Handshake;
  // A byte 0xff cuts the input into arrivals; every other byte arrives as it is.
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\xff', start);
    if (end == std::string_view::npos) end = bytes.size();
    receiver.Append(bytes.substr(start, end - start));
    Drain(receiver, phase, gv::Arrival::Open);
    FUZZ_CHECK(receiver.Buffered() <= gv::kMaxBufferedBytes);
    start = end + 1;
  }
  Drain(receiver, phase, gv::Arrival::Settled);
  FUZZ_CHECK(receiver.Buffered() == 0);
  return 0;
}
