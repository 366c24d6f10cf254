#pragma once
// A run-time error as the game raises and handles it: a number, a description and the source
// ("CNetSocket.SendData"), and the one table of the numbers the game raises with their texts.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace gv {

enum RunTimeErrorNumber : int32_t {
  kErrOverflow = 6,
  kErrSubscriptOutOfRange = 9,
  kErrTypeMismatch = 13,
  kErrFileNotFound = 53,
  kErrBadFileFormat = 321,
  kErrWrongProtocolOrConnectionState = 40006,
};

// The standard text of an error number; empty for a number outside the table.
const char* RunTimeErrorText(int32_t number);

class RuntimeError : public std::runtime_error {
 public:
  // An error with its standard text.
  RuntimeError(int32_t number, std::string source)
      : RuntimeError(number, RunTimeErrorText(number), std::move(source)) {}
  // An error with a text that says more than the standard one.
  RuntimeError(int32_t number, const std::string& description, std::string source)
      : std::runtime_error(description), number_(number), source_(std::move(source)) {}
  int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }

 private:
  int32_t number_;
  std::string source_;
};

// "Run-time error '40006':" and the description, as a box shows an error nothing handled.
std::string RunTimeErrorMessage(const RuntimeError& error);

}  // namespace gv
