#pragma once
#include <cstdint>

namespace gv {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniformly drawn whole number from lo to hi, both included (lo <= hi).
  virtual int32_t Between(int32_t lo, int32_t hi) = 0;
};

}  // namespace gv
