#pragma once
// A run-time error as the game raises and handles it: a number, a description and the source
// ("CNetSocket.SendData").
#include <cstdint>
#include <stdexcept>
#include <string>

namespace gv {

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int32_t number, const std::string& description, std::string source)
      : std::runtime_error(description), number_(number), source_(std::move(source)) {}
  int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }

 private:
  int32_t number_;
  std::string source_;
};

}  // namespace gv
