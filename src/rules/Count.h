#pragma once
// Numbers as the game's texts write them, and the one type for a stock that may be unlimited.
#include <cstdint>
#include <string>

namespace gv {

// A stock of bullets or health restores: a negative count is unlimited.
using Count = int32_t;
inline constexpr Count kUnlimited = -1;

// Plain decimal with a leading "-" when negative.
inline std::string Num(int64_t value) {
  return std::to_string(value);
}

// A count as texts write it: "unlimited" when negative.
inline std::string CountText(Count value) {
  return value < 0 ? "unlimited" : std::to_string(value);
}

}  // namespace gv
