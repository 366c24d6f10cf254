#pragma once
// The socket object's errors: the run-time errors it raises of its own, and the texts of the Windows
// Sockets error numbers the network answers with.
#include <cstdint>
#include <string>

namespace gv {

inline constexpr int32_t kErrOutOfMemory = 7;
inline constexpr int32_t kErrWrongState = 40006;
inline constexpr int32_t kErrBadArgument = 40014;
inline constexpr int32_t kErrUnsupportedType = 40018;
inline constexpr int32_t kErrInvalidOperation = 40020;

inline constexpr const char* kTextOutOfMemory = "Out of memory";
inline constexpr const char* kTextWrongState =
    "Wrong protocol or connection state for the requested transaction or request";
inline constexpr const char* kTextBadArgument =
    "The argument passed to a function was not in the correct format or in the specified range.";
inline constexpr const char* kTextInvalidArgument = "Invalid argument";
inline constexpr const char* kTextUnsupportedType = "Unsupported variant type.";
inline constexpr const char* kTextInvalidOperation = "Invalid operation at current state";

// The text of a Windows Sockets error number; "Unknown error." for any number not in the table.
std::string ErrorText(int32_t number);

}  // namespace gv
