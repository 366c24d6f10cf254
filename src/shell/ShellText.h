#pragma once
// Text as every front end shows it: cleaned of what a screen or a screen reader must not be given,
// and the few words that name a box.
#include <string>
#include <string_view>

namespace gv {

// Text as it may be shown: C0 and C1 control characters removed (a tab becomes a space, so that words
// stay apart), and bytes that are not well-formed UTF-8 (overlong forms and surrogates included) read
// as Latin-1, since files and peers may send either.
std::string PrintableText(std::string_view text);

// What names a box in the "Back to:" line: the first words of its title, or of its text when it has
// no title.
std::string BoxLabel(const std::string& title, const std::string& text);

}  // namespace gv
