// A run as the player sees it at 540 x 960, drawn by the frame drawer the game's window uses:
// a track of 100 objects (floor, rails, gates, obstacles, posts, bonus blocks), 300 bullets in
// flight, 40 spinning money pickups, 30 text labels on gates and blocks, six sprite icons and a
// full UI canvas (a dozen images and texts). Each benchmark iteration is one frame: the world's
// tick, the render list, the 3-D pass, the UI pass and the swap, which paces the frames as in
// the window, so that the time Mesa's software renderer spends is counted. Run it under a
// virtual display limited to two cores: taskset -c 0,1 xvfb-run -a build/release/bench/RunSceneBench
// BM_RunSceneLogic does the same frame without GL (tick, render list, batches, UI draw list).
#include "engine/core/Math.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiGlRenderer.h"

#include "support/AllocCounter.h"
#include "support/FrameStats.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The scene's pointer screen and viewport and the window all take this size. BM_RunSceneLogic has
// no window, so there the scene constructor is what supplies it.
constexpr glm::ivec2 k_Screen{540, 960};
// Passed to each tick and also multiplied into the speeds by the components below. Motion
// therefore follows the number of frames, not the time they take: a slow machine draws the same
// poses as a fast one.
constexpr float k_Dt = 1.0f / 60.0f;
constexpr int k_WarmFrames = 120;     // every mesh, texture and glyph uploaded; lists at their peak
constexpr int k_BulletCount = 300;
constexpr int k_PickupCount = 40;
constexpr float k_RunnerSpeed = 6.0f;
// At 6 units a second a frame moves 0.1, so one loop takes 240 frames, twice the warm-up.
constexpr float k_LoopLength = 24.0f; // the runner goes back to the start after this far
constexpr float k_BulletRange = 30.0f;
constexpr float k_BulletSpeed = 20.0f;
const glm::vec3 k_CameraOffset{0.0f, 9.0f, -8.0f};  // the run view behind and above the runner
const glm::vec3 k_CameraEuler{28.0f, -4.5f, 0.0f};

// ---------------------------------------------------------------------------------------
// Moving parts

// Runs the camera down the track with the runner and back to the start.
class RunCamera final : public engine::Component {
public:
    // The remainder is kept on wrapping, so the loop has no hitch: 23.95 + 0.1 becomes 0.05, not
    // 0. The distance stays in [0, 24) and the camera's z runs from -8 to just under 16. Only the
    // position is written here; the tilt is set once in MakeCamera.
    void Update() override
    {
        m_Distance = std::fmod(m_Distance + k_RunnerSpeed * k_Dt, k_LoopLength);
        GetTransform().SetPosition(k_CameraOffset + glm::vec3(0.0f, 0.0f, m_Distance));
    }
    [[nodiscard]] float Distance() const { return m_Distance; }

private:
    float m_Distance = 0.0f;
};

// A bullet flying its range ahead of the guns, then fired again.
class FlyingBullet final : public engine::Component {
public:
    // Must be called before the first Update, which follows m_Camera without a null check. The
    // camera is kept by address, so it has to live as long as the bullet; here the same world
    // holds both.
    void Setup(const RunCamera& camera, float lane, float travelled)
    {
        m_Camera = &camera;
        m_Lane = lane;
        m_Travelled = travelled;
    }
    void Update() override
    {
        // A bullet is never destroyed or switched off, only wrapped: 29.9 + 0.333 gives about
        // 0.233. That keeps the count at 300 in every frame, and one flight lasts 90 frames.
        m_Travelled = std::fmod(m_Travelled + k_BulletSpeed * k_Dt, k_BulletRange);
        // The flight is measured from the runner, not from the track, so bullets jump back
        // together with the runner when its loop restarts. The camera stands at distance - 8,
        // which keeps each bullet 9 to 39 units ahead of it, give or take a frame's step if the
        // bullet updates before the camera.
        GetTransform().SetPosition({m_Lane, 1.0f, m_Camera->Distance() + 1.0f + m_Travelled});
    }

private:
    const RunCamera* m_Camera = nullptr;
    float m_Lane = 0.0f;
    float m_Travelled = 0.0f;
};

// A money pickup turning on the spot.
class Spinning final : public engine::Component {
public:
    // The angle is advanced inside the argument, about 3 degrees a frame, and is left to grow past
    // 360 because a rotation repeats. The setter takes all three angles, so the 90 about z has to
    // be given again each time.
    void Update() override { GetTransform().SetLocalEulerAngles({0.0f, m_Angle += 180.0f * k_Dt, 90.0f}); }

private:
    float m_Angle = 0.0f;
};

// ---------------------------------------------------------------------------------------
// The scene

engine::Json MeshNode(const char* name, glm::vec3 position, const char* mesh, const char* material)
{
    // The mesh and material arguments are pasted in as raw JSON, so each must be a complete
    // object. The name goes between quotes without escaping and must hold no quote or backslash.
    // Coordinates are written with six decimals, -0.1 as -0.100000.
    return engine::Json::parse(std::string(R"({"name": ")") + name + R"(", "transform": {"position": [)" +
                               std::to_string(position.x) + "," + std::to_string(position.y) + "," +
                               std::to_string(position.z) + R"(]}, "components": [{"type": "MeshRenderer", "m_Mesh": )" +
                               mesh + R"(, "m_Material": )" + material + "}]}");
}

// Builds the whole scene in its constructor and afterwards only moves it. The world holds the
// objects; the raw pointers kept here refer to components inside it, so they are valid only while
// m_World lives and those objects are not destroyed.
class RunScene {
public:
    RunScene()
    {
        // Registration comes first because the nodes built below name their component type by
        // string.
        engine::RenderScene::RegisterComponents();
        engine::ui::RegisterUiComponents();
        engine::PointerInput::Of(m_World)->GetScreen().SetSize(k_Screen);
        engine::RenderScene::Of(m_World).SetViewport(k_Screen);
        // The camera has to come before the bullets, since MakeBullets dereferences m_Run.
        // MakeCanvas sets m_Progress, so UpdateProgress may only be called once the constructor is
        // done.
        MakeCamera();
        MakeTrack();
        MakeBullets();
        MakePickups();
        MakeLabelsAndIcons();
        MakeCanvas();
    }

    [[nodiscard]] engine::World& World() { return m_World; }
    // The progress bar follows the runner.
    void UpdateProgress() { m_Progress->SetFillAmount(m_Run->Distance() / k_LoopLength); }
    [[nodiscard]] engine::Camera View() const { return m_Camera->View(); }

    // Counts of what the scene holds, to check it is the scene described above.
    [[nodiscard]] std::size_t TrackObjects() const { return m_TrackObjects; }
    [[nodiscard]] std::size_t Labels() const { return m_Labels; }

private:
    // The third argument is the content to look templates up in. The nodes spawned here are
    // written out in full and need none, unlike the bullets.
    void Spawn(const engine::Json& node) { engine::InstantiateNode(m_World, node, nullptr, "RunSceneBench"); }

    void MakeCamera()
    {
        // The view and the runner's motion sit on one object, so moving its transform moves what
        // the scene is drawn from.
        engine::SceneObject& object = m_World.CreateObject("Camera");
        object.GetTransform().SetEulerAngles(k_CameraEuler);
        m_Camera = &object.AddComponent<engine::SceneCamera>();
        m_Run = &object.AddComponent<RunCamera>();
    }

    // The groups add up to the promised 100: 10 floors, 20 rails, 6 gates, 20 obstacles and
    // barrels, 20 posts and 24 blocks. Changing a loop bound changes the track_objects counter and
    // makes results hard to compare with earlier ones.
    void MakeTrack()
    {
        const char* floor = R"({"Color": "#D2D2D8", "Pattern": "Checker", "PatternCount": 8, "Nearest": true, "TextureScale": [1, 5]})";
        const char* rail = R"({"Color": "#7A5C44"})";
        const char* gate = R"({"Color": "#4C9AFF80", "Transparent": true})";
        const char* obstacle = R"({"Color": "#E04030"})";
        const char* post = R"({"Color": "#F0F0F0"})";
        const char* block = R"({"Color": "#FFB030"})";
        for (int i = 0; i < 10; ++i) {  // floor, 10 pieces of 20
            // Pieces 20 long centred at 10, 30, 50 and so on meet without a gap, from z 0 to 200.
            // A height of 0.2 centred at -0.1 puts the top surface at y 0, on which the other
            // objects are placed.
            Track(MeshNode("Floor", {0, -0.1f, 10.0f + 20.0f * i}, R"({"Shape": "Box", "Size": [5, 0.2, 20]})", floor));
            for (const float side : {-2.6f, 2.6f}) {  // rails, 20
                // At 2.6 with a width of 0.2, a rail's inner face lies at 2.5, exactly the edge of
                // the floor of width 5.
                Track(MeshNode("Rail", {side, 0.2f, 10.0f + 20.0f * i}, R"({"Shape": "Box", "Size": [0.2, 0.4, 20]})", rail));
            }
        }
        for (int i = 0; i < 6; ++i) {  // gates, 6 in three pairs
            // The integer division i / 2 gives both gates of a pair the same z: 15, 15, 27, 27,
            // 39, 39. The parity of i picks the side, and 2.2 wide gates at 1.2 off centre leave a
            // gap of 0.2 between them.
            Track(MeshNode("Gate", {i % 2 == 0 ? -1.2f : 1.2f, 1.1f, 15.0f + 12.0f * (i / 2)},
                           R"({"Shape": "Box", "Size": [2.2, 2.2, 0.15]})", gate));
        }
        for (int i = 0; i < 20; ++i) {  // obstacles and barrels, 20
            // Four lanes at -1.8, -0.6, 0.6 and 1.8, one object every 4 units from z 20 to 96. As
            // the shape alternates with i too, obstacles fill the first and third lanes and
            // barrels the other two.
            const glm::vec3 at{-1.8f + 1.2f * (i % 4), 0.5f, 20.0f + 4.0f * i};
            Track(i % 2 == 0 ? MeshNode("Obstacle", at, R"({"Shape": "RoundedBox", "Size": [0.9, 0.9, 0.9], "Radius": 0.12, "Segments": 1})", obstacle)
                             : MeshNode("Barrel", at, R"({"Shape": "Cylinder", "Radius": 0.4, "Height": 1, "Segments": 12})", obstacle));
        }
        for (int i = 0; i < 20; ++i) {  // posts along the rails, 20
            Track(MeshNode("Post", {i % 2 == 0 ? -2.6f : 2.6f, 0.8f, 8.0f * i}, R"({"Shape": "Cylinder", "Radius": 0.12, "Height": 1.2, "Segments": 8})", post));
        }
        for (int i = 0; i < 24; ++i) {  // bonus blocks, 6 rows of 4
            // i % 4 is the column and i / 4 the row, so the rows stand at z 70, 73, up to 85.
            // MakeLabelsAndIcons repeats this arithmetic to put a number on each block, so the two
            // must change together.
            Track(MeshNode("Block", {-1.8f + 1.2f * (i % 4), 0.5f, 70.0f + 3.0f * (i / 4)},
                           R"({"Shape": "RoundedBox", "Size": [1, 1, 1], "Radius": 0.1, "Segments": 1})", block));
        }
    }

    // Only objects made through here are counted; bullets, pickups, labels and icons are not part
    // of the 100.
    void Track(const engine::Json& node)
    {
        Spawn(node);
        ++m_TrackObjects;
    }

    // Bullets look as the shipped bullet template draws them: its mesh renderer, without the
    // game's bullet behaviour (they fly their range here and are fired again).
    void MakeBullets()
    {
        // The shape below is a reference into this content, so the content must stay alive until
        // the loop has made the last bullet.
        const engine::Content content(TG_SOURCE_ASSETS);
        const engine::Json& shape = content.GetTemplate("RegularBullet").root.at("children").at(0);
        // The fixed seed gives the same starting spread on each run of a build. Spreading the
        // bullets over their range also keeps them from all wrapping in the same frame.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> travelled(0.0f, k_BulletRange);
        for (int i = 0; i < k_BulletCount; ++i) {
            engine::SceneObject& object = engine::InstantiateNode(m_World, shape, &content, "RegularBullet");
            // Five lanes from -0.8 to 0.8, 60 bullets in each.
            object.AddComponent<FlyingBullet>().Setup(*m_Run, -0.8f + 0.4f * static_cast<float>(i % 5), travelled(random));
        }
    }

    void MakePickups()
    {
        for (int i = 0; i < k_PickupCount; ++i) {
            const glm::vec3 at{-1.8f + 1.2f * (i % 4), 0.6f, 10.0f + 1.5f * i};
            // Instantiated directly instead of through Spawn, which drops the returned object that
            // Spinning is added to.
            engine::SceneObject& object = engine::InstantiateNode(
                m_World, MeshNode("Money", at, R"({"Shape": "Cylinder", "Radius": 0.3, "Height": 0.08, "Segments": 12})",
                                  R"({"Color": "#FFD040"})"),
                nullptr, "RunSceneBench");
            object.AddComponent<Spinning>();
        }
    }

    void MakeLabelsAndIcons()
    {
        const std::array<const char*, 6> gateTexts{"+12", "-5", "+8", "x2", "+20", "-10"};
        for (int i = 0; i < 6; ++i) {
            // Same layout as the gates, but 0.1 nearer the camera. A gate 0.15 deep at z 15 has
            // its front face at 14.925, so text at 14.9 sits just before it and is not hidden
            // inside.
            const glm::vec3 at{i % 2 == 0 ? -1.2f : 1.2f, 1.6f, 14.9f + 12.0f * (i / 2)};
            Label(gateTexts[static_cast<std::size_t>(i)], at, 0.7f);
            engine::SceneObject& icon = m_World.CreateObject("GateIcon");
            // This puts the icon's centre at y 2.5; being 0.5 high it starts at 2.25, just clear
            // of the gate's top at 2.2.
            icon.GetTransform().SetPosition(at + glm::vec3(0, 0.9f, 0));
            auto& sprite = icon.AddComponent<engine::SpriteRenderer>();
            sprite.SetSprite("Circle");
            sprite.SetSize({0.5f, 0.5f});
            sprite.SetBillboard(true);
        }
        for (int i = 0; i < 24; ++i) {  // each row of blocks shows one number
            // The number grows by row: blocks 0 to 3 show 10, blocks 20 to 23 show 60. A block's
            // front face is 0.5 before its centre, so 69.45 leaves the text 0.05 in front of it.
            // With the six gate texts this makes 30 labels.
            Label(std::to_string(10 * (1 + i / 4)), {-1.8f + 1.2f * (i % 4), 0.5f, 69.45f + 3.0f * (i / 4)}, 0.5f);
        }
    }

    void Label(const std::string& text, glm::vec3 at, float height)
    {
        engine::SceneObject& object = m_World.CreateObject("Label");
        object.GetTransform().SetPosition(at);
        auto& label = object.AddComponent<engine::TextLabel>();
        label.SetFontSize(64);
        label.SetLineHeight(height);
        label.SetText(text);
        ++m_Labels;
    }

    // The run screen: top bar with money and level, progress bar, pause button, gun slots,
    // and the steering hint with its finger.
    void MakeCanvas()
    {
        engine::SceneObject& canvas = m_World.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>().SetFitSafeArea(false);
        // The return type is written out because a deduced one would drop the reference and return
        // a copy instead of the object in the world.
        auto rect = [&](const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) -> engine::SceneObject& {
            engine::SceneObject& object = m_World.CreateObject(name, &canvas);
            auto& r = object.AddComponent<engine::ui::RectTransform>();
            r.SetAnchors(anchor, anchor);
            r.SetSizeDelta(size);
            r.SetAnchoredPosition(position);
            return object;
        };
        auto image = [&](const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, const char* sprite,
                         glm::vec4 color) -> engine::ui::Image& {
            auto& i = rect(name, anchor, size, position).AddComponent<engine::ui::Image>();
            i.SetSprite(sprite);
            i.SetColor(color);
            return i;
        };
        auto text = [&](const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, const char* content,
                        float fontSize) {
            auto& t = rect(name, anchor, size, position).AddComponent<engine::ui::Text>();
            t.SetText(content);
            t.SetFontSize(fontSize);
            t.SetAlignment(engine::TextAnchor::MiddleCenter);
        };
        // Elements anchored at y 0 have positive y offsets and those at y 1 negative ones, which
        // keeps both groups inside the canvas.
        image("TopBar", {0.5f, 0.0f}, {1000, 160}, {0, 110}, "RoundedRect", {0, 0, 0, 0.45f})
            .SetType(engine::ui::ImageType::Sliced);
        image("MoneyIcon", {0.0f, 0.0f}, {90, 90}, {110, 110}, "Circle", {1, 0.82f, 0.25f, 1});
        text("Money", {0.0f, 0.0f}, {260, 100}, {290, 110}, "12.34K", 60);
        text("Level", {0.5f, 0.0f}, {300, 100}, {0, 110}, "LEVEL 3", 56);
        image("PauseButton", {1.0f, 0.0f}, {110, 110}, {-110, 110}, "RoundedRect", {1, 1, 1, 0.9f})
            .SetType(engine::ui::ImageType::Sliced);
        text("PauseMark", {1.0f, 0.0f}, {110, 110}, {-110, 110}, "II", 56);
        image("ProgressBack", {0.5f, 0.0f}, {800, 40}, {0, 240}, "RoundedRect", {0, 0, 0, 0.35f})
            .SetType(engine::ui::ImageType::Sliced);
        // Shares its anchor, size and position with ProgressBack so that the fill covers it
        // exactly. The address is kept for UpdateProgress, which sets a new fraction each frame:
        // distance 12 of 24 fills half, and since the distance stays below 24 the bar never quite
        // reaches 1.
        m_Progress = &image("ProgressFill", {0.5f, 0.0f}, {800, 40}, {0, 240}, "White", {0.3f, 0.9f, 0.4f, 1});
        m_Progress->SetFill(engine::FillMethod::Horizontal);
        image("GunSlotLeft", {0.0f, 1.0f}, {160, 160}, {130, -130}, "RoundedRect", {1, 1, 1, 0.8f})
            .SetType(engine::ui::ImageType::Sliced);
        image("GunSlotRight", {1.0f, 1.0f}, {160, 160}, {-130, -130}, "RoundedRect", {1, 1, 1, 0.8f})
            .SetType(engine::ui::ImageType::Sliced);
        text("Hint", {0.5f, 1.0f}, {900, 120}, {0, -420}, "Drag to steer", 72);
        image("Finger", {0.5f, 1.0f}, {140, 140}, {0, -280}, "Ring", {1, 1, 1, 0.9f});
    }

    engine::World m_World;
    engine::SceneCamera* m_Camera = nullptr;
    RunCamera* m_Run = nullptr;
    engine::ui::Image* m_Progress = nullptr;
    std::size_t m_TrackObjects = 0;
    std::size_t m_Labels = 0;
};

// One frame as the window loop runs it: events, the tick, then the game's own frame drawer.
void Frame(RunScene& run, engine::FrameDrawer& drawer, engine::Window& window)
{
    // The tick must come before UpdateProgress, or the bar would show the previous frame's
    // distance, and both before the draw. Event pumping and the swap are inside, so they count in
    // the measured time.
    window.PumpEvents();
    run.World().Tick(k_Dt);
    run.UpdateProgress();
    drawer.Draw(run.World(), window.DrawableSize());
    window.SwapBuffers();
}

std::size_t TriangleCount(const engine::RenderList& list)
{
    std::size_t triangles = 0;
    for (const engine::RenderItem& item : list.Items()) {
        // Each item adds its mesh's full count, so a mesh shared by 300 bullets is counted 300
        // times. Geometry must not be null.
        triangles += item.Geometry->TriangleCount();
    }
    return triangles;
}

// The rate comes from the summed time, so slow frames weigh by their length: 300 frames in 3000 ms
// give 100 fps. The allocations are divided as doubles, so 150 over 300 frames shows as 0.5 and
// not as 0. With no frames both counters are 0.
void Summarise(benchmark::State& state, const std::vector<double>& frameMs, std::uint64_t allocations)
{
    double total = 0.0;
    for (const double ms : frameMs) {
        total += ms;
    }
    const auto frames = static_cast<double>(frameMs.size());
    state.counters["fps"] = total > 0.0 ? 1000.0 * frames / total : 0.0;
    state.counters["allocs_per_frame"] = frames > 0.0 ? static_cast<double>(allocations) / frames : 0.0;
    bench::ReportFrameTimes(state, frameMs);
}

// ---------------------------------------------------------------------------------------
// Benchmarks

void BM_RunSceneDraw(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: run under xvfb-run to draw");
        // SkipWithError only marks the run as failed; the return is what keeps the code below from
        // running.
        return;
    }
    engine::WindowSettings settings;
    settings.Width = k_Screen.x;
    settings.Height = k_Screen.y;
    settings.Resizable = false;
    settings.VSync = false;  // measure the frame, not the display
    const std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    // Without a window the drawer stays null too, so one check covers both failures. Declared
    // after the window, the drawer is destroyed before it, while the window still exists.
    const std::unique_ptr<engine::FrameDrawer> drawer = window ? engine::FrameDrawer::Create() : nullptr;
    if (!drawer) {
        state.SkipWithError("no window with a GL 3.3 context");
        return;
    }
    RunScene run;
    for (int i = 0; i < k_WarmFrames; ++i) {
        Frame(run, *drawer, *window);
    }
    std::vector<double> frameMs;
    // Room for 65,536 frames is taken before the allocation count is read. A push_back that had to
    // grow the vector inside the loop would be charged to the frames.
    frameMs.reserve(1 << 16);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Frame(run, *drawer, *window);
        // The end time is read before push_back runs, so storing the sample is not part of it.
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Summarise(state, frameMs, bench::AllocationCount() - before);
    // The counters below are read once, after the loop, and are not averages. Where the runner
    // stops depends on the number of iterations, so what is in view, and with it the culled count,
    // can differ between runs.
    const engine::GlRenderer& scene = drawer->SceneRenderer();
    const engine::ui::UiGlRenderer& ui = drawer->UiRenderer();
    state.counters["draw_calls"] = static_cast<double>(scene.DrawCalls() + ui.DrawCalls());
    state.counters["scene_draw_calls"] = static_cast<double>(scene.DrawCalls());
    state.counters["ui_draw_calls"] = static_cast<double>(ui.DrawCalls());
    state.counters["items"] = static_cast<double>(drawer->List().Size());
    state.counters["triangles"] = static_cast<double>(TriangleCount(drawer->List()));
    state.counters["culled"] = static_cast<double>(scene.Queue().CulledCount());
}
// The library may call the function several times while it looks for an iteration count that fills
// the minimum time. Each call builds a new window and scene and warms them up again.
BENCHMARK(BM_RunSceneDraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_RunSceneLogic(benchmark::State& state)
{
    RunScene run;
    engine::RenderList list;
    engine::RenderQueue queue;
    engine::ui::UiDrawList uiList;
    engine::ui::UiDrawListBuilder uiBuilder;
    // The lists, queue and builder live outside the lambda, so each frame reuses the same objects.
    // The order matters: collecting and batching follow the tick so that they see this frame's
    // transforms and camera view.
    const auto frame = [&] {
        run.World().Tick(k_Dt);
        run.UpdateProgress();
        engine::RenderScene::Of(run.World()).Collect(list);
        queue.Build(list, run.View());
        uiBuilder.Build(run.World(), uiList);
    };
    for (int i = 0; i < k_WarmFrames; ++i) {
        frame();
    }
    std::vector<double> frameMs;
    // Frames without GL are much shorter, so far more of them fit in the minimum time; 1,048,576
    // entries are reserved here for the same reason as in BM_RunSceneDraw.
    frameMs.reserve(1 << 20);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Summarise(state, frameMs, bench::AllocationCount() - before);
    state.counters["batches"] = static_cast<double>(queue.BatchCount());
    state.counters["items"] = static_cast<double>(list.Size());
    // These two should read 100 and 30; other values mean the scene no longer matches its
    // description.
    state.counters["track_objects"] = static_cast<double>(run.TrackObjects());
    state.counters["labels"] = static_cast<double>(run.Labels());
}
BENCHMARK(BM_RunSceneLogic)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
