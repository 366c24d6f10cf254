/*
 * Reads at most limit plus one bytes of a binary file, so an oversized file shows up as one extra
 * byte without being read whole.
 */
#include "rules/FileHead.h"

#include <fstream>

namespace gv {

std::optional<std::string> ReadFileHead(const std::filesystem::path& path, size_t limit) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string head(limit + 1, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  if (file.bad()) return std::nullopt;
  head.resize(static_cast<size_t>(file.gcount()));
  return head;
}

}  // namespace gv
