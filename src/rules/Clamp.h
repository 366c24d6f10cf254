#pragma once
#include <cstdint>

namespace gv {

// Holds a value within lo and hi.
constexpr int32_t Clamp(int32_t value, int32_t lo, int32_t hi) {
  return value < lo ? lo : value > hi ? hi : value;
}

}  // namespace gv
