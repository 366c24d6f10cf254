/*
 * Builds the program's random sources on a xoshiro256** generator whose four state words come from
 * SplitMix64. DrawBetween maps its 64-bit output onto an integer range by rejection, and
 * ClockRandom seeds from std::random_device and stirs in the time of day before each draw.
 * MakeRandomFromEnvironment chooses a seeded or clock source from GORVANE_SEED. When GORVANE_DRAWS
 * holds a list, it wraps that source in ForcedDraws, which hands out those values first. Malformed
 * settings and out-of-range forced draws end the process through FailStartUp.
 */
#include "platform/linux/Random.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string_view>
#include <utility>

namespace gv {
namespace {

// Advances x by a fixed step and scrambles the sum, expanding one 64-bit value into a stream of
// well-mixed words for the constructor and Stir.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

constexpr uint64_t RotateLeft(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

// Nanoseconds since local midnight.
uint64_t TimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const uint64_t seconds =
      uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 + uint64_t(local.tm_sec);
  return seconds * 1'000'000'000u + uint64_t(now.tv_nsec);
}

uint64_t EntropySeed() {
  std::random_device device;
  return (uint64_t{device()} << 32) ^ device();
}

[[noreturn]] void FailStartUp(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "gorvane: %s\n", message.c_str());
  // quick_exit, so that the terminal's restore (registered with at_quick_exit) still runs.
  std::quick_exit(2);
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text, a value out of range for Number and any trailing characters, so "12x" and
  // "1 2" both fail.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

Xoshiro256::Xoshiro256(uint64_t seed) {
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Xoshiro256::Next() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

void Xoshiro256::Stir(uint64_t value) {
  // Spread the value over the whole state first: successive clock readings differ only in a few
  // low bits, which must still change every draw that follows.
  for (uint64_t& word : state_) word ^= SplitMix64(value);
  Next();
}

int32_t DrawBetween(Xoshiro256& generator, int32_t lo, int32_t hi) {
  if (hi < lo) std::swap(lo, hi);
  // Computed in 64 bits so the full int32 range fits: lo -2147483648 and hi 2147483647 give span
  // 2^32.
  const uint64_t span = uint64_t(int64_t{hi} - int64_t{lo}) + 1;
  // Values below 2^64 mod span would make the low results a little likelier: draw again.
  const uint64_t threshold = (0 - span) % span;
  uint64_t x = generator.Next();
  while (x < threshold) x = generator.Next();
  return static_cast<int32_t>(int64_t{lo} + int64_t(x % span));
}

ClockRandom::ClockRandom() : generator_(EntropySeed()) {}

int32_t ClockRandom::Between(int32_t lo, int32_t hi) {
  generator_.Stir(TimeOfDay());
  return DrawBetween(generator_, lo, hi);
}

ForcedDraws::ForcedDraws(std::vector<int32_t> draws, std::unique_ptr<RandomSource> inner)
    : draws_(std::move(draws)), inner_(std::move(inner)) {}

int32_t ForcedDraws::Between(int32_t lo, int32_t hi) {
  if (used_ == draws_.size()) return inner_->Between(lo, hi);
  // used_ is incremented first, so the message below counts draws from 1: a bad third draw is
  // reported as draw 3.
  const int32_t draw = draws_[used_++];
  if (draw < lo || draw > hi) {
    FailStartUp("GORVANE_DRAWS: draw " + std::to_string(used_) + " is " + std::to_string(draw) +
                ", outside RandomBetween(" + std::to_string(lo) + ", " + std::to_string(hi) + ")");
  }
  return draw;
}

std::optional<std::vector<int32_t>> ParseDrawList(const std::string& text) {
  std::vector<int32_t> draws;
  std::string_view rest = text;
  for (;;) {
    const auto comma = rest.find(',');
    // substr with npos takes the rest of the text, so the last item needs no comma; an empty item,
    // as in "1,,2" or "1,", fails the parse.
    const auto draw = ParseNumber<int32_t>(rest.substr(0, comma));
    if (!draw) return std::nullopt;
    draws.push_back(*draw);
    if (comma == std::string_view::npos) return draws;
    rest.remove_prefix(comma + 1);
  }
}

std::unique_ptr<RandomSource> MakeRandomFromEnvironment() {
  std::unique_ptr<RandomSource> source;
  const char* seed = std::getenv("GORVANE_SEED");
  if (seed && *seed) {
    const auto value = ParseNumber<uint64_t>(seed);
    if (!value) FailStartUp(std::string("GORVANE_SEED: \"") + seed + "\" is not a whole number from 0 up");
    source = std::make_unique<SeededRandom>(*value);
  } else {
    source = std::make_unique<ClockRandom>();
  }
  const char* draws = std::getenv("GORVANE_DRAWS");
  if (!draws || !*draws) return source;
  auto list = ParseDrawList(draws);
  if (!list) {
    FailStartUp(std::string("GORVANE_DRAWS: \"") + draws +
                "\" is not a comma-separated list of whole numbers, like 1,0,15");
  }
  return std::make_unique<ForcedDraws>(std::move(*list), std::move(source));
}

}  // namespace gv
