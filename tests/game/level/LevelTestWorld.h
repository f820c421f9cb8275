// A world for the runner level's tests (the game's test world of support/GameTestWorld.h) with
// objects built from JSON nodes written in the test (so each test shows the fields it depends
// on) and level roots to host definitions.
#pragma once

#include "game/level/LevelDefinition.h"
#include "game/level/LevelManager.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "support/GameTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace level_test {

inline constexpr float k_Dt = support::k_FixedDt;
inline constexpr int k_FramesPerSecond = support::k_FixedFramesPerSecond;

class LevelTestWorld : public support::GameTestWorld {
public:
    // An object built from a node written in the test.
    engine::SceneObject& Build(const engine::Json& node, engine::SceneObject* parent = nullptr)
    {
        return engine::InstantiateNode(m_World, node, &m_World.GetContent(), "test node", "", parent);
    }
    template <typename T>
    T& BuildComponent(const engine::Json& node)
    {
        T* component = Build(node).GetComponent<T>();
        EXPECT_NE(component, nullptr);
        return *component;
    }

    // A registered level root holding `definition`, for play or for authoring.
    Tallowgate::LevelManager& Host(std::shared_ptr<Tallowgate::LevelDefinition> definition, bool authoring = false)
    {
        engine::SceneObject& root = m_World.CreateObject("LevelManager");
        auto& host = root.AddComponent<Tallowgate::LevelManager>();
        host.SetLevelDefinition(std::move(definition));
        host.SetAuthoring(authoring);
        return host;
    }
};

}  // namespace level_test
