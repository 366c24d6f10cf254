#include "rules/NameTables.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "rules/Clamp.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

// One table file under data/ and the number of names it must hold. RandomName draws over exactly
// these sizes, so a file of any other length is a broken installation, not a shorter list.
struct TableFile {
  const char* file;
  size_t entries;
  std::vector<std::string> NameTables::*table;
};

constexpr TableFile kTableFiles[] = {
    {"male_first_names.txt", 4650, &NameTables::MaleFirstNames},
    {"female_first_names.txt", 7055, &NameTables::FemaleFirstNames},
    {"surnames.txt", 1276, &NameTables::Surnames},
};

// The tables are well under 100 KB each; a file many times that size is not one of them and is
// not read into memory whole.
constexpr size_t kMaxTableBytes = 1 << 20;

[[noreturn]] void TableFailure(int32_t number, const std::string& description) {
  throw RuntimeError(number, description, "NameTables.LoadNameTables");
}

std::string ReadTableFile(const std::string& shownName, const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    TableFailure(kErrFileNotFound, "The name table " + shownName + " is missing or cannot be opened.");
  std::string contents(kMaxTableBytes + 1, '\0');
  file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (file.bad()) TableFailure(kErrFileNotFound, "The name table " + shownName + " cannot be read.");
  contents.resize(static_cast<size_t>(file.gcount()));
  if (contents.size() > kMaxTableBytes) {
    TableFailure(kErrBadFileFormat, "The name table " + shownName + " is far too large to be a name table.");
  }
  return contents;
}

// One name a line; the last line's end is optional, and Windows line ends are taken too.
std::vector<std::string> SplitLines(std::string contents) {
  std::vector<std::string> lines;
  if (!contents.empty() && contents.back() == '\n') contents.pop_back();
  if (contents.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t end = contents.find('\n', start);
    std::string line = contents.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

std::vector<std::string> LoadTable(const std::string& resourceFolder, const TableFile& table) {
  const std::string shownName = std::string("data/") + table.file;
  const auto path = std::filesystem::path(resourceFolder) / "data" / table.file;
  std::vector<std::string> names = SplitLines(ReadTableFile(shownName, path));
  if (names.size() != table.entries) {
    TableFailure(kErrBadFileFormat, "The name table " + shownName + " holds " + std::to_string(names.size()) +
                                        " names where " + std::to_string(table.entries) + " are needed.");
  }
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) {
      TableFailure(kErrBadFileFormat,
                   "The name table " + shownName + " has an empty line " + std::to_string(i + 1) + ".");
    }
  }
  return names;
}

// Draws an entry numbered from 1, held within the table whatever the draw gives.
const std::string& DrawFrom(RandomSource& random, const std::vector<std::string>& table) {
  // Drawing from an empty table would ask for the range 1 to 0.
  if (table.empty()) {
    throw RuntimeError(kErrSubscriptOutOfRange, "The name tables are not loaded.", "NameTables.RandomName");
  }
  const auto size = static_cast<int32_t>(table.size());
  return table[static_cast<size_t>(Clamp(random.Between(1, size), 1, size) - 1)];
}

}  // namespace

NameTables LoadNameTables(const std::string& resourceFolder) {
  NameTables loaded;
  for (const TableFile& table : kTableFiles) loaded.*table.table = LoadTable(resourceFolder, table);
  return loaded;
}

void RandomName(RandomSource& random, const NameTables& tables, CombatantRecord& record) {
  const int32_t wordCount = Clamp(random.Between(2, 4), 2, 4);
  const bool female = Clamp(random.Between(0, 2), 0, 2) != 0;
  const auto& firstNames = female ? tables.FemaleFirstNames : tables.MaleFirstNames;
  std::vector<std::string> words;
  for (int32_t word = 1; word < wordCount; ++word) words.push_back(DrawFrom(random, firstNames));
  words.push_back(DrawFrom(random, tables.Surnames));

  std::string fullName = words.front();
  for (size_t word = 1; word < words.size(); ++word) fullName += " " + words[word];
  record.FullName = fullName;
  record.FirstName = words.front();
  record.Surname = words.back();
  record.IsFemale = female;
}

}  // namespace gv
