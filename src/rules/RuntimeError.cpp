/*
 * Maps the game's run-time error numbers to their standard texts by a linear search of a small
 * fixed table, and formats an error as an unhandled-error box shows it.
 */
#include "rules/RuntimeError.h"

namespace gv {

namespace {

struct ErrorText {
  int32_t number;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {kErrOverflow, "Overflow"},
    {kErrSubscriptOutOfRange, "Subscript out of range"},
    {kErrTypeMismatch, "Type mismatch"},
    {kErrFileNotFound, "File not found"},
    {kErrBadFileFormat, "Invalid file format"},
    {kErrWrongProtocolOrConnectionState,
     "Wrong protocol or connection state for the requested transaction or request"},
};

}  // namespace

const char* RunTimeErrorText(int32_t number) {
  for (const ErrorText& error : kErrorTexts) {
    if (error.number == number) return error.text;
  }
  // A number outside the table gives an empty text, so a RuntimeError built from it alone has an
  // empty what().
  return "";
}

std::string RunTimeErrorMessage(const RuntimeError& error) {
  return "Run-time error '" + std::to_string(error.Number()) + "':\r\n\r\n" + error.what();
}

}  // namespace gv
