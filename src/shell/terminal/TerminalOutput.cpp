#include "shell/terminal/TerminalOutput.h"

#include <vector>

#include "platform/Speech.h"
#include "shell/terminal/WordWrap.h"

namespace gv {

namespace {

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

int TerminalOutput::Columns() const {
  return columns_ ? columns_() : 0;
}

void TerminalOutput::NewBox() {
  if (speech_) speech_->Interrupt();
}

void TerminalOutput::Lines(std::string_view text) {
  const int columns = Columns();
  std::string block;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = PrintableText(text.substr(start, end - start));
    if (!IsBlank(line)) {
      for (const std::string& row : WrapToWidth(line, columns)) block += row + '\n';
      if (speech_) speech_->Say(line);
      lastLine_ = std::move(line);
    }
    start = end + ((text.substr(end, 2) == "\r\n") ? 2 : 1);
  }
  if (block.empty()) return;
  CloseEdit();
  out_ << block << std::flush;
}

void TerminalOutput::BeginEdit(std::string_view text, uint64_t owner) {
  CloseEdit();
  const std::string prompt = PrintableText(text);
  // The prompt's last row is the line typed into, with room left on it for typing to start; the rows
  // before it are whole lines.
  const int columns = Columns();
  const std::vector<std::string> rows = WrapToWidth(prompt, columns > 1 ? columns - 1 : columns);
  for (size_t i = 0; i + 1 < rows.size(); ++i) out_ << rows[i] << '\n';
  out_ << rows.back() << std::flush;
  if (speech_) speech_->Say(prompt);
  editOwner_ = owner;
}

void TerminalOutput::Echo(std::string_view text) {
  const std::string typed = PrintableText(text);
  out_ << typed << std::flush;
  if (speech_ && !typed.empty()) speech_->SayCharacter(typed);
}

void TerminalOutput::EraseOne() {
  out_ << "\b \b" << std::flush;
}

void TerminalOutput::EndEdit() {
  CloseEdit();
}

void TerminalOutput::CloseEdit() {
  if (editOwner_ == 0) return;
  out_ << '\n' << std::flush;
  editOwner_ = 0;
  lastLine_.clear();
}

}  // namespace gv
