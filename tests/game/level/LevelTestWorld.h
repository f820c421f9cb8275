// A world for the runner level's tests: the game's and the level's types registered, the
// shipped content, a fixed 60 frames a second, and objects built from JSON nodes written in
// the test (so each test shows the fields it depends on).
#pragma once

#include "game/core/GameSession.h"
#include "game/core/GameTypes.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelManager.h"

#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace level_test {

inline constexpr float k_Dt = 1.0f / 60.0f;
inline constexpr int k_FramesPerSecond = 60;

class LevelTestWorld {
public:
    LevelTestWorld()
    {
        Tallowgate::RegisterGameTypes();
        Tallowgate::RegisterGameTypes();
        m_World.SetContent(std::make_shared<engine::Content>(Tallowgate::GameSession::DefaultAssetsFolder()));
    }

    [[nodiscard]] engine::World& World() { return m_World; }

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

    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            m_World.Tick(k_Dt);
        }
    }
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * k_FramesPerSecond + 0.5f)); }

private:
    engine::World m_World;
};

}  // namespace level_test
