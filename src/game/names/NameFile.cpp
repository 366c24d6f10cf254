// Ctrl+S and Ctrl+R: the two hidden keys that rewrite mn.dat. Neither says anything but a log line.
#include "game/GameSession.h"
#include "game/names/NameEntry.h"
#include "game/names/NameText.h"
#include "game/session/EventLog.h"
#include "rules/NameCoding.h"

namespace gv {

namespace {

// A failed write keeps the previous name in place; false when it failed.
bool WriteNameFile(GameSession& session, const std::string& line) {
  return session.Svc().system->ReplaceFile(NameFilePath(session).string(), line + "\r\n");
}

}  // namespace

bool SaveName(GameSession& session, const std::string& fullName, const std::string& genderLetter) {
  LogEvent(session, "You saved your name.");
  return WriteNameFile(session, Encode(fullName) + ":" + Encode(genderLetter));
}

bool AlwaysRandomise(GameSession& session) {
  LogEvent(session, "You chose to always randomise.");
  return WriteNameFile(session, Encode(kRandomMarker));
}

}  // namespace gv
