#pragma once
// The address book ips.dat: one line per saved opponent, name "#" address, each ended by CR LF.
// Lines are only ever appended; a line that is not exactly name "#" address is kept in the file but
// neither shown nor counted. The file is read with bounds (line length, number of entries), so a
// damaged or hostile file can cost neither memory nor entries.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gv {

class Shell;

struct AddressEntry {
  std::string name;
  std::string ip;
  bool operator==(const AddressEntry&) const = default;
};

inline constexpr std::string_view kAddressBookFile = "ips.dat";
// Longer lines are skipped; entries past the count are not listed (the file keeps them all).
inline constexpr size_t kMaxAddressLineBytes = 512;
inline constexpr size_t kMaxAddressEntries = 1000;

// A well-formed line (without its line end) has exactly one "#": the name before it, the ip after.
std::optional<AddressEntry> ParseAddressLine(std::string_view line);
// name "#" ip, without the line end.
std::string FormatAddressLine(const AddressEntry& entry);
// The well-formed lines of a whole file's contents, in file order, within the bounds above.
std::vector<AddressEntry> ParseAddressBook(std::string_view contents);
// Reads ips.dat; a missing or unreadable file is an empty book, without a message.
std::vector<AddressEntry> ReadAddressBook(const std::filesystem::path& file);

// LoadIPList: what the list box shows for each entry, name " (" ip ")", control characters removed.
std::vector<std::string> AddressListItems(const std::vector<AddressEntry>& entries);
// PickListedIP: the ip of the entry at a list index; none for an index outside the list.
std::optional<std::string> PickListedIP(const std::vector<AddressEntry>& entries, int index);
// 1 + the number of entries whose name starts with "Anonymous".
int32_t NextAnonymousNumber(const std::vector<AddressEntry>& entries);
// Whether an entry has exactly this ip (names are not compared).
bool IsKnownAddress(const std::vector<AddressEntry>& entries, std::string_view ip);

// Appends one line, the safe way: the old file is copied to a temporary file beside it, the line is
// added (after a line end if the old file lacked its last one), flushed and renamed over the old file.
// False, with the old file untouched, when any step fails or when the entry would not read back as
// itself (a "#", a line break or a control character in it).
bool AppendAddress(const std::filesystem::path& file, const AddressEntry& entry);

enum class SaveOffer { AlreadyKnown, NotSaveable, Declined, Saved, SaveFailed };

// OfferToSaveIP: unless the ip is already in the book, asks "Save IP address" and on Yes appends it
// under the typed name, or "Anonymous" + NextAnonymousNumber when none was typed. A typed name loses
// its "#" and control characters first; an ip that cannot be stored (empty, or holding a "#" or a
// control character) is not offered. A failed save is told in a box.
SaveOffer OfferToSaveIP(Shell& shell, const std::filesystem::path& file, const std::string& ip,
                        const std::string& typedName);

}  // namespace gv
