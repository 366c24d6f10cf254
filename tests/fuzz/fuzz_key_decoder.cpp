// Bytes from the keyboard, or from whatever writes to the terminal, in chunks of any size with the
// escape pause falling anywhere: every key that comes out types well-formed UTF-8 (or nothing) and
// the decoder never holds more than one unfinished sequence.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "shell/Utf8.h"
#include "shell/terminal/KeyDecoder.h"

namespace {

void CheckKeys(const std::vector<gv::KeyPress>& keys) {
  for (const gv::KeyPress& key : keys) {
    FUZZ_CHECK(key.keyCode >= 0 && key.keyCode <= 255);
    FUZZ_CHECK(key.shift >= 0 && key.shift <= (gv::kShift | gv::kCtrl | gv::kAlt));
    if (key.text.empty()) continue;
    const gv::Utf8Front front = gv::ReadUtf8(key.text);
    FUZZ_CHECK(front.length == key.text.size());
    FUZZ_CHECK(static_cast<unsigned char>(key.text[0]) >= 0x20);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  gv::KeyDecoder decoder;
  while (input.remaining_bytes() > 0) {
    const auto chunk = input.ConsumeIntegralInRange<size_t>(0, 64);
    const bool pause = input.ConsumeBool();
    CheckKeys(decoder.Feed(input.ConsumeBytesAsString(chunk)));
    if (pause) {
      CheckKeys(decoder.Flush());
      FUZZ_CHECK(!decoder.HoldsEscape());
    }
  }
  CheckKeys(decoder.Flush());
  return 0;
}
