/*
 * Tests the address book. The first tests cover parsing and formatting single name#address lines,
 * reading whole files with mixed line ends, damaged lines and size limits, and turning entries
 * into list items and picks. The fixture tests then work on the book file inside a FakeSystem
 * folder: appending, refusing, failing writes, and offering to save a newly entered address
 * through Yes/No boxes answered by ScriptedShell. They check both return values and the exact
 * bytes left on disk.
 */
#include <gtest/gtest.h>

#include "game/online/AddressBook.h"
#include "support/FakeSystem.h"
#include "support/ScriptedShell.h"

namespace gv::test {
namespace {

TEST(AddressBookLines, OnlyNameHashIpLinesAreEntries) {
  // A line is an entry only with exactly one '#'; either side may be empty, and spaces and dots
  // are kept as they are.
  const std::pair<const char*, std::optional<AddressEntry>> cases[] = {
      {"Anonymous1#10.0.0.7", AddressEntry{"Anonymous1", "10.0.0.7"}},
      {"Jo Marsh#host.example.org", AddressEntry{"Jo Marsh", "host.example.org"}},
      {"#10.0.0.7", AddressEntry{"", "10.0.0.7"}},
      {"Jo#", AddressEntry{"Jo", ""}},
      {"no separator", std::nullopt},
      {"two#hashes#here", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, entry] : cases) EXPECT_EQ(ParseAddressLine(line), entry) << line;
  EXPECT_EQ(FormatAddressLine({"Jo Marsh", "10.0.0.7"}), "Jo Marsh#10.0.0.7");
}

TEST(AddressBookLines, AFileReadsInOrderSkippingWhatIsDamaged) {
  // Each line tests one reading rule: CRLF, LF and CR all end a line; lines with no '#' or two are
  // skipped; an empty line is skipped; a name of kMaxAddressLineBytes bytes makes the line too
  // long; an embedded NUL stays in the name; and the last line needs no line end.
  const std::string contents =
      "Ann#10.0.0.1\r\n"
      "broken line\r\n"
      "a#b#c\r\n"
      "\r\n" +
      std::string(kMaxAddressLineBytes, 'x') + "#10.9.9.9\r\n" +  // too long: skipped
      "Bob#10.0.0.2\n"                                            // a lone LF
      "Cy#10.0.0.3\r"                                             // a lone CR
      "Nul" +
      std::string(1, '\0') + "#10.0.0.4\r\n" + "Last#10.0.0.5";  // no line end at the very end
  const std::vector<AddressEntry> expected = {{"Ann", "10.0.0.1"},
                                              {"Bob", "10.0.0.2"},
                                              {"Cy", "10.0.0.3"},
                                              {std::string("Nul\0", 4), "10.0.0.4"},
                                              {"Last", "10.0.0.5"}};
  EXPECT_EQ(ParseAddressBook(contents), expected);
}

TEST(AddressBookLines, ListingPickingAndCounting) {
  const std::vector<AddressEntry> entries = {
      {"Anonymous1", "10.0.0.1"}, {"Jo", "10.0.0.2"},   {"Anonymous7", "10.0.0.3"},
      {"anonymous", "10.0.0.4"},  {"Anon", "10.0.0.5"}, {"Evil\x1b[2J", "10.0.0.6"},
  };
  // The escape byte is dropped from the listed name while its printable rest stays.
  EXPECT_EQ(AddressListItems(entries),
            (std::vector<std::string>{"Anonymous1 (10.0.0.1)", "Jo (10.0.0.2)", "Anonymous7 (10.0.0.3)",
                                      "anonymous (10.0.0.4)", "Anon (10.0.0.5)", "Evil[2J (10.0.0.6)"}));
  EXPECT_EQ(PickListedIP(entries, 1), "10.0.0.2");
  EXPECT_EQ(PickListedIP(entries, 5), "10.0.0.6");
  EXPECT_EQ(PickListedIP(entries, -1), std::nullopt);
  EXPECT_EQ(PickListedIP(entries, 6), std::nullopt);
  // Anonymous1 and Anonymous7 match but anonymous and Anon do not, and the answer is 3 rather than
  // 8, so it is the count of matches plus one, not the highest number plus one.
  EXPECT_EQ(NextAnonymousNumber(entries), 3) << "names starting with exactly \"Anonymous\"";
  EXPECT_EQ(NextAnonymousNumber({}), 1);
  EXPECT_TRUE(IsKnownAddress(entries, "10.0.0.4"));
  EXPECT_FALSE(IsKnownAddress(entries, "10.0.0.40"));
  EXPECT_FALSE(IsKnownAddress(entries, "Jo"));
}

TEST(AddressBookLines, AHugeFileIsReadOnlyAsFarAsTheListGoes) {
  std::string contents;
  // Fifty more well-formed lines than the limit; the first kMaxAddressEntries are kept, ending
  // with n(kMaxAddressEntries - 1).
  for (size_t i = 0; i < kMaxAddressEntries + 50; ++i) contents += "n" + std::to_string(i) + "#10.0.0.1\r\n";
  const std::vector<AddressEntry> entries = ParseAddressBook(contents);
  ASSERT_EQ(entries.size(), kMaxAddressEntries);
  EXPECT_EQ(entries.back().name, "n" + std::to_string(kMaxAddressEntries - 1));
}

class AddressBookFile : public ::testing::Test {
 protected:
  std::filesystem::path Book() const { return std::filesystem::path(system.folder) / kAddressBookFile; }
  std::string Contents() const { return system.ReadFile(std::string(kAddressBookFile)); }

  FakeSystem system;
  ScriptedShell shell;
};

TEST_F(AddressBookFile, AMissingFileIsAnEmptyBook) {
  EXPECT_TRUE(ReadAddressBook(Book()).empty());
  EXPECT_TRUE(ReadAddressBook(std::filesystem::path(system.folder)).empty()) << "a folder is not a book";
}

TEST_F(AddressBookFile, AppendingKeepsEveryByteBeforeAndEndsTheLineWithCrLf) {
  ASSERT_TRUE(AppendAddress(Book(), {"Ann", "10.0.0.1"}));
  EXPECT_EQ(Contents(), "Ann#10.0.0.1\r\n");
  // A damaged line and a last line without its line end stay as they were.
  system.WriteFile(std::string(kAddressBookFile), "Ann#10.0.0.1\r\njunk#a#b\r\nBob#10.0.0.2");
  ASSERT_TRUE(AppendAddress(Book(), {"Cy", "10.0.0.3"}));
  // The missing line end after Bob is added before the new line, so every old byte, the damaged
  // line included, stays; the damaged line is not an entry, which leaves three.
  EXPECT_EQ(Contents(), "Ann#10.0.0.1\r\njunk#a#b\r\nBob#10.0.0.2\r\nCy#10.0.0.3\r\n");
  EXPECT_EQ(ReadAddressBook(Book()).size(), 3u);
  EXPECT_FALSE(system.FileExists(std::string(kAddressBookFile) + ".tmp"));
}

TEST_F(AddressBookFile, AnEntryThatWouldNotReadBackIsNotWritten) {
  system.WriteFile(std::string(kAddressBookFile), "Ann#10.0.0.1\r\n");
  const AddressEntry refused[] = {
      {"A#B", "10.0.0.2"},
      {"Ann", "10.0#0.2"},
      {"Line\r\nBreak", "10.0.0.2"},
      {"Ann", "10.0.0.2\n"},
      {std::string(kMaxAddressLineBytes, 'n'), "10.0.0.2"},
  };
  // Each refused entry has a '#' or a line break in a field, or is too long to read back; the file
  // must stay byte for byte as it was.
  for (const AddressEntry& entry : refused) EXPECT_FALSE(AppendAddress(Book(), entry)) << entry.name;
  EXPECT_EQ(Contents(), "Ann#10.0.0.1\r\n");
}

TEST_F(AddressBookFile, AFailedWriteLeavesTheOldFileAloneAndIsTold) {
  system.WriteFile(std::string(kAddressBookFile), "Ann#10.0.0.1\r\n");
  // Something in the way of the temporary file makes the write fail.
  std::filesystem::create_directories(std::filesystem::path(system.folder) / "ips.dat.tmp" / "in-the-way");
  EXPECT_FALSE(AppendAddress(Book(), {"Bob", "10.0.0.2"}));
  shell.answers = {MsgAnswer::Yes};
  EXPECT_EQ(OfferToSaveIP(shell, Book(), "10.0.0.2", "Bob"), SaveOffer::SaveFailed);
  // Two boxes: the Yes/No offer answered Yes, then an OK box reporting the failure, which needs no
  // scripted answer.
  ASSERT_EQ(shell.boxes.size(), 2u);
  EXPECT_EQ(shell.boxes[1].text, "The address could not be saved in ips.dat.");
  EXPECT_EQ(Contents(), "Ann#10.0.0.1\r\n");
}

TEST_F(AddressBookFile, ANewAddressIsOfferedUnderItsNameOrTheNextAnonymousNumber) {
  shell.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
  EXPECT_EQ(OfferToSaveIP(shell, Book(), "10.0.0.7", ""), SaveOffer::Saved);
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text,
            "The IP address you entered doesn't exist in your IP list. Do you wish to add it?");
  EXPECT_EQ(shell.boxes[0].title, "Save IP address");
  EXPECT_EQ(shell.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(shell.boxes[0].icon, MsgIcon::Question);
  EXPECT_EQ(OfferToSaveIP(shell, Book(), "10.0.0.8", "Jo Marsh"), SaveOffer::Saved);
  // A name that cannot be stored gets the next Anonymous number, here 2 because Anonymous1 was
  // saved two calls before.
  EXPECT_EQ(OfferToSaveIP(shell, Book(), "10.0.0.9", "#\x1b"), SaveOffer::Saved);
  EXPECT_EQ(Contents(), "Anonymous1#10.0.0.7\r\nJo Marsh#10.0.0.8\r\nAnonymous2#10.0.0.9\r\n");
}

TEST_F(AddressBookFile, AKnownOrUnstorableAddressAsksNothingAndNoKeepsTheBookAsItWas) {
  system.WriteFile(std::string(kAddressBookFile), "Ann#10.0.0.1\r\ntwo#10.0.0.2#x\r\n");
  EXPECT_EQ(OfferToSaveIP(shell, Book(), "10.0.0.1", "Other"), SaveOffer::AlreadyKnown);
  EXPECT_EQ(OfferToSaveIP(shell, Book(), "", "Jo"), SaveOffer::NotSaveable);
  EXPECT_EQ(OfferToSaveIP(shell, Book(), "10.0.0.3#", "Jo"), SaveOffer::NotSaveable);
  // Known, empty or unstorable addresses return before any box, so no answer is scripted for them.
  EXPECT_TRUE(shell.boxes.empty());
  // A line with two "#" is not matched: its address is new.
  shell.answers = {MsgAnswer::No};
  EXPECT_EQ(OfferToSaveIP(shell, Book(), "10.0.0.2", ""), SaveOffer::Declined);
  EXPECT_EQ(Contents(), "Ann#10.0.0.1\r\ntwo#10.0.0.2#x\r\n");
}

}  // namespace
}  // namespace gv::test
