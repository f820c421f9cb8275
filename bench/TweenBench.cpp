// Cost of the tween facility per frame: stepping 2,000 running tweens, and a steady churn of
// tweens and sequences started and finished every frame. Both report heap allocations per
// frame, which must be zero once the pool is warm.
#include "support/AllocCounter.h"
#include "support/FrameStats.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float k_Dt = 1.0f / 60.0f;
constexpr int k_RunningTweens = 2000;
constexpr int k_WarmFrames = 30;

// Starts one endless tween on `t`, cycling through the kinds the game uses.
void StartRunning(engine::TweenSystem& tweens, engine::Transform& t, int i)
{
    switch (i % 5) {
    case 0: tweens.LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.5f).SetLoops(-1, engine::LoopType::Yoyo); break;
    case 1: tweens.Scale(t, 1.2f, 0.4f).SetLoops(-1, engine::LoopType::Yoyo); break;
    case 2:
        tweens.LocalRotate(t, {0.0f, 0.0f, 360.0f}, 10.0f, engine::RotateMode::FullTurn)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1);
        break;
    case 3: tweens.LocalJump(t, {0.0f, 0.0f, 2.0f}, 1.5f, 1, 0.5f).SetLoops(-1, engine::LoopType::Yoyo); break;
    default: tweens.PunchScale(t, glm::vec3(0.4f), 0.15f, 0, 1.0f).SetLoops(-1); break;
    }
}

void BM_Update2000RunningTweens(benchmark::State& state)
{
    engine::World world;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(world);
    for (int i = 0; i < k_RunningTweens; ++i) {
        StartRunning(tweens, world.CreateObject("tweened").GetTransform(), i);
    }
    bench::MeasureFrames(state, [&world] { world.Tick(k_Dt); }, k_WarmFrames);
    state.counters["playing"] = tweens.PlayingCount();
}
BENCHMARK(BM_Update2000RunningTweens);

// Each frame: 40 punches and 10 two-step sequences with callbacks start, and as many finish.
void BM_StartAndFinishTweensEachFrame(benchmark::State& state)
{
    engine::World world;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(world);
    std::vector<engine::Transform*> objects;
    for (int i = 0; i < 50; ++i) {
        objects.push_back(&world.CreateObject("gate").GetTransform());
    }
    int finished = 0;
    auto frame = [&] {
        for (int i = 0; i < 40; ++i) {
            engine::Transform& label = *objects[static_cast<std::size_t>(i)];
            tweens.Kill(engine::TweenTarget::Of(label), true);
            tweens.PunchScale(label, glm::vec3(0.4f), 0.15f, 0, 1.0f).OnComplete([&finished] { ++finished; });
        }
        for (int i = 40; i < 50; ++i) {
            engine::Transform& clip = *objects[static_cast<std::size_t>(i)];
            engine::Sequence s = tweens.CreateSequence(engine::TweenTarget::Of(clip));
            s.Append(tweens.LocalJump(clip, {0.0f, 0.1f, 0.0f}, 5.0f, 1, 0.1f))
                .Join(tweens.Scale(clip, 0.5f, 0.1f))
                .AppendCallback([&finished] { ++finished; })
                .OnComplete([&finished, &clip] { finished += clip.LocalScale().x > 0.0f ? 1 : 0; });
        }
        world.Tick(k_Dt);
    };
    bench::MeasureFrames(state, frame, k_WarmFrames);
    state.counters["finished"] = static_cast<double>(finished);
}
BENCHMARK(BM_StartAndFinishTweensEachFrame);

}  // namespace
