#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "shell/terminal/WordWrap.h"

namespace gv::test {
namespace {

TEST(WordWrap, BreaksAtSpacesAndCutsOnlyWordsLongerThanARow) {
  struct WrapCase {
    const char* line;
    int columns;
    std::vector<std::string> rows;
  };
  const WrapCase cases[] = {
      // Fits, or no width known: the line as it is, spaces and all.
      {"the bullet narrowly missed", 40, {"the bullet narrowly missed"}},
      {"the bullet narrowly missed", 0, {"the bullet narrowly missed"}},
      {"  finished game with  ", 22, {"  finished game with  "}},
      {"", 10, {""}},
      // Exactly full rows, and a break that falls on the space after a full row.
      {"abcde fghij", 5, {"abcde", "fghij"}},
      {"abcde fghij", 11, {"abcde fghij"}},
      // The word that would be cut moves to the next row; the spaces at a break are dropped.
      {"the bullet narrowly missed your head", 20, {"the bullet narrowly", "missed your head"}},
      {"one   two three", 6, {"one", "two", "three"}},
      // A word longer than a row is cut, and the rest goes on at the next row.
      {"go antidisestablishment now", 8, {"go", "antidise", "stablish", "ment now"}},
      {"   indented", 5, {"   in", "dente", "d"}},
      // Characters, not bytes, are counted; a cut never splits one.
      {"\xC2\xA3"
       "5 \xC2\xA3"
       "10 \xC2\xA3"
       "200",
       6,
       {"\xC2\xA3"
        "5 \xC2\xA3"
        "10",
        "\xC2\xA3"
        "200"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"a b", 1, {"a", "b"}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(WrapToWidth(c.line, c.columns), c.rows) << '"' << c.line << "\" at " << c.columns;
  }
}

TEST(WordWrap, TheWidthIsTheTerminalsAndNoneForAPipe) {
  int controller = -1;
  int terminal = -1;
  winsize size{};
  size.ws_col = 57;
  size.ws_row = 20;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, &size), 0);
  EXPECT_EQ(TerminalColumns(terminal), 57);
  size.ws_col = 31;  // the window is made narrower: the next line follows it
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
  EXPECT_EQ(TerminalColumns(terminal), 31);
  close(controller);
  close(terminal);

  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  EXPECT_EQ(TerminalColumns(pipeEnds[1]), 0);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace
}  // namespace gv::test
