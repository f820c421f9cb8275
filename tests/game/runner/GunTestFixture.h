// A small run for the gun tests: a world with the gun test content, a pool manager, the
// runner's bullet configuration, guns made from templates with a known table row, box
// targets that count the bullets they are hit by, and a clock of 1/64 s frames (exact in
// binary, so game time adds up without drift).
#pragma once

#include "game/core/Constant.h"
#include "game/core/GameTypes.h"
#include "game/core/PoolManager.h"
#include "game/runner/Bullet.h"
#include "game/runner/BulletConfig.h"
#include "game/runner/PlayerGun.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate::test {

// A target as the track's objects are: it applies a hit only from a bullet still in flight,
// then tells the bullet it hit.
class HitCounter : public engine::Component {
public:
    int Hits = 0;
    float DamageTaken = 0.0f;

    void OnTriggerEnter(engine::Collider& other) override
    {
        if (!other.CompareTag(Constant::Tag::Bullet)) {
            return;
        }
        Bullet* bullet = other.GetObject().GetComponent<Bullet>();
        if (bullet == nullptr || !bullet->IsActive()) {
            return;
        }
        ++Hits;
        DamageTaken += bullet->Damage();
        bullet->HitTarget();
    }
};

class GunTestFixture : public ::testing::Test {
protected:
    static constexpr float k_Dt = 1.0f / 64.0f;

    void SetUp() override
    {
        RegisterGameTypes();
        world.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/runner/gun"));
        pools = engine::Instantiate(world, "TestPools").GetComponent<PoolManager>();
        config.SetRegularBulletTemplate(Template("TestBullet"));
        config.SetIncendiaryBulletTemplate(Template("TestFireBullet"));
    }

    [[nodiscard]] engine::TemplateRef Template(std::string_view name) const
    {
        return engine::TemplateRef{&world.GetContent().GetTemplate(name)};
    }

    // The table row of the test gun: damage 2 to 6, fire rate 10 to 30, range 12 to 24.
    [[nodiscard]] static GunData Row()
    {
        return GunData{.Id = 1, .Name = "TestGun", .BaseDamage = 2, .MaxBaseDamage = 6, .BaseFireRate = 10,
                       .MaxBaseFireRate = 30, .BaseRange = 12, .MaxBaseRange = 24, .Income = 3};
    }

    // A gun of `templateName` at `position` with `row`, using the fixture's bullet configuration.
    PlayerGun& MakeGun(const char* templateName = "TestGun", const GunData& row = Row(),
                       const glm::vec3& position = glm::vec3(0.0f))
    {
        engine::SceneObject& object = engine::Instantiate(world, templateName);
        object.GetTransform().SetPosition(position);
        PlayerGun* gun = object.GetComponent<PlayerGun>();
        EXPECT_NE(gun, nullptr);
        gun->SetGunData(row);
        gun->SetUpBulletConfig(config);
        return *gun;
    }

    // A box trigger that counts hits, centred at `position`.
    HitCounter& MakeTarget(const glm::vec3& position, const glm::vec3& size = glm::vec3(2.0f, 2.0f, 0.5f))
    {
        engine::SceneObject& object = world.CreateObject("Target");
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(size);
        return object.AddComponent<HitCounter>();
    }

    void Tick(int frames = 1, float dt = k_Dt)
    {
        for (int i = 0; i < frames; ++i) {
            world.Tick(dt);
        }
    }

    // How often the pool of `group` has handed out a bullet: one per bullet fired.
    [[nodiscard]] std::uint64_t BulletsTaken(std::string_view group) const
    {
        const PoolManager::Pool* pool = pools->FindPool(group);
        std::uint64_t taken = 0;
        if (pool != nullptr) {
            for (const auto& item : pool->Items()) {
                taken += pool->HandOutCount(item);
            }
        }
        return taken;
    }

    // Bullets of the pool of `group` that are in use now.
    [[nodiscard]] int BulletsInUse(std::string_view group) const
    {
        const PoolManager::Pool* pool = pools->FindPool(group);
        return pool != nullptr ? pool->CountUsedItems() : 0;
    }

    // Every bullet in flight.
    [[nodiscard]] std::vector<Bullet*> Flying() const
    {
        std::vector<Bullet*> flying;
        for (Bullet* bullet : world.FindObjectsOfType<Bullet>()) {
            if (bullet->IsActive()) {
                flying.push_back(bullet);
            }
        }
        return flying;
    }

    engine::LogCapture log;
    BulletConfig config;
    engine::World world;
    PoolManager* pools = nullptr;
};

}  // namespace Tallowgate::test
