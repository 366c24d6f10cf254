// PLACEHOLDER: being written now; replaced by the real module.
#include "core/PlayerData.h"

namespace gv {

void FirePlayerGun() {}
void LashPlayerWhip() {}
void LoadPlayerGun() {}
void ShowPlayerStatus() {}
void RestorePlayerHealth() {}
void ThrowPlayerBomb() {}
void CheckPlayerHealth() {}
void PlayerWins() {}
void PlayerLoses() {}

}  // namespace gv
