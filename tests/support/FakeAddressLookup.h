#pragma once
// The machine's addresses as a test sets them.
#include <string>

#include "platform/AddressLookup.h"

namespace gv::test {

class FakeAddressLookup : public AddressLookup {
 public:
  std::string LocalIP() override { return local; }
  std::string PublicIP() override { return publicAddress; }

  std::string local = "10.0.0.2";
  std::string publicAddress = "203.0.113.5";
};

}  // namespace gv::test
