#pragma once
// The local player's moves and switches, and the health check every change of the player's
// health ends in.

namespace gv {

class GameSession;

void FirePlayerGun(GameSession& session);
void LashPlayerWhip(GameSession& session);
void LoadPlayerGun(GameSession& session);
void ShowPlayerStatus(GameSession& session);
void RestorePlayerHealth(GameSession& session);
void ThrowPlayerBomb(GameSession& session);
void CheckPlayerHealth(GameSession& session);
void ToggleMusic(GameSession& session);
void ToggleScreams(GameSession& session);

}  // namespace gv
