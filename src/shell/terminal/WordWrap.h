#pragma once
// Long lines broken at spaces to the width of the terminal, so that a screen reader reading line by
// line never speaks half a word.
#include <string>
#include <string_view>
#include <vector>

namespace gv {

// line as rows of at most columns characters (UTF-8 characters count one column each). Rows break at
// spaces, which are dropped at the break; a word longer than a row is cut. columns of 0 or less: the
// line as it is.
std::vector<std::string> WrapToWidth(std::string_view line, int columns);

// The width of the terminal on fd in columns, read afresh on each call so that a resized window is
// followed; 0 when fd is not a terminal.
int TerminalColumns(int fd);

}  // namespace gv
