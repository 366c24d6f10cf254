// Ctrl+S and Ctrl+R: the two hidden keys that rewrite mn.dat. Neither says anything but a log line.
#include "core/Services.h"
#include "core/StatManager.h"
#include "identity/NameEntry.h"
#include "identity/NameText.h"

namespace gv {

namespace {

// A failed write keeps the previous name in place and is not reported: the player simply keeps the
// old setting.
void WriteNameFile(const std::string& line) {
  Svc().system->ReplaceFile(NameFilePath().string(), line + "\r\n");
}

}  // namespace

void SaveName(const std::string& fullName, const std::string& genderLetter) {
  LogEvent("You saved your name.");
  WriteNameFile(Encode(fullName) + ":" + Encode(genderLetter));
}

void AlwaysRandomise() {
  LogEvent("You chose to always randomise.");
  WriteNameFile(Encode(kRandomMarker));
}

}  // namespace gv
