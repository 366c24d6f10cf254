/*
 * Tests the event log. LogTimestamp turns a LocalTime into a twelve-hour prefix for a sentence,
 * and LogEvent appends a stamped line to game.GameLog only while logging is on. WriteStats
 * collapses repeated line breaks in the log and appends it to stats.txt, and only while logging is
 * on.
 */
#include <gtest/gtest.h>

#include "game/session/EventLog.h"
#include "support/GameFixture.h"

namespace gv::test {
namespace {

// The cases show the field order: year, month, day, weekday number, hour, minute, second. For
// example, weekday 6 prints Saturday and hour 21 prints 09 PM.
struct StampCase {
  LocalTime time;
  const char* stamp;
};

// Hour 0 prints 12 AM, hour 12 prints 12 PM, and hour 13 prints 01 PM; hours and minutes are
// zero-padded to two digits.
TEST(LogTimestamp, WritesTheTwelveHourClockWithNamesAndPaddedDigits) {
  const StampCase cases[] = {
      {{2026, 12, 5, 6, 21, 11, 34}, "On Saturday, December 5, 2026, at 09:11:34 PM, "},
      {{2027, 1, 3, 0, 0, 5, 9}, "On Sunday, January 3, 2027, at 12:05:09 AM, "},
      {{2026, 6, 15, 1, 12, 30, 0}, "On Monday, June 15, 2026, at 12:30:00 PM, "},
      {{2026, 6, 15, 1, 13, 0, 0}, "On Monday, June 15, 2026, at 01:00:00 PM, "},
      {{2026, 9, 30, 3, 11, 59, 59}, "On Wednesday, September 30, 2026, at 11:59:59 AM, "},
  };
  for (const auto& c : cases) EXPECT_EQ(LogTimestamp(c.time), c.stamp);
}

class EventLogTest : public GameFixture {};

TEST_F(EventLogTest, LogEventAppendsATimeStampedLineOnlyWhileLoggingIsOn) {
  LogEvent(session, "before logging");
  EXPECT_EQ(game.GameLog, "");
  // ToggleLog flips LogEnabled, and the fixture's clock gives the first case's timestamp.
  ToggleLog(session);
  LogEvent(session, "you check your status.");
  EXPECT_EQ(game.GameLog, "On Saturday, December 5, 2026, at 09:11:34 PM, you check your status.\r\n");
  ToggleLog(session);
  EXPECT_FALSE(game.LogEnabled);
  LogEvent(session, "after logging");
  // LogLines returns entries without their timestamps; only the line written while logging was on
  // is there.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"you check your status."});
}

TEST_F(EventLogTest, WriteStatsCollapsesDoubledLineBreaksAndAppendsAcrossRuns) {
  game.LogEnabled = true;
  game.GameLog = "first\r\n\r\n\r\nsecond\r\n";
  WriteStats(session);
  EXPECT_EQ(game.GameLog, "first\r\nsecond\r\n") << "the log itself is collapsed, not cleared";
  // Each run appends the collapsed log plus one extra \r\n to whatever the file already holds.
  EXPECT_EQ(system.ReadFile("stats.txt"), "first\r\nsecond\r\n\r\n");

  game.GameLog = "next run\r\n";
  WriteStats(session);
  EXPECT_EQ(system.ReadFile("stats.txt"), "first\r\nsecond\r\n\r\nnext run\r\n\r\n");
}

TEST_F(EventLogTest, WriteStatsWithLoggingOffLeavesTheFileUntouched) {
  system.WriteFile("stats.txt", "older runs\r\n");
  game.GameLog = "recorded while on\r\n";
  game.LogEnabled = false;
  WriteStats(session);
  EXPECT_EQ(system.ReadFile("stats.txt"), "older runs\r\n");
}

TEST_F(EventLogTest, AnUnwritableStatsFileDoesNotStopTheExit) {
  system.folder += "/missing-folder";
  game.LogEnabled = true;
  game.GameLog = "line\r\n";
  // A failed write to stats.txt is swallowed, so the exit can still finish.
  EXPECT_NO_THROW(WriteStats(session));
}

}  // namespace
}  // namespace gv::test
