// Ctrl+S and Ctrl+R: the two hidden keys that rewrite mn.dat. Neither says anything but a log line.
#include "game/GameSession.h"
#include "game/names/NameEntry.h"
#include "game/names/NameText.h"
#include "game/session/EventLog.h"
#include "rules/NameCoding.h"

namespace gv {

namespace {

// A failed write keeps the previous name in place and is not reported: the player simply keeps the
// old setting.
void WriteNameFile(GameSession& session, const std::string& line) {
  session.Svc().system->ReplaceFile(NameFilePath(session).string(), line + "\r\n");
}

}  // namespace

void SaveName(GameSession& session, const std::string& fullName, const std::string& genderLetter) {
  LogEvent(session, "You saved your name.");
  WriteNameFile(session, Encode(fullName) + ":" + Encode(genderLetter));
}

void AlwaysRandomise(GameSession& session) {
  LogEvent(session, "You chose to always randomise.");
  WriteNameFile(session, Encode(kRandomMarker));
}

}  // namespace gv
