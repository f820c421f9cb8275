// Render benchmarks for a crowded run: 2,000 items (bullets, pickups, blocks, gates) built
// into the frame's render list and batches headless, and drawn by the GL backend when a
// window with a GL 3.3 context can be made (run under xvfb-run on a machine without one).
#include "engine/core/Math.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ProceduralTexture.h"
#include "support/AllocCounter.h"
#include "support/FrameStats.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate, glm::scale

#include <algorithm>
#include <cstdlib>
#include <random>
#include <span>

namespace {

constexpr int k_Items = 2000;

// A run in full swing as the run camera sees it: shared meshes and materials, own tints.
class CrowdedRun {
public:
    CrowdedRun()
    {
        m_Camera.SetViewport(540, 960);
        m_Camera.SetPose({0, 9, -8}, engine::EulerToQuat({28, -4.5f, 0}));
        m_Track.MainTexture = engine::Texture::FromImage(
            engine::ProceduralTexture::Checker(64, 2, {210, 210, 215, 255}, {160, 160, 170, 255}));
        m_Track.TextureScale = {4, 60};
        m_Gate.Transparent = true;
        m_Gate.Color = {0.3f, 0.6f, 1.0f, 0.6f};
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-3.0f, 3.0f);
        std::uniform_real_distribution<float> along(0.0f, 60.0f);
        for (int i = 0; i < k_Items; ++i) {
            const Kind kind = i < 1500 ? Kind::Bullet : i < 1800 ? Kind::Pickup : i < 1950 ? Kind::Block : Kind::Gate;
            const glm::mat4 world = glm::translate(glm::mat4(1), {across(random), 0.5f, along(random)});
            m_Placed.push_back({kind, world, glm::vec4(0.5f + 0.5f * static_cast<float>(i % 7) / 6.0f, 0.8f, 0.6f, 1)});
        }
    }

    // Fills the frame's list with the track and the first `items` things on it, as the
    // scene's renderers do each frame.
    void Fill(engine::RenderList& list, std::size_t items = k_Items) const
    {
        list.Clear();
        list.Add(m_TrackMesh, m_Track, glm::translate(glm::mat4(1), {0, 0, 60}) *
                                           glm::mat4_cast(engine::EulerToQuat({90, 0, 0})));
        for (const Placed& p : std::span(m_Placed).first(std::min(items, m_Placed.size()))) {
            switch (p.Type) {
            case Kind::Bullet: list.Add(m_BulletMesh, m_Bullet, p.World, p.Tint); break;
            case Kind::Pickup: list.Add(m_PickupMesh, m_Pickup, p.World); break;
            case Kind::Block: list.Add(m_BlockMesh, m_Block, p.World, p.Tint); break;
            case Kind::Gate: list.Add(m_GateMesh, m_Gate, p.World); break;
            }
        }
    }

    [[nodiscard]] const engine::Camera& Camera() const { return m_Camera; }

private:
    enum class Kind { Bullet, Pickup, Block, Gate };
    struct Placed {
        Kind Type;
        glm::mat4 World;
        glm::vec4 Tint;
    };

    engine::Camera m_Camera;
    engine::Mesh m_TrackMesh = engine::MeshBuilder::Quad({8, 120});
    engine::Mesh m_BulletMesh = engine::MeshBuilder::Capsule(0.08f, 0.4f, 6, 1);
    engine::Mesh m_PickupMesh = engine::MeshBuilder::Cylinder(0.3f, 0.08f, 12);
    engine::Mesh m_BlockMesh = engine::MeshBuilder::RoundedBox({1, 1, 1}, 0.1f, 1);
    engine::Mesh m_GateMesh = engine::MeshBuilder::Box({2.5f, 2, 0.2f});
    engine::Material m_Track;
    engine::Material m_Bullet;
    engine::Material m_Pickup;
    engine::Material m_Block;
    engine::Material m_Gate;
    std::vector<Placed> m_Placed;
};

void BM_BuildRenderList(benchmark::State& state)
{
    const CrowdedRun run;
    engine::RenderList list;
    engine::RenderQueue queue;
    run.Fill(list);  // warm the list's and the queue's memory
    queue.Build(list, run.Camera());
    bench::MeasureFrames(state, [&] {
        run.Fill(list);
        queue.Build(list, run.Camera());
        benchmark::DoNotOptimize(queue.BatchCount());
    });
    state.counters["draw_calls"] = static_cast<double>(queue.BatchCount() + 1);  // and the sky
    state.counters["culled"] = static_cast<double>(queue.CulledCount());
}
BENCHMARK(BM_BuildRenderList)->Unit(benchmark::kMicrosecond);

void BM_DrawRenderList(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: run under xvfb-run to draw");
        return;
    }
    engine::WindowSettings settings;
    settings.VSync = false;  // measure the renderer, not the display
    const std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    const std::unique_ptr<engine::GlRenderer> renderer = window ? engine::GlRenderer::Create() : nullptr;
    if (!renderer) {
        state.SkipWithError("no window with a GL 3.3 context");
        return;
    }
    const CrowdedRun run;
    const engine::RenderEnvironment environment;
    engine::RenderList list;
    // The swap paces the frame, as in the game's window loop: it waits for the frame before
    // it, while the driver may still draw this one when the next frame's work begins.
    bench::FrameRecorder recorder;
    for (auto _ : state) {
        recorder.Record([&] {
            window->PumpEvents();
            run.Fill(list, static_cast<std::size_t>(state.range(0)));
            renderer->Render(list, run.Camera(), environment);
            window->SwapBuffers();
        });
    }
    double total = 0.0;
    for (const double ms : recorder.FrameMs()) {
        total += ms;
    }
    recorder.Report(state);
    state.counters["draw_calls"] = static_cast<double>(renderer->DrawCalls());
    state.counters["fps"] = total > 0.0 ? 1000.0 * static_cast<double>(recorder.FrameMs().size()) / total : 0.0;
}
// The track alone, a busy run and the crowded 2,000 items.
BENCHMARK(BM_DrawRenderList)->Arg(0)->Arg(500)->Arg(k_Items)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
