#include "shell/terminal/WordWrap.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace gv {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset where the character after the first `columns` characters of text starts.
size_t OffsetOfColumn(std::string_view text, size_t columns) {
  size_t at = 0;
  for (size_t seen = 0; at < text.size(); ++at) {
    if (IsContinuation(text[at])) continue;
    if (seen++ == columns) break;
  }
  return at;
}

// Where the first row of text ends: after the last space-separated word that fits, or inside the
// first word when even that does not fit (fits, the end of a full row, is past one character).
size_t RowEnd(std::string_view text, size_t fits) {
  if (fits >= text.size()) return text.size();
  // A break exactly at the end of the row still fits: the space itself is dropped.
  const size_t space = text.rfind(' ', fits);
  const size_t wordStart = text.find_first_not_of(' ');
  if (space != std::string_view::npos && space > wordStart) return space;
  return fits;
}

}  // namespace

std::vector<std::string> WrapToWidth(std::string_view line, int columns) {
  if (columns <= 0) return {std::string(line)};
  std::vector<std::string> rows;
  std::string_view rest = line;
  for (;;) {
    const size_t end = RowEnd(rest, OffsetOfColumn(rest, static_cast<size_t>(columns)));
    std::string_view row = rest.substr(0, end);
    if (end < rest.size()) row = row.substr(0, row.find_last_not_of(' ') + 1);
    rows.emplace_back(row);
    const size_t next = rest.find_first_not_of(' ', end);
    if (next == std::string_view::npos) break;
    rest = rest.substr(next);
  }
  return rows;
}

int TerminalColumns(int fd) {
  winsize size{};
  if (!isatty(fd) || ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace gv
