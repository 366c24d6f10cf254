#pragma once
// The local player's moves, the health check every change of the player's health ends in, and
// the two ends of a duel.

namespace gv {

void FirePlayerGun();
void LashPlayerWhip();
void LoadPlayerGun();
void ShowPlayerStatus();
void RestorePlayerHealth();
void ThrowPlayerBomb();
void CheckPlayerHealth();

void PlayerWins();
void PlayerLoses();

}  // namespace gv
