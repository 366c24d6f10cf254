// PLACEHOLDER: being written now; replaced by the real module.
#include "identity/NameEntry.h"

namespace gv {

void StartupName() {}
void CompleteStartup() {}
void AskGender() {}
void SaveName(const std::string&, const std::string&) {}
void AlwaysRandomise() {}
std::string ReverseText(const std::string& t) {
  return t;
}
std::string MirrorLetters(const std::string& t) {
  return t;
}
std::string ShiftCodes(const std::string& t, int) {
  return t;
}
std::string Encode(const std::string& t) {
  return t;
}
std::string Decode(const std::string& t) {
  return t;
}

}  // namespace gv
