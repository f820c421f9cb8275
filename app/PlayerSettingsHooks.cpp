#include "PlayerSettingsHooks.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"

#include <spdlog/spdlog.h>

namespace app {

Tallowgate::PlayerSettings LoadPlayerSettings(engine::World& world)
{
    const Tallowgate::PlayerSettings settings =
        Tallowgate::PlayerSettings::LoadOrCreate(world.Services().Get<engine::DataFolder>().Path());
    ApplyPlayerSettings(world, settings);
    return settings;
}

void ApplyPlayerSettings(engine::World& world, const Tallowgate::PlayerSettings& settings)
{
    world.Services().Get<engine::Haptics>().SetEnabled(settings.Haptics);
    // Sound: settings.Volume (0..1) and settings.Muted go to the world's audio here, through
    // its SetMasterVolume and SetMuted, once the engine has one.
    spdlog::info("Player settings: volume {}, {}, haptics {}", settings.Volume, settings.Muted ? "muted" : "not muted",
                 settings.Haptics ? "on" : "off");
}

}  // namespace app
