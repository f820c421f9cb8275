// What the placed objects need of the level they belong to: the root object they are
// parented to, the definition they are edited in, and whether the level is open for
// authoring rather than being played. One host is registered at a time: the first live one
// stays, a newcomer removes its own object. The level manager takes this role over once it
// exists; until then tests and tools add a LevelHost to the level's root. Each world has
// its own: a host never serves the objects of another world.
#pragma once

#include "game/level/LevelDefinition.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace Tallowgate {

class LevelHost : public engine::Component {
public:
    // The registered host of `world`, or null (none yet, or its object is being destroyed).
    [[nodiscard]] static LevelHost* Registered(const engine::World& world);

    [[nodiscard]] const std::shared_ptr<const LevelDefinition>& Definition() const { return m_Definition; }
    void SetDefinition(std::shared_ptr<const LevelDefinition> definition) { m_Definition = std::move(definition); }

    // True while the level is open for editing and not playing: placed objects then follow
    // the definition's grid instead of moving.
    [[nodiscard]] bool IsAuthoring() const { return m_Authoring; }
    void SetAuthoring(bool authoring) { m_Authoring = authoring; }

    void Awake() override;

private:
    std::shared_ptr<const LevelDefinition> m_Definition;
    bool m_Authoring = false;

    // One registered host per world (worlds are few: the game's, and those of tests and tools).
    static inline std::vector<engine::Ref<LevelHost>> s_Registered;
};

}  // namespace Tallowgate
