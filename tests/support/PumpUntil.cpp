/*
 * Pumps the loop, blocking, until done holds or a timer set to limit raises the timeout flag; the
 * answer is done() as checked last.
 */
#include "support/PumpUntil.h"

namespace gv::test {

bool PumpUntil(MessageLoop& loop, const std::function<bool()>& done, std::chrono::milliseconds limit) {
  bool timedOut = false;
  auto deadline = loop.CreateTimer([&] { timedOut = true; });
  deadline->SetInterval(static_cast<int>(limit.count()));
  deadline->SetEnabled(true);
  while (!done() && !timedOut) loop.Pump(true);
  return done();
}

}  // namespace gv::test
