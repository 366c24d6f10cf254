/*
 * Gives a random number between lo and hi from the services' random source.
 */
#include "rules/Clamp.h"

#include "game/session/Services.h"

namespace gv {

int32_t RandomBetween(int32_t lo, int32_t hi) {
  return Svc().random->Between(lo, hi);
}

}  // namespace gv
