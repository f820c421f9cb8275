// Where the player's settings meet the devices: haptic feedback now, and the sound once the
// game has it. Both the window and the headless game read the settings at start.
#pragma once

#include "engine/scene/World.h"
#include "game/data/PlayerSettings.h"

namespace app {

// Reads the settings of the world's data folder (writing the defaults on the first start)
// and applies them to the world's devices.
Tallowgate::PlayerSettings LoadPlayerSettings(engine::World& world);

// Applies `settings` to the world's haptics and sound.
void ApplyPlayerSettings(engine::World& world, const Tallowgate::PlayerSettings& settings);

}  // namespace app
