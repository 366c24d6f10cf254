/*
 * Reads, lists and appends entries of the ips.dat address book. Reading caps the bytes at
 * kMaxReadBytes. ParseAddressBook then keeps at most kMaxAddressEntries well-formed lines and
 * skips overlong ones. Appending copies the file to a ".tmp" beside it, appends one line and
 * renames the copy over the original. OfferToSaveIP ties these together: it checks the ip, reads
 * the book, skips known addresses, asks the user, then appends.
 */
#include "game/online/AddressBook.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

#include "game/online/Protocol.h"
#include "platform/Shell.h"
#include "rules/FileHead.h"

namespace gv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kAnonymous = "Anonymous";
// Enough for every entry the list shows at the longest line allowed.
constexpr size_t kMaxReadBytes = kMaxAddressEntries * (kMaxAddressLineBytes + kLineEnd.size());
// An ip longer than this is not offered for saving.
constexpr size_t kMaxStoredIpBytes = 255;

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // The C0 controls and DEL count. Bytes 0x80 and above pass, so multi-byte names are kept.
  return byte < 0x20 || byte == 0x7F;
}

// Text that reads back from a line as itself: no field separator, no line break.
bool IsStorableField(std::string_view text) {
  return text.find('#') == std::string_view::npos && std::none_of(text.begin(), text.end(), IsControl);
}

// Control characters are removed first, then every "#", so a typed "Bo#b" is stored as "Bob".
std::string StorableName(std::string_view typed) {
  std::string name = WithoutControlCharacters(typed);
  std::erase(name, '#');
  return name;
}

// Whether the file is missing, empty or ends with a line end; an error counts as no.
bool EndsWithLineBreak(const std::filesystem::path& file) {
  std::error_code error;
  // If the existence check itself fails, error is set and the result is false.
  if (!std::filesystem::exists(file, error)) return !error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return false;
  if (size == 0) return true;
  std::ifstream in(file, std::ios::binary);
  // Only the final byte is read and tested for CR or LF.
  in.seekg(-1, std::ios::end);
  char last = 0;
  return in.get(last) && (last == '\n' || last == '\r');
}

// The old contents in a temporary file beside the old one, ready for appending.
bool CopyToTemporary(const std::filesystem::path& file, const std::filesystem::path& temporary) {
  std::error_code error;
  // Any stale temporary is removed first. A missing original gives an empty temporary, so the
  // append below creates the first line.
  std::filesystem::remove(temporary, error);
  if (!std::filesystem::exists(file, error))
    return !error && std::ofstream(temporary, std::ios::binary).good();
  return std::filesystem::copy_file(file, temporary, std::filesystem::copy_options::overwrite_existing,
                                    error);
}

}  // namespace

std::optional<AddressEntry> ParseAddressLine(std::string_view line) {
  const size_t hash = line.find('#');
  if (hash == std::string_view::npos || line.find('#', hash + 1) != std::string_view::npos)
    return std::nullopt;
  return AddressEntry{std::string(line.substr(0, hash)), std::string(line.substr(hash + 1))};
}

std::string FormatAddressLine(const AddressEntry& entry) {
  return entry.name + "#" + entry.ip;
}

std::vector<AddressEntry> ParseAddressBook(std::string_view contents) {
  std::vector<AddressEntry> entries;
  size_t start = 0;
  // Parsing stops at the end of the contents or once kMaxAddressEntries entries are kept; lines
  // after that are not read.
  while (start < contents.size() && entries.size() < kMaxAddressEntries) {
    // CR LF ends a line; a lone CR or LF does too, so that a file edited elsewhere still reads.
    size_t end = contents.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = contents.size();
    const std::string_view line = contents.substr(start, end - start);
    // An overlong line is skipped but still stepped over, so the following lines parse normally.
    if (line.size() <= kMaxAddressLineBytes) {
      if (auto entry = ParseAddressLine(line)) entries.push_back(std::move(*entry));
    }
    // CR LF is stepped over as two bytes and a lone CR or LF as one. When end equals the size, the
    // substr is empty, start becomes size + 1, and the loop ends.
    start = end + (contents.substr(end, 2) == kLineEnd ? 2 : 1);
  }
  return entries;
}

std::vector<AddressEntry> ReadAddressBook(const std::filesystem::path& file) {
  std::optional<std::string> contents = ReadFileHead(file, kMaxReadBytes);
  if (!contents) return {};
  // The contents are cut to kMaxReadBytes whatever ReadFileHead returned, so the parse never sees
  // more.
  contents->resize(std::min(contents->size(), kMaxReadBytes));
  return ParseAddressBook(*contents);
}

std::vector<std::string> AddressListItems(const std::vector<AddressEntry>& entries) {
  std::vector<std::string> items;
  items.reserve(entries.size());
  for (const AddressEntry& entry : entries) {
    items.push_back(WithoutControlCharacters(entry.name + " (" + entry.ip + ")"));
  }
  return items;
}

std::optional<std::string> PickListedIP(const std::vector<AddressEntry>& entries, int index) {
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return std::nullopt;
  return entries[static_cast<size_t>(index)].ip;
}

int32_t NextAnonymousNumber(const std::vector<AddressEntry>& entries) {
  const auto anonymous = std::count_if(entries.begin(), entries.end(), [](const AddressEntry& entry) {
    return entry.name.starts_with(kAnonymous);
  });
  // Entries "Anonymous1" and "Anonymous2" give 3.
  return static_cast<int32_t>(anonymous) + 1;
}

bool IsKnownAddress(const std::vector<AddressEntry>& entries, std::string_view ip) {
  return std::any_of(entries.begin(), entries.end(),
                     [ip](const AddressEntry& entry) { return entry.ip == ip; });
}

bool AppendAddress(const std::filesystem::path& file, const AddressEntry& entry) {
  const std::string line = FormatAddressLine(entry);
  if (!IsStorableField(entry.name) || !IsStorableField(entry.ip) || line.size() > kMaxAddressLineBytes) {
    return false;
  }
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  // This is checked on the original file before it is copied, so the copy gets the same missing
  // line end filled in.
  const bool needsLineBreak = !EndsWithLineBreak(file);
  std::error_code error;
  if (!CopyToTemporary(file, temporary)) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  std::ofstream out(temporary, std::ios::binary | std::ios::app);
  if (needsLineBreak) out << kLineEnd;
  out << line << kLineEnd;
  out.flush();
  out.close();
  // The rename runs only if every write and the close succeeded. On any failure the temporary is
  // removed and the original is left as it was.
  if (out) std::filesystem::rename(temporary, file, error);
  if (!out || error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

SaveOffer OfferToSaveIP(Shell& shell, const std::filesystem::path& file, const std::string& ip,
                        const std::string& typedName) {
  // This check comes before any file read or question, so an unstorable ip returns without
  // touching the book.
  if (ip.empty() || ip.size() > kMaxStoredIpBytes || !IsStorableField(ip)) return SaveOffer::NotSaveable;
  const std::vector<AddressEntry> entries = ReadAddressBook(file);
  if (IsKnownAddress(entries, ip)) return SaveOffer::AlreadyKnown;
  std::string name = StorableName(typedName);
  // The fallback number is computed from the book as just read, before the user is asked.
  if (name.empty()) name = std::string(kAnonymous) + std::to_string(NextAnonymousNumber(entries));
  const MsgAnswer answer =
      shell.MessageBox("The IP address you entered doesn't exist in your IP list. Do you wish to add it?",
                       "Save IP address", MsgButtons::YesNo, MsgIcon::Question);
  if (answer != MsgAnswer::Yes) return SaveOffer::Declined;
  // The file is read again inside the append, and only the stored name and ip are written.
  if (AppendAddress(file, {name, ip})) return SaveOffer::Saved;
  shell.MessageBox("The address could not be saved in " + file.filename().string() + ".", "", MsgButtons::Ok,
                   MsgIcon::None);
  return SaveOffer::SaveFailed;
}

}  // namespace gv
