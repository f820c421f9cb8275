// Logic cost of the heaviest shooting in a run: five guns side by side at fire rate 125 with
// split and penetrating bullets, carried down a track of 100 still box triggers that count
// every hit. Guns, bullets and pools are the shipped content. Each benchmark iteration plays
// 600 frames; frame_ms_p50 and frame_ms_p99 are over every frame played, allocs_per_frame
// counts heap allocations once the bullet pools are warm.
#include "game/core/GameTypes.h"
#include "game/core/PoolManager.h"
#include "game/data/DataManager.h"
#include "game/runner/Bullet.h"
#include "game/runner/BulletConfig.h"
#include "game/runner/PlayerGun.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include "support/AllocCounter.h"
#include "support/FrameStats.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Tallowgate::Bullet;
using Tallowgate::BulletConfig;
using Tallowgate::PlayerGun;

constexpr int k_GunCount = 5;
constexpr int k_BoxCount = 100;
constexpr int k_RunFrames = 600;
constexpr int k_WarmFrames = 1200;  // two runs down the track: pools and physics slots at their peak
constexpr float k_Dt = 1.0f / 60.0f;
constexpr float k_FireRate = 125.0f;
constexpr int k_LastGunId = 8;       // the strongest gun: the longest range, so the most bullets
constexpr float k_GunSpacing = 0.4f;
constexpr float k_RunnerSpeed = 6.0f;
constexpr float k_TrackLength = 150.0f;

// A track object: takes the hit of every bullet in flight that enters it.
class HitTarget final : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override
    {
        Bullet* bullet = other.GetObject().GetComponent<Bullet>();
        if (bullet == nullptr || !bullet->IsActive()) {
            return;
        }
        m_Damage += bullet->Damage();
        ++s_Hits;
        bullet->HitTarget();
    }

    static inline std::uint64_t s_Hits = 0;

private:
    float m_Damage = 0.0f;
};

class GunRun {
public:
    GunRun()
    {
        Tallowgate::RegisterGameTypes();
        m_World.SetContent(std::make_shared<engine::Content>(TG_SOURCE_ASSETS));
        engine::Instantiate(m_World, "PoolManager");
        auto* data = engine::Instantiate(m_World, "DataManager").GetComponent<Tallowgate::DataManager>();
        m_Config.SetRegularBulletTemplate(engine::TemplateRef{&m_World.GetContent().GetTemplate("RegularBullet")});
        m_Config.SetIncendiaryBulletTemplate(engine::TemplateRef{&m_World.GetContent().GetTemplate("IncendiaryBullet")});
        m_Config.IsSplit = true;
        m_Config.IsPenetration = true;
        m_Runner = &m_World.CreateObject("Runner");
        for (int i = 0; i < k_GunCount; ++i) {
            PlayerGun* gun = Tallowgate::PlayerGun::Instantiate(*data, k_LastGunId);
            gun->GetObject().SetParent(m_Runner, false);
            const float x = -k_GunSpacing * (k_GunCount - 1) / 2.0f + k_GunSpacing * static_cast<float>(i);
            gun->GetTransform().SetLocalPosition({x, 0.5f, 0.0f});
            gun->SetUpBulletConfig(m_Config);
            gun->SetFireRate(k_FireRate);
            gun->InitializeShoot();
        }
        for (int i = 0; i < k_BoxCount; ++i) {
            engine::SceneObject& box = m_World.CreateObject("Obstacle");
            box.GetTransform().SetPosition({-1.5f + 1.5f * static_cast<float>(i % 3), 0.5f, 1.5f * static_cast<float>(i)});
            auto& collider = box.AddComponent<engine::BoxCollider>();
            collider.SetSize({1.5f, 1.5f, 0.5f});
            collider.SetTrigger(true);
            box.AddComponent<HitTarget>();
        }
    }

    // One frame: the runner moves on (back to the start at the end of the track), then the world.
    void Frame()
    {
        glm::vec3 position = m_Runner->GetTransform().Position();
        position.z += k_RunnerSpeed * k_Dt;
        if (position.z > k_TrackLength) {
            position.z = 0.0f;
        }
        m_Runner->GetTransform().SetPosition(position);
        m_World.Tick(k_Dt);
    }

    [[nodiscard]] int BulletsInPools() const
    {
        const auto* pool = Tallowgate::PoolManager::Instance()->FindPool(BulletConfig::kRegularBulletGroupName);
        return pool != nullptr ? pool->Count() : 0;
    }

private:
    engine::LogCapture m_Quiet;
    BulletConfig m_Config;
    engine::World m_World;
    engine::SceneObject* m_Runner = nullptr;
};

void BM_FiveGunsSplitPenetrating(benchmark::State& state)
{
    GunRun run;
    for (int i = 0; i < k_WarmFrames; ++i) {
        run.Frame();
    }
    bench::FrameRecorder recorder;
    const std::uint64_t hitsBefore = HitTarget::s_Hits;
    for (auto _ : state) {
        for (int i = 0; i < k_RunFrames; ++i) {
            recorder.Record([&run] { run.Frame(); });
        }
    }
    recorder.Report(state);
    state.counters["hits_per_frame"] =
        static_cast<double>(HitTarget::s_Hits - hitsBefore) / static_cast<double>(std::max<std::uint64_t>(recorder.Frames(), 1));
    state.counters["pooled_bullets"] = run.BulletsInPools();
}
BENCHMARK(BM_FiveGunsSplitPenetrating)->Unit(benchmark::kMillisecond);

}  // namespace
