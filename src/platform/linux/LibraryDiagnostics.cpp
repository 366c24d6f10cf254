/*
 * Silences ALSA's error printing and sets OpenAL Soft's log level to 0, unless GORVANE_DEBUG is
 * exactly "1".
 */
#include "platform/linux/LibraryDiagnostics.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <string_view>

namespace gv {

namespace {

void SwallowAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool DebugWanted() {
  const char* debug = std::getenv("GORVANE_DEBUG");
  // Any other value, including "true", keeps the libraries quiet.
  return debug && std::string_view(debug) == "1";
}

}  // namespace

void QuietLibraryDiagnostics() {
  if (DebugWanted()) return;
  snd_lib_error_set_handler(SwallowAlsaError);
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
}

}  // namespace gv
