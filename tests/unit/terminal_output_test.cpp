#include <gtest/gtest.h>

#include <string>

#include "shell/terminal/TerminalOutput.h"

namespace gv {
namespace {

// Only well-formed UTF-8 is printed as it came; any other byte is read as a Latin-1 character, so a
// malformed sequence can neither reach the terminal nor smuggle in a control (9B is the 8-bit CSI).
TEST(PrintableText, PassesWellFormedUtf8AndReadsEverythingElseAsLatin1) {
  struct TextCase {
    std::string text;
    std::string printed;
  };
  const TextCase cases[] = {
      {"plain", "plain"},
      {"\xC2\xA3 \xE2\x82\xAC \xF0\x9F\x8E\xB5 \xF4\x8F\xBF\xBF",
       "\xC2\xA3 \xE2\x82\xAC \xF0\x9F\x8E\xB5 \xF4\x8F\xBF\xBF"},
      // C0 and C1 controls go; a tab keeps words apart.
      {"a\x01\x1b\x7f\tb\xC2\x85\xC2\x9B", "a b"},
      // Overlong forms of ESC and of "/": their lead byte is shown, the rest (C1 range) dropped.
      {"\xE0\x80\x9B", "\xC3\xA0"},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"\xF0\x80\x80\xAF", "\xC3\xB0\xC2\xAF"},
      // A surrogate and a code point above U+10FFFF.
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0"},
      {"\xF4\x90\x80\x80", "\xC3\xB4"},
      // Cut short at the end of the text.
      {"\xE2\x82", "\xC3\xA2"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(PrintableText(c.text), c.printed) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace gv
