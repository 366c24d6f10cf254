/*
 * Each draw logs its range, takes the front entry, then throws std::logic_error naming the request
 * if the script is empty, a scripted range differs or the value falls outside lo..hi.
 */
#include "support/ScriptedRandom.h"

#include <stdexcept>
#include <string>

namespace gv::test {

int32_t ScriptedRandom::Between(int32_t lo, int32_t hi) {
  const std::string asked = "RandomBetween(" + std::to_string(lo) + ", " + std::to_string(hi) + ")";
  requested.emplace_back(lo, hi);
  if (script_.empty()) throw std::logic_error("ScriptedRandom: no draw scripted for " + asked);
  const Draw draw = script_.front();
  // The draw is consumed before it is checked, so a failing draw is gone from the script.
  script_.pop_front();
  if (draw.range && *draw.range != std::make_pair(lo, hi)) {
    throw std::logic_error("ScriptedRandom: expected RandomBetween(" + std::to_string(draw.range->first) +
                           ", " + std::to_string(draw.range->second) + "), the game asked " + asked);
  }
  if (draw.value < lo || draw.value > hi) {
    throw std::logic_error("ScriptedRandom: scripted " + std::to_string(draw.value) + " is outside " + asked);
  }
  return draw.value;
}

}  // namespace gv::test
