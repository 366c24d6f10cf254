#include "platform/linux/VorbisHeader.h"

#include <algorithm>
#include <array>

namespace gv {
namespace {

// The Ogg page header: capture pattern, version, flags, granule position, serial number, sequence
// number and checksum, then the number of segments and their lengths.
constexpr std::array<uint8_t, 4> kCapture = {'O', 'g', 'g', 'S'};
constexpr size_t kFlagsAt = 5;
constexpr uint8_t kFirstPage = 0x02;
constexpr size_t kSegmentCountAt = 26;
constexpr size_t kSegmentTableAt = 27;
// The identification packet: type 1, "vorbis", version 0, channels, rate, bit rates, block sizes,
// framing bit: 30 bytes.
constexpr std::array<uint8_t, 7> kIdentification = {1, 'v', 'o', 'r', 'b', 'i', 's'};
constexpr size_t kIdentificationSize = 30;
constexpr size_t kVersionAt = 7;
constexpr size_t kChannelsAt = 11;
constexpr size_t kRateAt = 12;

uint32_t LittleEndian32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::optional<VorbisHeader> ReadVorbisHeader(const uint8_t* bytes, size_t size) {
  if (size < kSegmentTableAt || !std::equal(kCapture.begin(), kCapture.end(), bytes) || bytes[4] != 0 ||
      (bytes[kFlagsAt] & kFirstPage) == 0) {
    return std::nullopt;
  }
  const size_t packetAt = kSegmentTableAt + bytes[kSegmentCountAt];
  if (bytes[kSegmentCountAt] == 0 || bytes[kSegmentTableAt] != kIdentificationSize ||
      size < packetAt + kIdentificationSize) {
    return std::nullopt;
  }
  const uint8_t* packet = bytes + packetAt;
  if (!std::equal(kIdentification.begin(), kIdentification.end(), packet) ||
      LittleEndian32(packet + kVersionAt) != 0) {
    return std::nullopt;
  }
  const uint32_t rate = LittleEndian32(packet + kRateAt);
  if (rate == 0 || rate > 0x7fffffff) return std::nullopt;
  return VorbisHeader{packet[kChannelsAt], static_cast<int32_t>(rate)};
}

}  // namespace gv
