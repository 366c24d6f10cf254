/*
 * Checks RandomName against scripted draws: the fixture loads the shipped name tables, and each
 * case queues, in order, the bounds and answer of every Between call RandomName must make. The
 * draws are a word count in 2..4, a gender in 0..2, one first-name index per word beyond the
 * surname from that gender's table, and then a surname index. Remaining() being 0 afterwards means
 * no queued draw was skipped and none went unused. A second test answers every draw far outside
 * its range and checks that each result lands on a range end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/NameTables.h"
#include "support/GameFixture.h"
#include "unit/name_data.h"

namespace gv::test {
namespace {

class RandomNameTest : public GameFixture {
 protected:
  void SetUp() override { LoadShippedNameTables(system, session); }

  // The draw that picks this surname.
  int32_t SurnameNumber(const std::string& surname) {
    const auto& table = session.Names().Surnames;
    const auto at = std::find(table.begin(), table.end(), surname);
    EXPECT_NE(at, table.end()) << surname;
    return static_cast<int32_t>(at - table.begin()) + 1;
  }
};

TEST_F(RandomNameTest, BuildsTheNameFromItsDrawsInOrder) {
  struct Case {
    int32_t words;
    int32_t gender;
    std::vector<int32_t> firstNames;
    std::string surname;
    std::string fullName;
    std::string firstName;
    bool female;
  };
  const Case cases[] = {
      {3, 0, {3, 4649}, "adams", "abba zorro adams", "abba", false},
      {2, 1, {1}, "abdi", "aaren abdi", "aaren", true},
      {4, 2, {7055, 2, 7054}, "van der linden", "zuzana aarika zulma van der linden", "zuzana", true},
      // A first name may come twice, and a capitalised surname keeps its capital.
      {3, 0, {1, 1}, "Kowalski", "aaron aaron Kowalski", "aaron", false},
  };
  for (const Case& c : cases) {
    // The first-name table drawn from depends on the gender: gender 0 gives male, while 1 and 2
    // both give female in these cases.
    const int32_t tableSize = c.female ? 7055 : 4650;
    random.Expect(2, 4, c.words);
    random.Expect(0, 2, c.gender);
    for (int32_t number : c.firstNames) random.Expect(1, tableSize, number);
    random.Expect(1, 1276, SurnameNumber(c.surname));

    // The record starts filled with other values and with the opposite gender, so the test can see
    // exactly which fields RandomName rewrites.
    CombatantRecord record{5, 77, 3, 1, "old full", "old", "name", !c.female, true, 2};
    RandomName(random, session.Names(), record);

    EXPECT_EQ(record.FullName, c.fullName);
    EXPECT_EQ(record.FirstName, c.firstName) << c.fullName;
    EXPECT_EQ(record.Surname, c.surname) << c.fullName;
    EXPECT_EQ(record.IsFemale, c.female) << c.fullName;
    EXPECT_EQ(record.Health, 77) << "only the name and gender change";
    EXPECT_TRUE(record.GunLoaded) << "only the name and gender change";
    EXPECT_EQ(random.Remaining(), 0u) << c.fullName;
  }
}

// A source that answers far outside every range it is asked for.
class Overshooting : public RandomSource {
 public:
  explicit Overshooting(int32_t by) : by_(by) {}
  // A positive offset lands above hi and any other offset lands below lo.
  int32_t Between(int32_t lo, int32_t hi) override { return by_ > 0 ? hi + by_ : lo + by_; }

 private:
  int32_t by_;
};

TEST_F(RandomNameTest, HoldsEveryDrawWithinItsRange) {
  Overshooting high(1000);
  CombatantRecord record;
  RandomName(high, session.Names(), record);
  // Every draw held at its top gives four words, female, and the last first name and last surname.
  EXPECT_EQ(record.FullName, "zuzana zuzana zuzana zverev");
  EXPECT_TRUE(record.IsFemale);

  Overshooting low(-1000);
  RandomName(low, session.Names(), record);
  EXPECT_EQ(record.FullName, "aaron aaron");
  EXPECT_FALSE(record.IsFemale);
}

}  // namespace
}  // namespace gv::test
