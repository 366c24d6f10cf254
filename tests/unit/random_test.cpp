/*
 * Tests the RandomSource implementations. SeededRandom repeats one sequence per seed, and
 * ClockRandom must give independent-looking draws even when called faster than the clock changes.
 * Xoshiro256::Stir blends a value into the running state, and ForcedDraws hands out a fixed list
 * before falling through to another source. MakeRandomFromEnvironment chooses among them from
 * GORVANE_SEED and GORVANE_DRAWS, ending start-up with status 2 on malformed values. Histogram and
 * ExpectUniform give the statistical checks, with bounds wide enough for fixed seeds and the clock
 * source alike.
 */
#include "platform/linux/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace gv {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Counts of each value over `draws` draws.
std::map<int32_t, int> Histogram(RandomSource& source, int32_t lo, int32_t hi, int draws) {
  std::map<int32_t, int> counts;
  for (int i = 0; i < draws; ++i) ++counts[source.Between(lo, hi)];
  return counts;
}

// Every value of a small range comes up, none outside it, each about as often as the others.
void ExpectUniform(RandomSource& source, int32_t lo, int32_t hi) {
  // Each value is expected perValue times, and any count outside 1700 to 2300, that is 15% either
  // way, fails.
  const int values = hi - lo + 1;
  const int perValue = 2000;
  const auto counts = Histogram(source, lo, hi, values * perValue);
  ASSERT_EQ(counts.size(), static_cast<size_t>(values));
  EXPECT_EQ(counts.begin()->first, lo);
  EXPECT_EQ(counts.rbegin()->first, hi);
  for (const auto& [value, count] : counts) {
    EXPECT_GT(count, perValue * 85 / 100) << "value " << value;
    EXPECT_LT(count, perValue * 115 / 100) << "value " << value;
  }
}

struct Range {
  int32_t lo;
  int32_t hi;
};
// The ranges touching both ends of int32_t check that draws next to the limits still land on every
// value and never outside.
constexpr Range kSmallRanges[] = {{0, 5}, {1, 1}, {89, 100}, {-3, 3}, {kMax - 2, kMax}, {kMin, kMin + 2}};

TEST(SeededRandom, DrawsEveryValueOfTheRangeEvenly) {
  SeededRandom random(20261205);
  for (const Range& range : kSmallRanges) {
    SCOPED_TRACE(testing::Message() << "RandomBetween(" << range.lo << ", " << range.hi << ")");
    ExpectUniform(random, range.lo, range.hi);
  }
}

TEST(SeededRandom, WholeIntegerRangeReachesBothSigns) {
  SeededRandom random(3);
  int negative = 0;
  // Over the full range about half the draws should be negative; 400 to 600 out of 1000 is
  // accepted.
  for (int i = 0; i < 1000; ++i) negative += random.Between(kMin, kMax) < 0;
  EXPECT_GT(negative, 400);
  EXPECT_LT(negative, 600);
}

TEST(SeededRandom, SameSeedSameSequenceOtherSeedOtherSequence) {
  SeededRandom a(42);
  SeededRandom b(42);
  SeededRandom c(43);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const int32_t draw = a.Between(0, 1'000'000);
    EXPECT_EQ(draw, b.Between(0, 1'000'000));
    differences += draw != c.Between(0, 1'000'000);
  }
  // Allows a few chance matches between the two seeds in a range of a million values.
  EXPECT_GT(differences, 95);
}

TEST(SeededRandom, ReversedBoundsDrawFromTheSameRange) {
  SeededRandom random(9);
  // Asking for (5, 3) must draw 3, 4 and 5, just as (3, 5) would.
  const auto counts = Histogram(random, 5, 3, 300);
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts.begin()->first, 3);
  EXPECT_EQ(counts.rbegin()->first, 5);
}

TEST(ClockRandom, DrawsEveryValueOfTheRangeEvenly) {
  ClockRandom random;
  for (const Range& range : kSmallRanges) {
    SCOPED_TRACE(testing::Message() << "RandomBetween(" << range.lo << ", " << range.hi << ")");
    ExpectUniform(random, range.lo, range.hi);
  }
}

// Draws in quick succession, many within one clock reading's worth of time, must not repeat the way a
// generator restarted from the clock would.
TEST(ClockRandom, RapidDrawsLookIndependent) {
  ClockRandom random;
  std::set<int32_t> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(random.Between(0, 1'000'000'000));
  // Up to four repeats are allowed among 1000 draws from a billion values.
  EXPECT_GT(seen.size(), 995u);
}

TEST(ClockRandom, TwoGeneratorsStartedTogetherDiffer) {
  ClockRandom a;
  ClockRandom b;
  int differences = 0;
  for (int i = 0; i < 100; ++i) differences += a.Between(0, 1'000'000) != b.Between(0, 1'000'000);
  EXPECT_GT(differences, 95);
}

// Stirring mixes into the running state: the same clock reading twice does not bring back the same
// draws, and two clock readings one nanosecond apart lead to different draws.
TEST(Xoshiro256, StirringMixesRatherThanReseeds) {
  Xoshiro256 generator(1);
  generator.Stir(1000);
  const uint64_t first = generator.Next();
  generator.Stir(1000);
  EXPECT_NE(generator.Next(), first);

  Xoshiro256 one(5);
  Xoshiro256 other(5);
  one.Stir(123456789);
  other.Stir(123456790);
  EXPECT_NE(one.Next(), other.Next());
}

TEST(ForcedDraws, GivesTheListInOrderThenFallsThrough) {
  // The reference starts fresh from seed 7 and still matches after the three forced draws, so
  // forced draws do not advance the fallback.
  ForcedDraws random({1, 0, 15}, std::make_unique<SeededRandom>(7));
  SeededRandom reference(7);
  EXPECT_EQ(random.Between(0, 5), 1);
  EXPECT_EQ(random.Between(0, 5), 0);
  EXPECT_EQ(random.Between(10, 20), 15);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(random.Between(0, 100), reference.Between(0, 100));
}

TEST(ForcedDrawsDeathTest, DrawOutsideTheRangeEndsWithStatus2) {
  ForcedDraws random({1, 0, 15}, std::make_unique<SeededRandom>(7));
  // A forced value outside the asked range ends the process with status 2, counting draws from 1:
  // here the third draw, 15, is outside 0..5.
  EXPECT_EXIT(
      {
        random.Between(0, 5);
        random.Between(0, 5);
        random.Between(0, 5);
      },
      testing::ExitedWithCode(2), "gorvane: GORVANE_DRAWS: draw 3 is 15, outside RandomBetween\\(0, 5\\)");
  // The death test above ran in a child process, so this object is still at its first draw, and 1
  // is outside 2..5.
  EXPECT_EXIT(random.Between(2, 5), testing::ExitedWithCode(2),
              "draw 1 is 1, outside RandomBetween\\(2, 5\\)");
}

// Spaces around a number are allowed, but empty fields, other separators, fractions, values beyond
// int32_t and numbers separated only by a space are all rejected.
TEST(ParseDrawList, WholeNumbersSeparatedByCommas) {
  const struct {
    const char* text;
    std::optional<std::vector<int32_t>> draws;
  } kCases[] = {
      {"1,0,15", std::vector<int32_t>{1, 0, 15}},
      {"7", std::vector<int32_t>{7}},
      {" 4 , -2 ", std::vector<int32_t>{4, -2}},
      {"2147483647,-2147483648", std::vector<int32_t>{kMax, kMin}},
      {"", std::nullopt},
      {"1,,2", std::nullopt},
      {"1,2,", std::nullopt},
      {",1", std::nullopt},
      {"1,x", std::nullopt},
      {"1;2", std::nullopt},
      {"1.5", std::nullopt},
      {"2147483648", std::nullopt},
      {"3 4", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(ParseDrawList(c.text), c.draws) << '"' << c.text << '"';
}

// Sets the two variables for one test and puts back what was there.
class RandomEnvironmentTest : public testing::Test {
 protected:
  // Both variables are saved and then unset, so each test starts with neither set and sets only
  // what it needs.
  RandomEnvironmentTest() {
    for (auto& [name, old] : saved_) {
      if (const char* value = std::getenv(name)) old = value;
      unsetenv(name);
    }
  }
  ~RandomEnvironmentTest() override {
    for (const auto& [name, old] : saved_) {
      if (old) {
        setenv(name, old->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

 private:
  // Each variable's name with its value before the test, or empty if it was unset.
  std::pair<const char*, std::optional<std::string>> saved_[2] = {{"GORVANE_SEED", {}},
                                                                  {"GORVANE_DRAWS", {}}};
};

TEST_F(RandomEnvironmentTest, SeedGivesTheSeededSequence) {
  setenv("GORVANE_SEED", "5", 1);
  auto random = MakeRandomFromEnvironment();
  SeededRandom reference(5);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(random->Between(0, 1000), reference.Between(0, 1000));
}

TEST_F(RandomEnvironmentTest, DrawsComeFirstThenTheSeededSequence) {
  setenv("GORVANE_SEED", "5", 1);
  setenv("GORVANE_DRAWS", "89,3", 1);
  auto random = MakeRandomFromEnvironment();
  SeededRandom reference(5);
  EXPECT_EQ(random->Between(1, 100), 89);
  EXPECT_EQ(random->Between(0, 5), 3);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(random->Between(0, 1000), reference.Between(0, 1000));
}

TEST_F(RandomEnvironmentTest, NothingSetGivesTheClockSource) {
  auto random = MakeRandomFromEnvironment();
  // With neither variable set, the source must be a ClockRandom itself and not a wrapper.
  EXPECT_NE(dynamic_cast<ClockRandom*>(random.get()), nullptr);
}

TEST_F(RandomEnvironmentTest, MalformedValuesEndStartUpWithStatus2) {
  const struct {
    const char* variable;
    const char* value;
    const char* message;
  } kCases[] = {
      {"GORVANE_DRAWS", "1,,2",
       "gorvane: GORVANE_DRAWS: \"1,,2\" is not a comma-separated list of whole numbers"},
      {"GORVANE_SEED", "-4", "gorvane: GORVANE_SEED: \"-4\" is not a whole number"},
      {"GORVANE_SEED", "seven", "gorvane: GORVANE_SEED: \"seven\" is not a whole number"},
  };
  for (const auto& c : kCases) {
    // setenv runs inside the death test's child, so each case starts from the fixture's clean
    // environment.
    EXPECT_EXIT(
        {
          setenv(c.variable, c.value, 1);
          MakeRandomFromEnvironment();
        },
        testing::ExitedWithCode(2), c.message)
        << c.variable << "=" << c.value;
  }
}

}  // namespace
}  // namespace gv
