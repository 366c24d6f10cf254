/*
 * Recognises loopback IPv4 addresses by their "127." prefix alone.
 */
#include "platform/AddressLookup.h"

namespace gv {

bool IsLoopbackAddress(std::string_view dotted) {
  return dotted.starts_with("127.");
}

}  // namespace gv
