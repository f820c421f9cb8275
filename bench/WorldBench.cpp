// The cost of the engine core's frame: updating many components, and building and
// destroying a template-sized hierarchy.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<Spinner>& f) { f.Add("m_Speed", &Spinner::m_Speed); }
    void Update() override
    {
        m_Angle += m_Speed * GetWorld().DeltaTime();
        GetTransform().SetLocalEulerAngles({0.0f, m_Angle, 0.0f});
    }

private:
    float m_Speed = 90.0f;
    float m_Angle = 0.0f;
};

void BM_FrameOf10000UpdatingComponents(benchmark::State& state)
{
    engine::World world;
    for (int i = 0; i < 10000; ++i) {
        world.CreateObject("spinner").AddComponent<Spinner>();
    }
    world.Tick(1.0f / 60.0f);  // Start
    const std::uint64_t before = bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Tick(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_FrameOf10000UpdatingComponents)->Unit(benchmark::kMicrosecond);

// A 20-object hierarchy: a root with four arms of four parts each, and three loose parts.
engine::Json TwentyObjectNode()
{
    engine::Json root = {{"name", "Turret"}, {"components", {{{"type", "BenchSpinner"}, {"m_Speed", 45}}}}};
    engine::Json children = engine::Json::array();
    for (int arm = 0; arm < 4; ++arm) {
        engine::Json node = {{"name", "Arm" + std::to_string(arm)}, {"transform", {{"position", {arm, 0, 0}}}}};
        engine::Json* at = &node;
        for (int part = 0; part < 3; ++part) {
            (*at)["children"] = engine::Json::array({{{"name", "Part"}, {"components", {{{"type", "BenchSpinner"}}}}}});
            at = &(*at)["children"][0];
        }
        children.push_back(node);
    }
    for (int loose = 0; loose < 3; ++loose) {
        children.push_back({{"name", "Loose" + std::to_string(loose)}});
    }
    root["children"] = children;
    return root;
}

void BM_InstantiateAndDestroy20ObjectTemplate(benchmark::State& state)
{
    engine::ComponentRegistry::Instance().Register<Spinner>("BenchSpinner");
    engine::World world;
    const engine::Json node = TwentyObjectNode();
    for (auto _ : state) {
        engine::SceneObject& made = engine::InstantiateNode(world, node, nullptr, "bench");
        world.Destroy(made);
        world.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy20ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
