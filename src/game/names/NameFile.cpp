// Ctrl+S and Ctrl+R: the two hidden keys that rewrite mn.dat. Neither says anything but a log line.
#include <fstream>

#include "game/GameSession.h"
#include "game/names/NameEntry.h"
#include "game/names/NameText.h"
#include "game/session/EventLog.h"
#include "rules/NameCoding.h"

namespace gv {

namespace {

// Writes the file beside the old one and swaps it in, so a failed or interrupted write leaves the
// previous name in place; false when it failed.
bool WriteNameFile(const std::filesystem::path& path, const std::string& line) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << line << "\r\n";
  file.close();
  std::error_code error;
  if (file) std::filesystem::rename(temporary, path, error);
  if (!file || error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace

bool SaveName(GameSession& session, const std::string& fullName, const std::string& genderLetter) {
  LogEvent(session, "You saved your name.");
  return WriteNameFile(NameFilePath(session), Encode(fullName) + ":" + Encode(genderLetter));
}

bool AlwaysRandomise(GameSession& session) {
  LogEvent(session, "You chose to always randomise.");
  return WriteNameFile(NameFilePath(session), Encode(kRandomMarker));
}

}  // namespace gv
