// A short stretch of track for the tests of what stands on it: the shipped pools (bullets
// and money), the shipped runner carrying a bare gun of known stats, placed objects made
// from the shipped templates the way the level build makes them (template at a pose, then
// stored data), and bullets fired from the pools. Contacts come from the physics, as in a run.
#pragma once

#include "tests/game/level/LevelTestWorld.h"

#include "game/core/PoolManager.h"
#include "game/data/GunData.h"
#include "game/level/Spawnable.h"
#include "game/runner/Bullet.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"

#include "engine/core/Log.h"
#include "engine/core/SpriteLibrary.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace level_test {

class TrackTestWorld {
public:
    // The gun's stats before any gate.
    static constexpr float k_GunDamage = 2.0f;
    static constexpr float k_GunFireRate = 10.0f;
    static constexpr float k_GunRange = 12.0f;
    // Bullets start this high, where every track object's trigger reaches.
    static constexpr float k_BulletHeight = 1.0f;

    TrackTestWorld()
    {
        engine::World& world = m_Env.World();
        (void)world.Services().Get<engine::SpriteLibrary>().AddFolder(world.GetContent().Resolve("sprites"));
        m_Pools = engine::Instantiate(world, "PoolManager").GetComponent<Tallowgate::PoolManager>();
        m_Runner = engine::Instantiate(world, "Runner").GetComponent<Tallowgate::PlayerController>();
        m_Runner->SetMaxXPosition(5.0f);
        engine::SceneObject& gunObject = world.CreateObject("Gun");
        m_Gun = &gunObject.AddComponent<Tallowgate::PlayerGun>();
        Tallowgate::GunData row;
        row.Name = "TrackTestGun";
        row.BaseDamage = k_GunDamage;
        row.BaseFireRate = k_GunFireRate;
        row.BaseRange = k_GunRange;
        row.Income = 1.0f;  // pickups pay their own value
        m_Gun->SetGunData(row);
        m_Runner->SetUpMainGun(gunObject);
        m_Env.Tick(60);  // the gun lands on the runner
        m_Runner->StartRun();  // the gun joins the line-up that gates change...
        m_Runner->StopAll();   // ...and the runner waits where a test puts it
    }

    [[nodiscard]] engine::World& World() { return m_Env.World(); }
    [[nodiscard]] Tallowgate::PlayerController& Runner() { return *m_Runner; }
    [[nodiscard]] Tallowgate::PlayerGun& Gun() { return *m_Gun; }
    [[nodiscard]] Tallowgate::PoolManager& Pools() { return *m_Pools; }
    [[nodiscard]] int MoneyOut() const { return m_Pools->FindPool("Money")->CountUsedItems(); }

    // A placed object of `templateName` at `position` with `datas` applied, as the level build
    // places one; its component T.
    template <typename T>
    T& Place(const std::string& templateName, const glm::vec3& position,
             const std::vector<Tallowgate::SpawnableObjectData>& datas = {})
    {
        engine::SceneObject& object = engine::Instantiate(World(), templateName, position, glm::quat(1, 0, 0, 0));
        T* placed = object.GetComponent<T>();
        EXPECT_NE(placed, nullptr) << templateName;
        if (!datas.empty()) {
            placed->SetStoredDatas(datas);
        }
        return *placed;
    }

    // A bullet from the pool flying along +z from (x, 1, z).
    Tallowgate::Bullet& Fire(float x, float z, float damage = 1.0f, bool penetrating = false)
    {
        engine::SceneObject& object = m_Pools->spawnObject("RegularBullet", {x, k_BulletHeight, z});
        auto& bullet = *object.GetComponent<Tallowgate::Bullet>();
        bullet.SetDamage(damage);
        bullet.SetPenetration(penetrating);
        bullet.SetMaxDistance(40.0f);
        bullet.Fire({0.0f, 0.0f, 1.0f});
        return bullet;
    }

    // The runner runs on from the start line (its bare gun does not fire).
    void Run() { m_Runner->ContinueRun(); }
    // Puts the waiting runner at (x, 0, z), where the physics sees it next step.
    void PutRunner(float x, float z) { m_Runner->GetTransform().SetPosition({x, 0.0f, z}); }

    void Tick(int frames = 1) { m_Env.Tick(frames); }
    void TickSeconds(float seconds) { m_Env.TickSeconds(seconds); }

private:
    engine::LogCapture m_Quiet;  // the bare gun's "cannot fire" line
    LevelTestWorld m_Env;
    Tallowgate::PoolManager* m_Pools = nullptr;
    Tallowgate::PlayerController* m_Runner = nullptr;
    Tallowgate::PlayerGun* m_Gun = nullptr;
};

// Stored data written as the level files write it.
inline std::vector<Tallowgate::SpawnableObjectData> Datas(
    std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    std::vector<Tallowgate::SpawnableObjectData> datas;
    for (const auto& [key, value] : pairs) {
        datas.push_back({key, value});
    }
    return datas;
}

}  // namespace level_test
