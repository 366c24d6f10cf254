// Any bytes as ips.dat: the book lists only entries that read back as themselves, within its bounds,
// and what it shows holds no control character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/online/AddressBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  const std::vector<gv::AddressEntry> book = gv::ParseAddressBook(contents);
  FUZZ_CHECK(book.size() <= gv::kMaxAddressEntries);
  for (const gv::AddressEntry& entry : book) {
    const auto again = gv::ParseAddressLine(gv::FormatAddressLine(entry));
    FUZZ_CHECK(again.has_value() && *again == entry);
  }
  for (const std::string& item : gv::AddressListItems(book)) {
    for (const char c : item) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
  }
  const int32_t next = gv::NextAnonymousNumber(book);
  FUZZ_CHECK(next >= 1 && static_cast<size_t>(next) <= book.size() + 1);
  return 0;
}
