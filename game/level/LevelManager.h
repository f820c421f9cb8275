// The root of a built level ("LevelManager"): it holds the level's definition, is the parent
// of every placed object and keeps the list of them, so a new run can reset them all. One
// level is registered per world: the first live one stays, a newcomer removes its own
// object. A level never serves the objects of another world (tests and tools run a few).
#pragma once

#include "game/level/LevelDefinition.h"

#include "engine/scene/Component.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace Tallowgate {

class Spawnable;

class LevelManager : public engine::Component {
public:
    // The registered level of the game's running world, or null.
    [[nodiscard]] static LevelManager* Instance();
    // The registered level of `world`, or null (none yet, or its object is being destroyed).
    [[nodiscard]] static LevelManager* Of(engine::World& world);

    [[nodiscard]] const std::shared_ptr<const LevelDefinition>& GetLevelDefinition() const { return m_LevelDefinition; }
    // Stores the definition; a real one also sets the runner's steering limit from its width.
    void SetLevelDefinition(std::shared_ptr<const LevelDefinition> definition);

    // True while the level is open for editing and not playing: placed objects then follow
    // the definition's grid instead of moving.
    [[nodiscard]] bool IsAuthoring() const { return m_Authoring; }
    void SetAuthoring(bool authoring) { m_Authoring = authoring; }

    void AddSpawnable(Spawnable& spawnable);
    // Clears the per-run state of every listed object, in list order.
    void ResetSpawnables();
    // The listed objects still alive, in list order.
    [[nodiscard]] std::vector<Spawnable*> ActiveSpawnables() const;
    // Calls `visit` with each listed object still alive, in list order, without making a list:
    // for what looks at them every frame.
    template <typename Visit>
    void ForEachActiveSpawnable(Visit&& visit) const
    {
        for (const engine::Ref<Spawnable>& entry : m_ActiveSpawnables) {
            if (Spawnable* spawnable = entry.GetLive()) {
                visit(*spawnable);
            }
        }
    }

    void Awake() override;
    void OnDestroy() override;

private:
    // The world's registration, kept among its services so that each world has its own.
    struct Registration {
        engine::InstanceSlot<LevelManager> Slot{engine::InstancePolicy::KeepFirst};
    };

    std::shared_ptr<const LevelDefinition> m_LevelDefinition;
    bool m_Authoring = false;
    std::vector<engine::Ref<Spawnable>> m_ActiveSpawnables;
};

}  // namespace Tallowgate
