// The game's test world (support/GameTestWorld.h) with the shipped runner, input manager and
// camera rig, plus guns made on the spot with a known table row. Shared by the runner's tests.
#pragma once

#include "game/data/GunData.h"
#include "game/runner/CameraManager.h"
#include "game/runner/InputManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "support/GameTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace runner_test {

inline constexpr float k_Dt = support::k_FixedDt;
inline constexpr int k_FramesPerSecond = support::k_FixedFramesPerSecond;

inline Tallowgate::GunData TestGunRow()
{
    Tallowgate::GunData row;
    row.Id = 1;
    row.Name = "TestGun";
    row.BaseDamage = 2.0f;
    row.MaxBaseDamage = 10.0f;
    row.BaseFireRate = 0.0f;
    row.MaxBaseFireRate = 50.0f;
    row.BaseRange = 10.0f;
    row.MaxBaseRange = 30.0f;
    row.Income = 1.0f;
    return row;
}

class RunnerTestWorld : public support::GameTestWorld {
public:
    [[nodiscard]] engine::Pointer& Pointer() { return engine::PointerInput::Of(m_World)->GetPointer(); }
    [[nodiscard]] float ScreenWidth() { return static_cast<float>(engine::PointerInput::Of(m_World)->GetScreen().Width()); }

    Tallowgate::PlayerController& SpawnRunner()
    {
        engine::SceneObject& object = engine::Instantiate(m_World, "Runner");
        auto* player = object.GetComponent<Tallowgate::PlayerController>();
        EXPECT_NE(player, nullptr);
        player->SetMaxXPosition(10.0f);  // a track 10 wide: steering within ±3.5
        return *player;
    }
    Tallowgate::InputManager& SpawnInput()
    {
        return *engine::Instantiate(m_World, "InputManager").GetComponent<Tallowgate::InputManager>();
    }
    Tallowgate::CameraManager& SpawnCamera()
    {
        return *engine::Instantiate(m_World, "CameraRig").GetComponent<Tallowgate::CameraManager>();
    }

    // A bare gun of the test row, standing at `position`.
    Tallowgate::PlayerGun& MakeGun(const std::string& name, const glm::vec3& position = glm::vec3(0.0f))
    {
        engine::SceneObject& object = m_World.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& gun = object.AddComponent<Tallowgate::PlayerGun>();
        gun.SetGunData(TestGunRow());
        return gun;
    }
};

}  // namespace runner_test
