// The cost of the engine core's frame: updating many components (only those with something
// to do each frame should cost anything), and building and destroying a template-sized
// hierarchy.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "support/FrameStats.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A money pickup turning on the track: it keeps its own angle (wrapped, so that it stays
// precise over a long run) and sets it on its transform every frame.
class Spinner : public engine::Component {
public:
    explicit Spinner(float startAngle = 0.0f) : m_Angle(startAngle) {}
    static void DeclareFields(engine::FieldList<Spinner>& f) { f.Add("m_Speed", &Spinner::m_Speed); }
    void Update() override
    {
        m_Angle += m_Speed * GetWorld().DeltaTime();
        if (m_Angle >= 360.0f) {
            m_Angle -= 360.0f;
        }
        GetTransform().SetLocalEulerAngles({0.0f, m_Angle, 0.0f});
    }

private:
    float m_Speed = 90.0f;
    float m_Angle;
};

// A gun's cooldown: counts down each frame and, when it runs out, fires and starts again.
class Cooldown : public engine::Component {
public:
    void Update() override
    {
        m_Left -= GetWorld().DeltaTime();
        if (m_Left <= 0.0f) {
            m_Left += m_Interval;
            ++m_Shots;
        }
    }
    [[nodiscard]] int Shots() const { return m_Shots; }

private:
    float m_Interval = 0.125f;
    float m_Left = 0.0f;
    int m_Shots = 0;
};

// A component with nothing to do each frame, as renderers and colliders are.
class Marker : public engine::Component {
};

// 10,000 components on as many objects, of which the first `updating` spin and the rest
// only sit there, interleaved so that the spinners are spread over the whole world.
void BM_FrameOf10000Components(benchmark::State& state)
{
    const auto updating = static_cast<int>(state.range(0));
    constexpr int k_Components = 10000;
    engine::World world;
    for (int i = 0; i < k_Components; ++i) {
        engine::SceneObject& object = world.CreateObject("part");
        if (updating > 0 && i % (k_Components / updating) == 0) {
            object.AddComponent<Spinner>();
        } else {
            object.AddComponent<Marker>();
        }
    }
    bench::MeasureFrames(state, [&world] { world.Tick(1.0f / 60.0f); }, 2);  // Start, then the first walks
    state.counters["updating"] = updating;
}
BENCHMARK(BM_FrameOf10000Components)->ArgName("updating")->Arg(10000)->Arg(1000)->Arg(0)->Unit(benchmark::kMicrosecond);

// 10,000 pickups spinning out of step, as pickups placed at different times do: every quarter
// of a turn is in use at once, so turning must not hinge on guessing which.
void BM_FrameOf10000SpinnersOutOfStep(benchmark::State& state)
{
    constexpr int k_Components = 10000;
    constexpr float k_GoldenAngle = 137.50776f;  // spreads the start angles evenly over the turn
    engine::World world;
    for (int i = 0; i < k_Components; ++i) {
        const float start = std::fmod(static_cast<float>(i) * k_GoldenAngle, 360.0f);
        world.CreateObject("pickup").AddComponent<Spinner>(start);
    }
    bench::MeasureFrames(state, [&world] { world.Tick(1.0f / 60.0f); }, 2);
}
BENCHMARK(BM_FrameOf10000SpinnersOutOfStep)->Unit(benchmark::kMicrosecond);

// 10,000 guns' cooldowns on as many objects: the walk with a component that touches only itself.
void BM_FrameOf10000Cooldowns(benchmark::State& state)
{
    constexpr int k_Components = 10000;
    engine::World world;
    std::vector<Cooldown*> guns;
    for (int i = 0; i < k_Components; ++i) {
        guns.push_back(&world.CreateObject("gun").AddComponent<Cooldown>());
    }
    bench::MeasureFrames(state, [&world] { world.Tick(1.0f / 60.0f); }, 2);
    benchmark::DoNotOptimize(guns.front()->Shots());
}
BENCHMARK(BM_FrameOf10000Cooldowns)->Unit(benchmark::kMicrosecond);

// Destroying a world of `roots` root objects (a level's worth of track pieces and pickups);
// items_per_second stays flat as the world grows when tearing down is linear.
void BM_TearDownWorld(benchmark::State& state)
{
    const auto roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        for (int i = 0; i < roots; ++i) {
            world->CreateObject("piece").AddComponent<Marker>();
        }
        state.ResumeTiming();
        world.reset();
    }
    state.SetItemsProcessed(state.iterations() * roots);
}
BENCHMARK(BM_TearDownWorld)->ArgName("roots")->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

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
    bench::MeasureFrames(
        state,
        [&] {
            engine::SceneObject& made = engine::InstantiateNode(world, node, nullptr, "bench");
            world.Destroy(made);
            world.Tick(1.0f / 60.0f);
        },
        2);
}
BENCHMARK(BM_InstantiateAndDestroy20ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
