/*
 * Keeps a list of hosts shared by all worlds, at most one live host for each. Awake adds a host
 * unless its world has one already, and Registered finds it again by comparing worlds.
 */
#include "game/level/LevelHost.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

LevelHost* LevelHost::Registered(const engine::World& world)
{
    for (const engine::Ref<LevelHost>& entry : s_Registered) {
        if (LevelHost* host = entry.GetLive(); host != nullptr && &host->GetWorld() == &world) {
            return host;
        }
    }
    return nullptr;
}

void LevelHost::Awake()
{
    if (LevelHost* other = Registered(GetWorld()); other != nullptr && other != this) {
        spdlog::warn("LevelHost: level '{}' is registered already; '{}' removes itself", other->GetObject().Name(),
                     GetObject().Name());
        GetWorld().Destroy(GetObject());
        return;
    }
    // Entries of destroyed hosts are cleared whenever a new one registers, so the list does not
    // grow as levels are rebuilt.
    std::erase_if(s_Registered, [](const engine::Ref<LevelHost>& entry) { return entry.GetLive() == nullptr; });
    s_Registered.emplace_back(this);
}

}  // namespace Tallowgate
