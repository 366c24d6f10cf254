#pragma once
// Random draws from a script: each draw takes the next value and fails the test loudly when the
// value lies outside the range the game asked for, or when the script has run out.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/RandomSource.h"

namespace gv::test {

class ScriptedRandom : public RandomSource {
 public:
  int32_t Between(int32_t lo, int32_t hi) override;
  // The next draw gives value.
  void Push(int32_t value) { script_.push_back({value, std::nullopt}); }
  void Push(std::initializer_list<int32_t> values) {
    for (int32_t value : values) Push(value);
  }
  // The next draw must ask for exactly lo..hi, and gives value.
  void Expect(int32_t lo, int32_t hi, int32_t value) { script_.push_back({value, std::make_pair(lo, hi)}); }
  size_t Remaining() const { return script_.size(); }
  // Every range asked for, in order.
  std::vector<std::pair<int32_t, int32_t>> requested;

 private:
  struct Draw {
    int32_t value;
    std::optional<std::pair<int32_t, int32_t>> range;
  };
  std::deque<Draw> script_;
};

}  // namespace gv::test
