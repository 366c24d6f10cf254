#pragma once
// The reversible coding of mn.dat, on bytes.
#include <string>

namespace gv {

std::string ReverseText(const std::string& text);
std::string MirrorLetters(const std::string& text);
std::string ShiftCodes(const std::string& text, int n);
std::string Encode(const std::string& text);
std::string Decode(const std::string& text);

}  // namespace gv
