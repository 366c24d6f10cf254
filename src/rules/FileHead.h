#pragma once
// Reading a file that should be small without trusting it to be: no more than a limit is ever read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace gv {

// The file's first `limit` bytes and one more when there are, so that the caller can tell a file too
// long to be what it should; none when the file cannot be opened or read.
std::optional<std::string> ReadFileHead(const std::filesystem::path& path, size_t limit);

}  // namespace gv
