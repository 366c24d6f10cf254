/*
 * Checks the three shipped name tables and LoadNameTables, which reads them from the data folder.
 * ShippedNameTables tests load the real files through the linked folder and check sizes, ends,
 * order, character forms and the longest entry. NameTableFiles tests copy the files into the
 * program folder, change one at a time and load again. They expect either the same tables or a
 * RuntimeError that names the file and carries a number and a source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rules/NameTables.h"
#include "rules/RuntimeError.h"
#include "support/GameFixture.h"
#include "unit/name_data.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;

// True only for a non-empty run of a to z; capitals, spaces, hyphens and bytes above 127 all fail.
bool IsLowerWord(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string Lower(std::string text) {
  // The cast through unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string ReadAll(const fs::path& path) {
  // Binary mode keeps line ends as they are on disk, so the CRLF test converts the exact shipped
  // bytes.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// Each neighbouring pair (a, b) where a does not come strictly before b, by the given order.
template <typename Less>
std::vector<std::pair<std::string, std::string>> OutOfOrder(const std::vector<std::string>& table,
                                                            Less less) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 1; i < table.size(); ++i) {
    // The order is strict, so equal neighbours also count as out of order and a duplicate shows up
    // here too.
    if (!less(table[i - 1], table[i])) pairs.emplace_back(table[i - 1], table[i]);
  }
  return pairs;
}

class ShippedNameTables : public GameFixture {
 protected:
  void SetUp() override { LoadShippedNameTables(system, session); }
};

TEST_F(ShippedNameTables, HoldTheirSizesFirstAndLastEntries) {
  struct Expected {
    const std::vector<std::string>& table;
    size_t size;
    std::vector<std::string> first;
    std::vector<std::string> last;
  };
  const Expected tables[] = {
      {session.Names().MaleFirstNames, 4650, {"aaron", "ab", "abba"}, {"zorro", "zyack"}},
      {session.Names().FemaleFirstNames, 7055, {"aaren", "aarika"}, {"zulma", "zuzana"}},
      {session.Names().Surnames, 1276, {"aaron", "abdi", "adams"}, {"zochowski", "zverev"}},
  };
  for (const Expected& expected : tables) {
    // An ASSERT, so the comparisons at both ends never run past a short table.
    ASSERT_EQ(expected.table.size(), expected.size);
    EXPECT_TRUE(std::equal(expected.first.begin(), expected.first.end(), expected.table.begin()))
        << expected.table.front();
    // Reverse iterators line the last list up with the table's end: {"zorro", "zyack"} checks that
    // zyack is last and zorro comes just before it.
    EXPECT_TRUE(std::equal(expected.last.rbegin(), expected.last.rend(), expected.table.rbegin()))
        << expected.table.back();
    // A set drops repeats, so its size matches only when every entry is distinct.
    EXPECT_EQ(std::set<std::string>(expected.table.begin(), expected.table.end()).size(), expected.size)
        << "duplicates in the table starting " << expected.table.front();
  }
}

TEST_F(ShippedNameTables, AreInAlphabeticalOrderButForTwoMaleNames) {
  const auto byBytes = [](const std::string& a, const std::string& b) { return a < b; };
  // Surnames include capitalised entries, so they are compared after lowering; in byte order those
  // capitals would sort before every lower-case name.
  const auto ignoringCase = [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); };
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(OutOfOrder(session.Names().MaleFirstNames, byBytes),
            (Pairs{{"gregorio", "gregor"}, {"shell", "sheldon"}}));
  EXPECT_EQ(OutOfOrder(session.Names().FemaleFirstNames, byBytes), Pairs{});
  EXPECT_EQ(OutOfOrder(session.Names().Surnames, ignoringCase), Pairs{});
}

TEST_F(ShippedNameTables, FirstNamesAreLowerCaseWordsAndOnlyAFewSurnamesAreNot) {
  for (const auto* table : {&session.Names().MaleFirstNames, &session.Names().FemaleFirstNames}) {
    for (const std::string& name : *table) EXPECT_TRUE(IsLowerWord(name)) << name;
  }
  std::set<std::string> capitalised, spaced, hyphenated;
  for (const std::string& name : session.Names().Surnames) {
    if (IsLowerWord(name)) continue;
    // The branches are tried in this order, so a capitalised name with a space counts as spaced;
    // any other form fails the test.
    if (std::isupper(static_cast<unsigned char>(name[0])) && IsLowerWord(name.substr(1))) {
      capitalised.insert(name);
    } else if (name.find(' ') != std::string::npos) {
      spaced.insert(name);
    } else if (name.find('-') != std::string::npos) {
      hyphenated.insert(name);
    } else {
      ADD_FAILURE() << "unexpected surname form: " << name;
    }
  }
  EXPECT_EQ(capitalised, (std::set<std::string>{"Kowalski", "Lindqvist", "Moreau"}));
  EXPECT_EQ(spaced, (std::set<std::string>{"van pelt", "van der linden", "de la cruz"}));
  // Only one hyphenated name is checked by value; the other three are only counted.
  EXPECT_EQ(hyphenated.size(), 4u);
  EXPECT_TRUE(hyphenated.count("al-haddad"));
}

TEST_F(ShippedNameTables, LongestEntryHasFourteenCharacters) {
  std::string longest;
  for (const auto* table :
       {&session.Names().MaleFirstNames, &session.Names().FemaleFirstNames, &session.Names().Surnames}) {
    for (const std::string& name : *table) {
      // Strict greater keeps the earliest of equally long entries, scanning male names, then
      // female names, then surnames.
      if (name.size() > longest.size()) longest = name;
    }
  }
  EXPECT_EQ(longest, "van der linden");
  EXPECT_EQ(longest.size(), 14u);
}

// A private copy of the shipped tables that a test may spoil.
class NameTableFiles : public GameFixture {
 protected:
  void SetUp() override { CopyShippedTables(); }
  // These are real copies, not a link, so writes here cannot reach the shipped files; removing the
  // folder first lets each case start from intact tables.
  void CopyShippedTables() const {
    fs::remove_all(DataFolder());
    fs::create_directory(DataFolder());
    for (const char* file : {"male_first_names.txt", "female_first_names.txt", "surnames.txt"}) {
      fs::copy_file(ShippedDataFolder() / file, DataFolder() / file);
    }
  }
  fs::path DataFolder() const { return fs::path(system.folder) / "data"; }
  void Write(const char* file, const std::string& contents) const {
    // trunc replaces the whole file, and binary mode writes \r and a missing final line end
    // exactly as given.
    std::ofstream(DataFolder() / file, std::ios::binary | std::ios::trunc) << contents;
  }
  std::string Shipped(const char* file) const { return ReadAll(ShippedDataFolder() / file); }
};

TEST_F(NameTableFiles, WindowsLineEndsAndAMissingLastLineEndAreRead) {
  std::string crlf;
  // Every LF becomes CRLF, so each surname line ends in \r\n.
  for (char c : Shipped("surnames.txt")) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Write("surnames.txt", crlf);
  std::string male = Shipped("male_first_names.txt");
  // Drops the final line end, so the last name, zyack, ends the file with none.
  male.pop_back();
  Write("male_first_names.txt", male);

  session.Names() = LoadNameTables(system.folder);

  ASSERT_EQ(session.Names().Surnames.size(), 1276u);
  // Exact matches at both ends and for a spaced name show that the \r is stripped, not kept as
  // part of the names.
  EXPECT_EQ(session.Names().Surnames.front(), "aaron");
  EXPECT_EQ(session.Names().Surnames.back(), "zverev");
  EXPECT_TRUE(std::count(session.Names().Surnames.begin(), session.Names().Surnames.end(), "van der linden"));
  ASSERT_EQ(session.Names().MaleFirstNames.size(), 4650u);
  EXPECT_EQ(session.Names().MaleFirstNames.back(), "zyack");
}

TEST_F(NameTableFiles, ABrokenTableStopsTheLoadNamingTheFile) {
  struct Case {
    const char* label;
    const char* file;
    std::string contents;  // empty with remove: the file is deleted
    bool remove;
    int32_t number;
    const char* described;
  };
  const std::string female = Shipped("female_first_names.txt");
  const std::string surnames = Shipped("surnames.txt");
  std::string gap = surnames;
  gap.replace(gap.find("\nadams\n"), 7, "\n\n");
  // For "one short", rfind starts at size minus 2 to skip the trailing line end, so it finds the
  // line end before the last name; keeping everything up to it drops exactly that name, 7055 to
  // 7054. The huge case is 3 << 20, or 3,145,728 bytes on one line, and is rejected for its size
  // rather than its count.
  const Case cases[] = {
      {"missing", "male_first_names.txt", "", true, 53,
       "The name table data/male_first_names.txt is missing or cannot be opened."},
      {"one short", "female_first_names.txt", female.substr(0, female.rfind('\n', female.size() - 2) + 1),
       false, 321, "The name table data/female_first_names.txt holds 7054 names where 7055 are needed."},
      {"one too many", "surnames.txt", surnames + "zz\n", false, 321,
       "The name table data/surnames.txt holds 1277 names where 1276 are needed."},
      {"empty", "surnames.txt", "", false, 321,
       "The name table data/surnames.txt holds 0 names where 1276 are needed."},
      {"empty line", "surnames.txt", gap, false, 321,
       "The name table data/surnames.txt has an empty line 3."},
      {"huge", "surnames.txt", std::string(3 << 20, 'a'), false, 321,
       "The name table data/surnames.txt is far too large to be a name table."},
  };
  for (const Case& c : cases) {
    // Each case restores all three tables first, so only the one file it changes is broken.
    CopyShippedTables();
    if (c.remove) {
      fs::remove(DataFolder() / c.file);
    } else {
      Write(c.file, c.contents);
    }
    try {
      LoadNameTables(system.folder);
      ADD_FAILURE() << c.label << ": the load went through";
    } catch (const RuntimeError& error) {
      // The message names the file by its data/ path, so a reader can tell which table failed.
      EXPECT_STREQ(error.what(), c.described) << c.label;
      EXPECT_EQ(error.Number(), c.number) << c.label;
      EXPECT_EQ(error.Source(), "NameTables.LoadNameTables") << c.label;
    }
  }
}

}  // namespace
}  // namespace gv::test
