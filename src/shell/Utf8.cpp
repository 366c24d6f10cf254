#include "shell/Utf8.h"

#include <cstdint>

namespace gv {

namespace {

// The lead bytes of the multi-byte forms, with the range their second byte must lie in; every later
// byte is 80 to BF. The narrow second ranges are what keep overlong forms (E0, F0), surrogates (ED)
// and code points above U+10FFFF (F4) out.
struct LeadRange {
  uint8_t firstLead;
  uint8_t lastLead;
  size_t length;
  uint8_t secondLow;
  uint8_t secondHigh;
};

constexpr LeadRange kLeads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

const LeadRange* LeadOf(uint8_t lead) {
  for (const LeadRange& range : kLeads) {
    if (lead >= range.firstLead && lead <= range.lastLead) return &range;
  }
  return nullptr;
}

}  // namespace

Utf8Front ReadUtf8(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead < 0x80) return {1, false};
  const LeadRange* range = LeadOf(lead);
  if (!range) return {};
  for (size_t i = 1; i < range->length; ++i) {
    if (i == text.size()) return {0, true};
    const auto byte = static_cast<uint8_t>(text[i]);
    const uint8_t low = i == 1 ? range->secondLow : 0x80;
    const uint8_t high = i == 1 ? range->secondHigh : 0xBF;
    if (byte < low || byte > high) return {};
  }
  return {range->length, false};
}

}  // namespace gv
