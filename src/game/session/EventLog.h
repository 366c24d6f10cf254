#pragma once
// The event log of this run, and stats.txt where it is kept.
#include <string>
#include <vector>

#include "platform/System.h"

namespace gv {

class GameSession;

// Appends one time-stamped line to the game log while logging is on.
void LogEvent(GameSession& session, const std::string& text);
void ToggleLog(GameSession& session);
// The last count events of this run's log, oldest first, without their time stamps.
std::vector<std::string> RecentEvents(GameSession& session, size_t count);
// Appends the game log to stats.txt in the program's folder while logging is on.
void WriteStats(GameSession& session);

// "On Saturday, December 5, 2026, at 09:11:34 PM, " for the given moment.
std::string LogTimestamp(const LocalTime& time);

}  // namespace gv
