#pragma once
// The two address lookups on Linux. The local address is the first non-loopback IPv4 address of the
// machine's interfaces (the host name often resolves to 127.0.1.1, useless to a friend), falling back
// to the host name's own address. The public address is fetched with libcurl (loaded on the first
// lookup) from a service that answers with the caller's address: GORVANE_PUBLIC_IP_URL when set, else
// kDefaultPublicIpUrl.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AddressLookup.h"

namespace gv {

inline constexpr const char* kDefaultPublicIpUrl = "https://api.ipify.org";
// No network must not freeze the dialog for long.
inline constexpr std::chrono::milliseconds kPublicIpTimeout{4000};
// A page longer than this is not an address page.
inline constexpr size_t kMaxPublicIpPageBytes = 64 * 1024;

struct InterfaceAddress {
  std::string dotted;
  bool up = false;  // up and running (has a link)
  bool loopback = false;
};

// The first address of an interface that is up and not loopback; "" when there is none.
std::string FirstNonLoopbackIPv4(const std::vector<InterfaceAddress>& addresses);

// The address a page reports: either the whole page is the address (blanks around it allowed), or
// it is quoted after "var ip =" as in var ip = '203.0.113.5'. "" unless the result is an IPv4 or
// IPv6 address.
std::string PublicAddressFromPage(std::string_view page);

class LinuxAddressLookup : public AddressLookup {
 public:
  explicit LinuxAddressLookup(std::chrono::milliseconds timeout = kPublicIpTimeout) : timeout_(timeout) {}
  std::string LocalIP() override;
  std::string PublicIP() override;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace gv
