#include "shell/terminal/TerminalOutput.h"

#include <vector>

#include "platform/Speech.h"
#include "shell/terminal/WordWrap.h"

namespace gv {

namespace {

unsigned char Byte(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The length of the UTF-8 character at the front of text, or 0 when it is not one.
size_t Utf8Length(std::string_view text) {
  const unsigned char lead = Byte(text, 0);
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((Byte(text, i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// U+0080 to U+009F are control characters too (some terminals obey them).
bool IsC1Control(std::string_view character) {
  return character.size() == 2 && Byte(character, 0) == 0xC2 && Byte(character, 1) < 0xA0;
}

void AppendAscii(std::string& clean, char c) {
  if (c == '\t') {
    clean += ' ';
  } else if (c >= 0x20 && c != 0x7F) {
    clean += c;
  }
}

void AppendLatin1(std::string& clean, unsigned char c) {
  if (c < 0xA0) return;
  clean += static_cast<char>(0xC0 | (c >> 6));
  clean += static_cast<char>(0x80 | (c & 0x3F));
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string clean;
  for (size_t i = 0; i < text.size();) {
    if (Byte(text, i) < 0x80) {
      AppendAscii(clean, text[i++]);
      continue;
    }
    const size_t length = Utf8Length(text.substr(i));
    if (length == 0) {
      AppendLatin1(clean, Byte(text, i++));
      continue;
    }
    const std::string_view character = text.substr(i, length);
    if (!IsC1Control(character)) clean.append(character);
    i += length;
  }
  return clean;
}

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
