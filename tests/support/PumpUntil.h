#pragma once
// Waiting on a real message loop in a test, bounded in time.
#include <chrono>
#include <functional>

#include "platform/MessageLoop.h"

namespace gv::test {

// Pumps the loop, blocking, until `done` holds; false when `limit` passes first.
bool PumpUntil(MessageLoop& loop, const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace gv::test
