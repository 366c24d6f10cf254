#pragma once
// The event log of this run, and stats.txt where it is kept.
#include <string>

#include "platform/System.h"

namespace gv {

class GameSession;

// Appends one time-stamped line to the game log while logging is on.
void LogEvent(GameSession& session, const std::string& text);
void ToggleLog(GameSession& session);
// Appends the game log to stats.txt in the program's folder while logging is on.
void WriteStats(GameSession& session);

// "On Saturday, December 5, 2026, at 09:11:34 PM, " for the given moment.
std::string LogTimestamp(const LocalTime& time);

}  // namespace gv
