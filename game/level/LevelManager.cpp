/*
 * Ties a level to its own world: Awake claims the slot kept in that world's services, lookups go
 * through the same slot, and OnDestroy releases it. The lookups and OnDestroy test for a missing
 * registration, so they are fine before a level has woken.
 */
#include "game/level/LevelManager.h"

#include "game/level/Spawnable.h"
#include "game/runner/PlayerController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Tallowgate {

LevelManager* LevelManager::Instance()
{
    engine::World* world = engine::World::Current();
    return world ? Of(*world) : nullptr;
}

LevelManager* LevelManager::Of(engine::World& world)
{
    const Registration* registration = world.Services().Find<Registration>();
    return registration ? registration->Slot.Get() : nullptr;
}

void LevelManager::Awake()
{
    (void)GetWorld().Services().Get<Registration>().Slot.Claim(*this);
}

void LevelManager::OnDestroy()
{
    if (Registration* registration = GetWorld().Services().Find<Registration>()) {
        registration->Slot.Release(*this);
    }
}

void LevelManager::SetLevelDefinition(std::shared_ptr<const LevelDefinition> definition)
{
    m_LevelDefinition = std::move(definition);
    if (!m_LevelDefinition) {
        return;
    }
    // The limit is passed on only if the runner exists at this moment; nothing here repeats it
    // later.
    if (PlayerController* player = PlayerController::Instance()) {
        player->SetMaxXPosition(m_LevelDefinition->LevelWidth);
    }
}

void LevelManager::AddSpawnable(Spawnable& spawnable)
{
    m_ActiveSpawnables.emplace_back(&spawnable);
}

void LevelManager::ResetSpawnables()
{
    // Walks a separate vector, so a reset that lists another object cannot invalidate this loop.
    for (Spawnable* spawnable : ActiveSpawnables()) {
        spawnable->ResetSpawnable();
    }
}

std::vector<Spawnable*> LevelManager::ActiveSpawnables() const
{
    std::vector<Spawnable*> live;
    // Dead entries are skipped, not erased: five listed with two destroyed gives three here.
    for (const engine::Ref<Spawnable>& entry : m_ActiveSpawnables) {
        if (Spawnable* spawnable = entry.GetLive()) {
            live.push_back(spawnable);
        }
    }
    return live;
}

}  // namespace Tallowgate
