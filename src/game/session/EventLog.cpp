/*
 * Keeps the run's event log as one string in the game state, one line per event: a spoken-style
 * time stamp, the text, then CR LF. Lines are added only while logging is on. RecentEvents reads
 * them back without their stamps, and WriteStats appends the whole string to stats.txt.
 */
#include "game/session/EventLog.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "game/GameSession.h"
#include "game/session/GameState.h"

namespace gv {

namespace {

constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kLineEnd = "\r\n";

std::string TwoDigits(int value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", value);
  return digits;
}

}  // namespace

std::string LogTimestamp(const LocalTime& time) {
  // Midnight and noon read as 12: hour 0 gives 12 AM, and hour 21 gives 09 PM.
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  // Months count from 1: month 1 gives (1 + 11) % 12 = 0, January, and month 12 gives December.
  return std::string("On ") + kWeekdays[time.weekday % 7] + ", " + kMonths[(time.month + 11) % 12] + " " +
         std::to_string(time.day) + ", " + std::to_string(time.year) + ", at " + TwoDigits(hour12) + ":" +
         TwoDigits(time.minute) + ":" + TwoDigits(time.second) + (time.hour < 12 ? " AM" : " PM") + ", ";
}

void LogEvent(GameSession& session, const std::string& text) {
  if (!session.Game().LogEnabled) return;
  session.Game().GameLog += LogTimestamp(session.Svc().system->Now()) + text + kLineEnd;
}

void ToggleLog(GameSession& session) {
  session.Game().LogEnabled = !session.Game().LogEnabled;
}

std::vector<std::string> RecentEvents(GameSession& session, size_t count) {
  std::vector<std::string> events;
  const std::string& log = session.Game().GameLog;
  for (size_t start = 0; start < log.size();) {
    size_t end = log.find(kLineEnd, start);
    if (end == std::string::npos) end = log.size();
    // The time stamp ends at the comma after the time of day.
    const size_t at = log.find(", at ", start);
    // Starting past the five characters of ", at " finds the comma after AM or PM. A match that
    // lies in a later line (at >= end) counts as no stamp, so the line is kept whole.
    const size_t comma = at < end ? log.find(", ", at + 5) : std::string::npos;
    const size_t text = comma < end ? comma + 2 : start;
    if (end > text) events.push_back(log.substr(text, end - text));
    start = end + 2;
  }
  // Keeps the newest count events: ten events with count 8 lose the first two.
  if (events.size() > count) events.erase(events.begin(), events.end() - static_cast<std::ptrdiff_t>(count));
  return events;
}

void WriteStats(GameSession& session) {
  GameState& game = session.Game();
  if (!game.LogEnabled) return;
  const std::string doubled = "\r\n\r\n";
  // The search resumes where it just replaced, so three CR LFs in a row shrink to one.
  for (auto at = game.GameLog.find(doubled); at != std::string::npos; at = game.GameLog.find(doubled, at)) {
    game.GameLog.replace(at, doubled.size(), kLineEnd);
  }
  // A file that cannot be written loses this run's block but never stops the exit; say so where
  // the player can still read it.
  const std::string path = session.Svc().system->ProgramFolder() + "/stats.txt";
  // Binary mode keeps CR LF as written, and app keeps the blocks of earlier runs. A failed open
  // leaves the stream failed, which the check below reports.
  std::ofstream stats(path, std::ios::binary | std::ios::app);
  stats << game.GameLog << kLineEnd;
  stats.close();
  if (!stats) std::cerr << "gorvane: could not write the event log to " << path << "\n";
}

}  // namespace gv
