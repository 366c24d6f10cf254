#pragma once
// The superweapon's clock and what one shot of it does, by the draw and the level.
#include <cstdint>

#include "rules/Difficulty.h"

namespace gv {

enum class SuperweaponOutcome { Fails, Hits, Backfires };

// The charge lasts this many one-second ticks, the ready time this many one-minute ticks.
inline constexpr int32_t kSuperweaponChargeTicks = 90;
inline constexpr int32_t kSuperweaponReadyTicks = 3;
inline constexpr int32_t kSuperweaponChargeTickMs = 1000;
inline constexpr int32_t kSuperweaponReadyTickMs = 60000;
// Damage of a hit or a backfire.
inline constexpr int32_t kSuperweaponLeastDamage = 15;
inline constexpr int32_t kSuperweaponMostDamage = 50;
// Where firing moves the charge sound: 300 s at 44100 frames a second, where it winds down.
inline constexpr int32_t kChargeSoundWindDown = 13230000;
// The shot's draw runs from 0 to this.
inline constexpr int32_t kSuperweaponLastDraw = 5;

// The outcome of draw r (0 to 5) at a level. With neverMiss the failing draw hits.
SuperweaponOutcome SuperweaponOutcomeFor(int32_t draw, Difficulty difficulty, bool neverMiss);

}  // namespace gv
