#include "shell/ShellText.h"

#include <algorithm>

#include "shell/Utf8.h"

namespace gv {

namespace {

// How much of a box's title or text names it in the "Back to:" line.
constexpr size_t kBackToWords = 6;

unsigned char Byte(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The length of the well-formed UTF-8 character at the front of text, or 0 when it is not one.
size_t Utf8Length(std::string_view text) {
  return ReadUtf8(text).length;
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

// The first few words of a text, to name a box that has no title of its own.
std::string FirstWords(const std::string& text) {
  std::string spaced = text;
  std::replace_if(
      spaced.begin(), spaced.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  const std::string clean = PrintableText(spaced);
  std::string words;
  size_t count = 0;
  size_t pos = clean.find_first_not_of(' ');
  while (pos != std::string::npos && count < kBackToWords) {
    const size_t end = std::min(clean.find(' ', pos), clean.size());
    if (!words.empty()) words += ' ';
    words += clean.substr(pos, end - pos);
    ++count;
    pos = clean.find_first_not_of(' ', end);
  }
  return words;
}

}  // namespace

std::string BoxLabel(const std::string& title, const std::string& text) {
  return title.empty() ? FirstWords(text) : FirstWords(title);
}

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

}  // namespace gv
