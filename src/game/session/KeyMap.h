#pragma once
// What the typing keys put into the cheat prompt, on a United Kingdom layout.
#include <optional>
#include <string>

namespace gv {

// The character a key adds to the cheat prompt (UTF-8), or none for a key that types nothing.
std::optional<std::string> CheatCharacter(int keyCode, int shift);

}  // namespace gv
