// Text from files and peers on its way to the terminal: whatever comes in, what is printed is
// well-formed UTF-8 without a control character, so nothing can steer the terminal.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "shell/Utf8.h"
#include "shell/terminal/TerminalOutput.h"

namespace {

void CheckPrintable(std::string_view text, bool allowNewlines) {
  for (size_t i = 0; i < text.size();) {
    const gv::Utf8Front front = gv::ReadUtf8(text.substr(i));
    FUZZ_CHECK(front.length > 0);
    const auto lead = static_cast<unsigned char>(text[i]);
    if (front.length == 1) {
      FUZZ_CHECK((lead >= 0x20 && lead != 0x7F) || (allowNewlines && lead == '\n'));
    } else if (front.length == 2) {
      FUZZ_CHECK(!(lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0));  // C1
    }
    i += front.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckPrintable(gv::PrintableText(text), false);

  std::ostringstream screen;
  gv::TerminalOutput output(screen);
  output.Lines(text);
  output.BeginEdit(text, 1);
  output.Echo(text);
  output.EndEdit();
  CheckPrintable(screen.str(), true);
  return 0;
}
