#pragma once
// Well-formed UTF-8, as the Unicode standard defines it: no overlong forms, no surrogates, nothing
// above U+10FFFF. Keys and printed text both go through here, so that neither lets a malformed
// character reach the terminal.
#include <cstddef>
#include <string_view>

namespace gv {

// What the bytes at the front of a text are.
struct Utf8Front {
  size_t length = 0;        // the whole character's length; 0 when the bytes cannot start one
  bool incomplete = false;  // the text ends inside a character that may still come out well formed
};

// Reads the character at the front of a non-empty text. An ASCII byte is a character of length 1.
Utf8Front ReadUtf8(std::string_view text);

}  // namespace gv
