// Pool cost at the heaviest fire rate: 300 bullets spawned and given back every frame,
// at once or through delayed releases. Once the pools are warm no frame may allocate;
// `allocs_per_frame` is the record of that.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/core/PoolManager.h"
#include "support/FrameStats.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::SceneObject;
using Tallowgate::PoolManager;

constexpr int k_ObjectsPerFrame = 300;
constexpr float k_Dt = 1.0f / 60.0f;
constexpr int k_WarmFrames = 4;

// Stands in for a bullet's behaviour: it is enabled and disabled with its object.
class Flyer : public engine::Component {
public:
    void OnEnable() override { ++m_Enables; }
    void Update() override { GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0.0f, 0.0f, 0.1f)); }

private:
    int m_Enables = 0;
};

// A world with one pool of 300 bullets.
struct PoolScene {
    PoolScene()
    {
        engine::ComponentRegistry::Instance().Register<Flyer>("Flyer");
        bullet.name = "Bullet";
        bullet.file = "bench/Bullet.json";
        bullet.root = engine::Json::parse(R"({"name": "Bullet", "components": [ { "type": "Flyer" } ]})");
        SceneObject& host = world.CreateObject("Pools");
        host.SetActive(false);
        manager = &host.AddComponent<PoolManager>();
        manager->SetEntityGroups({Tallowgate::EntityGroup{"RegularBullet", engine::TemplateRef{&bullet},
                                                          k_ObjectsPerFrame, {}}});
        host.SetActive(true);
        spawned.reserve(k_ObjectsPerFrame);
    }

    void SpawnAll()
    {
        spawned.clear();
        for (int i = 0; i < k_ObjectsPerFrame; ++i) {
            spawned.push_back(&manager->spawnObject("RegularBullet", glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
        }
    }

    engine::World world;
    engine::Template bullet;
    PoolManager* manager = nullptr;
    std::vector<SceneObject*> spawned;
};

void BM_SpawnAndReleaseEveryFrame(benchmark::State& state)
{
    PoolScene scene;
    const auto frame = [&scene] {
        scene.SpawnAll();
        scene.world.Tick(k_Dt);
        for (SceneObject* object : scene.spawned) {
            scene.manager->releaseObject(*object);
        }
    };
    bench::MeasureFrames(state, frame, k_WarmFrames);
    state.SetItemsProcessed(state.iterations() * k_ObjectsPerFrame);
}
BENCHMARK(BM_SpawnAndReleaseEveryFrame);

void BM_SpawnAndReleaseAfterADelay(benchmark::State& state)
{
    PoolScene scene;
    // Each bullet lives two frames, so twice the pool is in use at the peak.
    const auto frame = [&scene] {
        scene.SpawnAll();
        for (SceneObject* object : scene.spawned) {
            PoolManager::ReleaseObject(*object, 1.5f * k_Dt);
        }
        scene.world.Tick(k_Dt);
    };
    bench::MeasureFrames(state, frame, k_WarmFrames);
    state.counters["pool_size"] = scene.manager->FindPool("RegularBullet")->Count();
}
BENCHMARK(BM_SpawnAndReleaseAfterADelay);

}  // namespace
