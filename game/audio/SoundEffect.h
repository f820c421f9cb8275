// The game's sound effects, one per moment the player should hear.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Tallowgate {

enum class SoundEffect {
    Shot,           // a gun fires (once a frame, however many guns fire)
    Hit,            // a bullet strikes an obstacle, a target, a gate or a clip
    GateGood,       // the runner passes a gate that helps
    GateBad,        // the runner passes a gate that hurts
    PickupGun,      // a loaded copy of the gun joins the runner
    PickupClip,     // the runner takes a clip of cartridges
    MoneyTick,      // a money label rolls on
    CrateBuy,       // a bought crate lands on the grid
    CrateMerge,     // two crates merge into one of the next level
    UnlockFanfare,  // the weapon unlock screen opens
};

inline constexpr std::size_t k_SoundEffectCount = 10;

inline constexpr std::array<std::string_view, k_SoundEffectCount> k_SoundEffectNames = {
    "Shot", "Hit", "GateGood", "GateBad", "PickupGun", "PickupClip", "MoneyTick", "CrateBuy", "CrateMerge", "UnlockFanfare",
};

static_assert(static_cast<std::size_t>(SoundEffect::UnlockFanfare) + 1 == k_SoundEffectCount,
              "every effect has a name");

[[nodiscard]] constexpr std::string_view NameOf(SoundEffect effect)
{
    return k_SoundEffectNames[static_cast<std::size_t>(effect)];
}

}  // namespace Tallowgate
