/*
 * Keeps at most one open typed line, ended by a newline before any other printed line so output
 * never joins it; each call builds its text first and writes it with a single flush.
 */
#include "shell/terminal/TerminalOutput.h"

namespace gv {

namespace {

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

void TerminalOutput::Lines(std::string_view text) {
  std::string block;
  size_t start = 0;
  // Runs once more at the end: "a\n" yields "a", then an empty last piece, which is blank and
  // skipped.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = PrintableText(text.substr(start, end - start));
    if (!IsBlank(line)) {
      block += line + '\n';
      lastLine_ = std::move(line);
    }
    // "a\r\nb": the break at 1 is CR LF, so the next line starts at 3.
    start = end + ((text.substr(end, 2) == "\r\n") ? 2 : 1);
  }
  if (block.empty()) return;
  CloseEdit();
  out_ << block << std::flush;
}

void TerminalOutput::BeginEdit(std::string_view text, uint64_t owner) {
  CloseEdit();
  out_ << PrintableText(text) << std::flush;
  editOwner_ = owner;
}

void TerminalOutput::Echo(std::string_view text) {
  out_ << PrintableText(text) << std::flush;
}

void TerminalOutput::EraseOne() {
  out_ << "\b \b" << std::flush;
}

void TerminalOutput::EndEdit() {
  CloseEdit();
}

void TerminalOutput::CloseEdit() {
  // With no line being typed, nothing is ended.
  if (editOwner_ == 0) return;
  out_ << '\n' << std::flush;
  editOwner_ = 0;
  lastLine_.clear();
}

}  // namespace gv
