/*
 * Gives each fixture a fresh folder under the system temporary directory, deleted with its
 * contents on destruction; the helpers work on names inside it, ReplaceFile on a full path.
 */
#include "support/FakeSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gv::test {

FakeSystem::FakeSystem() {
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs this writable buffer ending in
  // those six characters.
  std::string pattern = (std::filesystem::temp_directory_path() / "gorvane-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder = pattern;
}

FakeSystem::~FakeSystem() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

bool FakeSystem::ReplaceFile(const std::string& path, const std::string& contents) {
  if (refuseWrites) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  file.close();
  // False if opening, writing or closing failed.
  return static_cast<bool>(file);
}

std::string FakeSystem::ReadFile(const std::string& name) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream file(folder + "/" + name, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

void FakeSystem::WriteFile(const std::string& name, const std::string& contents) const {
  std::ofstream(folder + "/" + name, std::ios::binary) << contents;
}

bool FakeSystem::FileExists(const std::string& name) const {
  return std::filesystem::exists(folder + "/" + name);
}

}  // namespace gv::test
