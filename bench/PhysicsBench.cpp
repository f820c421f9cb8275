// Cost of the trigger contacts in a busy run: 300 bullets (moving sphere triggers) fly
// through 100 still box triggers; bullets that reach their range go back to the pool and
// are fired again, as the guns do. Measured on the bare physics world and on scene objects
// through the world's frame, at 1, 4 and 16 times the bullets and boxes on a track as many
// times longer, so that the crowd is as dense and the cost should grow with the count alone.
// Bullet's own allocations are routed through the counted operator new, so allocs_per_frame
// includes the collision library.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

#include "support/AllocCounter.h"
#include "support/FrameStats.h"

#include <LinearMath/btAlignedAllocator.h>  // Required for: routing Bullet's allocations to the counter

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <random>
#include <vector>

namespace {

constexpr int k_BulletCount = 300;
constexpr int k_BoxCount = 100;
constexpr float k_Dt = 1.0f / 60.0f;
constexpr float k_BulletSpeed = 20.0f;
constexpr float k_BulletRange = 25.0f;
constexpr float k_TrackLength = 150.0f;  // at scale 1
constexpr int k_WarmFrames = 600;

void* CountedBulletAlloc(std::size_t size) { return ::operator new(size); }
void CountedBulletFree(void* memory) { ::operator delete(memory); }

// Set before any Bullet object exists, so every block Bullet frees came from the same pair.
const bool s_BulletCounted = [] {
    btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree);
    return true;
}();

struct FlyingBullet {
    engine::ColliderId Id;
    glm::vec3 Start{0.0f};
    float Travelled = 0.0f;
};

// The track: boxes (gates, obstacles) in three lanes, bullets spread over the track; `scale`
// times the bullets and boxes on a track `scale` times as long.
class RunScene {
public:
    explicit RunScene(int scale) : m_TrackLength(k_TrackLength * static_cast<float>(scale))
    {
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> lane(-2.0f, 2.0f);
        std::uniform_real_distribution<float> along(0.0f, m_TrackLength);
        engine::ColliderDesc box;
        box.Size = {1.5f, 1.5f, 0.5f};
        box.IsTrigger = true;
        for (int i = 0; i < k_BoxCount * scale; ++i) {
            engine::ColliderPose pose;
            pose.Position = {-1.5f + 1.5f * static_cast<float>(i % 3), 0.5f, 1.5f * static_cast<float>(i)};
            m_World.Add(box, pose);
        }
        m_Bullets.reserve(static_cast<std::size_t>(k_BulletCount * scale));
        for (int i = 0; i < k_BulletCount * scale; ++i) {
            FlyingBullet bullet;
            bullet.Start = {lane(random), 0.5f, along(random)};
            bullet.Travelled = along(random) / m_TrackLength * k_BulletRange;
            bullet.Id = m_World.Add(BulletDesc(), PoseOf(bullet));
            m_Bullets.push_back(bullet);
        }
    }

    // One frame: move every bullet, release and fire again those past their range, step.
    void Frame()
    {
        for (FlyingBullet& bullet : m_Bullets) {
            bullet.Travelled += k_BulletSpeed * k_Dt;
            if (bullet.Travelled > k_BulletRange) {
                m_World.Remove(bullet.Id);
                bullet.Travelled = 0.0f;
                bullet.Start.z = std::fmod(bullet.Start.z + 7.0f, m_TrackLength);
                bullet.Id = m_World.Add(BulletDesc(), PoseOf(bullet));
            } else {
                m_World.SetPose(bullet.Id, PoseOf(bullet));
            }
        }
        m_World.Step();
        m_Contacts += m_World.Entered().size() + m_World.Exited().size();
    }

    [[nodiscard]] std::size_t Contacts() const { return m_Contacts; }
    [[nodiscard]] const engine::PhysicsWorld& World() const { return m_World; }

private:
    static engine::ColliderDesc BulletDesc()
    {
        engine::ColliderDesc desc;
        desc.Shape = engine::ColliderShape::Sphere;
        desc.Radius = 0.15f;
        desc.IsTrigger = true;
        return desc;
    }

    static engine::ColliderPose PoseOf(const FlyingBullet& bullet)
    {
        engine::ColliderPose pose;
        pose.Position = bullet.Start + glm::vec3(0.0f, 0.0f, bullet.Travelled);
        return pose;
    }

    float m_TrackLength;
    engine::PhysicsWorld m_World;
    std::vector<FlyingBullet> m_Bullets;
    std::size_t m_Contacts = 0;
};

void BM_PhysicsStep(benchmark::State& state)
{
    RunScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < k_WarmFrames; ++i) {
        scene.Frame();
    }
    const std::size_t contactsBefore = scene.Contacts();
    bench::FrameRecorder recorder;
    for (auto _ : state) {
        recorder.Record([&scene] { scene.Frame(); });
    }
    recorder.Report(state);
    const auto frames = static_cast<double>(std::max<std::uint64_t>(recorder.Frames(), 1));
    state.counters["contacts_per_frame"] = static_cast<double>(scene.Contacts() - contactsBefore) / frames;
    state.counters["colliders"] = static_cast<double>(scene.World().ColliderCount());
    state.counters["slots"] = static_cast<double>(scene.World().SlotCount());
}
BENCHMARK(BM_PhysicsStep)->ArgName("scale")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// --- the same run on scene objects ---------------------------------------------------------

// A bullet's flight: forward each Update; past its range it goes back to the pool (switched
// off) and is fired again from the start of its lane (switched on).
class FlightComponent final : public engine::Component {
public:
    void Launch(glm::vec3 start, float travelled, float trackLength)
    {
        m_TrackLength = trackLength;
        m_Start = start;
        m_Travelled = travelled;
        Place();
    }

    void Update() override
    {
        m_Travelled += k_BulletSpeed * k_Dt;
        if (m_Travelled > k_BulletRange) {
            GetObject().SetActive(false);
            m_Travelled = 0.0f;
            m_Start.z = std::fmod(m_Start.z + 7.0f, m_TrackLength);
            Place();
            GetObject().SetActive(true);
            return;
        }
        Place();
    }

    void OnTriggerEnter(engine::Collider& other) override { ++s_Contacts; }
    void OnTriggerExit(engine::Collider& other) override { ++s_Contacts; }

    static inline std::size_t s_Contacts = 0;

private:
    void Place() { GetTransform().SetLocalPosition(m_Start + glm::vec3(0.0f, 0.0f, m_Travelled)); }

    glm::vec3 m_Start{0.0f};
    float m_Travelled = 0.0f;
    float m_TrackLength = k_TrackLength;
};

void BuildRunObjects(engine::World& world, int scale)
{
    const float trackLength = k_TrackLength * static_cast<float>(scale);
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> lane(-2.0f, 2.0f);
    std::uniform_real_distribution<float> along(0.0f, trackLength);
    for (int i = 0; i < k_BoxCount * scale; ++i) {
        engine::SceneObject& gate = world.CreateObject("Gate");
        gate.GetTransform().SetLocalPosition({-1.5f + 1.5f * static_cast<float>(i % 3), 0.5f, 1.5f * static_cast<float>(i)});
        auto& box = gate.AddComponent<engine::BoxCollider>();
        box.SetSize({1.5f, 1.5f, 0.5f});
        box.SetTrigger(true);
    }
    for (int i = 0; i < k_BulletCount * scale; ++i) {
        engine::SceneObject& bullet = world.CreateObject("Bullet");
        bullet.SetTag("Bullet");
        auto& sphere = bullet.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.15f);
        sphere.SetTrigger(true);
        const glm::vec3 start{lane(random), 0.5f, along(random)};
        bullet.AddComponent<FlightComponent>().Launch(start, along(random) / trackLength * k_BulletRange, trackLength);
    }
}

void BM_PhysicsSystemFrame(benchmark::State& state)
{
    engine::World world;
    BuildRunObjects(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < k_WarmFrames; ++i) {
        world.Tick(k_Dt);
    }
    const std::size_t contactsBefore = FlightComponent::s_Contacts;
    bench::FrameRecorder recorder;
    for (auto _ : state) {
        recorder.Record([&world] { world.Tick(k_Dt); });
    }
    recorder.Report(state);
    const auto frames = static_cast<double>(std::max<std::uint64_t>(recorder.Frames(), 1));
    state.counters["contacts_per_frame"] = static_cast<double>(FlightComponent::s_Contacts - contactsBefore) / frames;
}
BENCHMARK(BM_PhysicsSystemFrame)->ArgName("scale")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The merge grid's pick: one ray down the track against the whole scene.
void BM_RayCast(benchmark::State& state)
{
    RunScene scene(1);
    for (int i = 0; i < k_WarmFrames; ++i) {
        scene.Frame();
    }
    float x = -2.0f;
    const std::uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) {
        x = x > 2.0f ? -2.0f : x + 0.01f;
        auto hit = scene.World().RayCast({x, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f}, 100.0f);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCast)->Unit(benchmark::kMicrosecond);

}  // namespace
