#pragma once
// GORVANE_LEAK_CHECK is defined when the program is built with AddressSanitizer, whose leak checker
// the code then talks to (an end that checks for leaks, a library's own leak set aside).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GORVANE_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GORVANE_LEAK_CHECK 1
#endif
#ifdef GORVANE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif
