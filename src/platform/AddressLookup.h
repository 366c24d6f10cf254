#pragma once
// The machine's own addresses, as the host's dialog shows them to the player who hosts.
#include <string>
#include <string_view>

namespace gv {

class AddressLookup {
 public:
  virtual ~AddressLookup() = default;
  // LookUpLocalIP: this machine's address on its local network in dotted decimal, "" when unknown.
  virtual std::string LocalIP() = 0;
  // LookUpPublicIP: the address the internet sees this machine at, "" on any failure. Bounded in time.
  virtual std::string PublicIP() = 0;
};

// Whether a dotted IPv4 address is on the loopback network 127.0.0.0/8 (127.0.0.1, 127.0.1.1...).
bool IsLoopbackAddress(std::string_view dotted);

}  // namespace gv
