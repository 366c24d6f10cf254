// The coding of mn.dat. It works on bytes, so a name in any encoding (UTF-8 included) comes back
// exactly as it went in.
#include "rules/NameCoding.h"

namespace gv {

std::string ReverseText(const std::string& text) {
  return std::string(text.rbegin(), text.rend());
}

std::string MirrorLetters(const std::string& text) {
  std::string mirrored = text;
  for (char& c : mirrored) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + 'z' - c);
  }
  return mirrored;
}

// Codes 1 to 255 form a ring: shifting up past 255 comes round to 1, shifting down below 1 comes
// round to 255, so a shift by -n is undone by a shift by n.
std::string ShiftCodes(const std::string& text, int n) {
  std::string shifted = text;
  for (char& c : shifted) {
    int code = static_cast<unsigned char>(c);
    if (n > 0 && code > 255 - n) code -= 255;
    if (n < 0 && code < 1 - n) code += 255;
    c = static_cast<char>(static_cast<unsigned char>(code + n));
  }
  return shifted;
}

std::string Encode(const std::string& text) {
  return ShiftCodes(MirrorLetters(ReverseText(text)), -3);
}

std::string Decode(const std::string& text) {
  return ReverseText(MirrorLetters(ShiftCodes(text, 3)));
}

}  // namespace gv
