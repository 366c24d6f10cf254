#pragma once
// The random sources of the program. ClockRandom is the one players get. The environment can ask
// for reproducible play instead (GORVANE_SEED=n), and for the first draws to be given outright
// (GORVANE_DRAWS=1,0,15): that is how an end-to-end test forces a hit, a miss or a remark.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/RandomSource.h"

namespace gv {

// xoshiro256**: fast, with a 256-bit state and no known flaw that a game could notice.
class Xoshiro256 {
 public:
  explicit Xoshiro256(uint64_t seed);
  uint64_t Next();
  // Mixes a value into the running state without restarting the sequence.
  void Stir(uint64_t value);

 private:
  std::array<uint64_t, 4> state_;
};

// A whole number from lo to hi, both included, drawn without bias (lo and hi may come in any order).
int32_t DrawBetween(Xoshiro256& generator, int32_t lo, int32_t hi);

// Seeded from the system's entropy; the time of day, to the nanosecond, is stirred into the state on
// every draw.
class ClockRandom : public RandomSource {
 public:
  ClockRandom();
  int32_t Between(int32_t lo, int32_t hi) override;

 private:
  Xoshiro256 generator_;
};

// The same sequence for the same seed, every run.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed) : generator_(seed) {}
  int32_t Between(int32_t lo, int32_t hi) override { return DrawBetween(generator_, lo, hi); }

 private:
  Xoshiro256 generator_;
};

// Gives the listed draws first, in order, then leaves the rest to `inner`. A listed draw outside the
// range asked for is a broken script: it is reported on stderr and the process ends with status 2.
class ForcedDraws : public RandomSource {
 public:
  ForcedDraws(std::vector<int32_t> draws, std::unique_ptr<RandomSource> inner);
  int32_t Between(int32_t lo, int32_t hi) override;

 private:
  std::vector<int32_t> draws_;
  size_t used_ = 0;
  std::unique_ptr<RandomSource> inner_;
};

// "1,0,15" as whole numbers (spaces around them allowed); nothing when the text is malformed.
std::optional<std::vector<int32_t>> ParseDrawList(const std::string& text);

// The source the environment asks for: GORVANE_SEED and GORVANE_DRAWS, else ClockRandom. A malformed
// value is reported on stderr and ends the process with status 2.
std::unique_ptr<RandomSource> MakeRandomFromEnvironment();

}  // namespace gv
