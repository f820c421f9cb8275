/*
 * Carries the player's settings from the data folder to haptics and sound. Loading ends by
 * applying, so a caller of LoadPlayerSettings need not apply them again; ApplyPlayerSettings alone
 * serves for settings already in hand.
 */
#include "PlayerSettingsHooks.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"
#include "game/audio/SoundPlayer.h"

#include <spdlog/spdlog.h>

namespace app {

Tallowgate::PlayerSettings LoadPlayerSettings(engine::World& world)
{
    const Tallowgate::PlayerSettings settings =
        Tallowgate::PlayerSettings::LoadOrCreate(world.Services().Get<engine::DataFolder>().Path());
    ApplyPlayerSettings(world, settings);
    return settings;
}

// Touches only the devices and the log; nothing is saved to the data folder here.
void ApplyPlayerSettings(engine::World& world, const Tallowgate::PlayerSettings& settings)
{
    world.Services().Get<engine::Haptics>().SetEnabled(settings.Haptics);
    // The player's own choice wins over the shipped defaults; the sound opens with the window.
    Tallowgate::SoundPlayer& sound = Tallowgate::SoundPlayer::Of(world);
    sound.SetMasterVolume(settings.Volume);
    sound.SetMuted(settings.Muted);
    spdlog::info("Player settings: volume {}, {}, haptics {}", settings.Volume, settings.Muted ? "muted" : "not muted",
                 settings.Haptics ? "on" : "off");
}

}  // namespace app
