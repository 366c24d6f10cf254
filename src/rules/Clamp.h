#pragma once
#include <cstdint>

namespace gv {

// A uniformly drawn whole number from lo to hi, both included. Every random decision uses it.
int32_t RandomBetween(int32_t lo, int32_t hi);

// Holds a value within lo and hi.
constexpr int32_t Clamp(int32_t value, int32_t lo, int32_t hi) {
  return value < lo ? lo : value > hi ? hi : value;
}

}  // namespace gv
