#include "IconTool.h"

#include "engine/core/Math.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/core/GameTypes.h"
#include "game/data/DataManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr int k_IconSize = 256;
constexpr float k_FieldOfView = 30.0f;
constexpr float k_Margin = 1.3f;                  // room around the gun
const glm::vec3 k_ViewEuler{18.0f, -62.0f, 0.0f};  // from the right, a little above: barrel to the right

// A light, fog-free studio look for the icons.
engine::RenderEnvironment IconEnvironment()
{
    engine::RenderEnvironment env;
    env.LightDirection = {-0.4f, -0.7f, 0.6f};
    env.LightColor = {0.85f, 0.83f, 0.8f};
    env.AmbientColor = {0.5f, 0.52f, 0.58f};
    env.SkyTopColor = {0.98f, 0.85f, 0.45f};
    env.SkyHorizonColor = {1.0f, 0.96f, 0.82f};
    env.FogEnabled = false;
    return env;
}

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// A sphere around every drawn part, from each mesh's bounding sphere.
Sphere BoundsOf(const engine::RenderList& list)
{
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    for (const engine::RenderItem& item : list.Items()) {
        const engine::MeshBounds& b = item.Geometry->Bounds();
        const glm::vec3 c = glm::vec3(item.World * glm::vec4(b.Center, 1.0f));
        const float scale = std::max({glm::length(glm::vec3(item.World[0])), glm::length(glm::vec3(item.World[1])),
                                      glm::length(glm::vec3(item.World[2]))});
        lo = glm::min(lo, c - glm::vec3(b.Radius * scale));
        hi = glm::max(hi, c + glm::vec3(b.Radius * scale));
    }
    if (list.Empty()) {
        return {};
    }
    // The box of the spheres is loose; half its largest side frames the gun well.
    const glm::vec3 half = (hi - lo) * 0.5f;
    return {lo + half, std::max({half.x, half.y, half.z})};
}

engine::Camera FrameCamera(const Sphere& bounds)
{
    engine::Camera camera;
    camera.SetViewport(k_IconSize, k_IconSize);
    camera.SetFieldOfView(k_FieldOfView);
    const glm::quat rotation = engine::EulerToQuat(k_ViewEuler);
    const float distance = bounds.radius * k_Margin / std::sin(glm::radians(k_FieldOfView * 0.5f));
    camera.SetClipPlanes(std::max(0.01f, distance * 0.05f), distance * 4.0f);
    camera.SetPose(bounds.center - rotation * engine::k_Forward * distance, rotation);
    return camera;
}

bool RenderOne(engine::World& world, engine::GlRenderer& renderer, engine::Window& window,
               Tallowgate::DataManager& data, int id, const std::filesystem::path& file)
{
    engine::SceneObject* preview = data.InstantiateGunPreview(id);
    if (!preview) {
        spdlog::error("Icons: gun {} has no preview template", id);
        return false;
    }
    engine::RenderList list;
    engine::RenderScene::Of(world).Collect(list);
    renderer.Render(list, FrameCamera(BoundsOf(list)), IconEnvironment());
    const bool written = engine::Screenshot::Capture(k_IconSize, k_IconSize, file);
    window.SwapBuffers();
    world.Destroy(*preview);
    world.Tick(0.0f);
    return written;
}

}  // namespace

int RenderGunIcons(const std::filesystem::path& assets, const std::filesystem::path& outDir)
{
    Tallowgate::RegisterGameTypes();
    engine::World world;
    try {
        world.SetContent(std::make_shared<engine::Content>(assets));
    } catch (const engine::ContentError& e) {
        spdlog::error("Icons: {}", e.what());
        return 1;
    }
    engine::WindowSettings settings;
    settings.Title = "Tallowgate icons";
    settings.Width = k_IconSize;
    settings.Height = k_IconSize;
    settings.Resizable = false;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    std::unique_ptr<engine::GlRenderer> renderer = window ? engine::GlRenderer::Create() : nullptr;
    if (!renderer) {
        spdlog::error("Icons: no window or renderer (run under xvfb-run where there is no display)");
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    auto* data = engine::Instantiate(world, "DataManager").GetComponent<Tallowgate::DataManager>();
    int failures = 0;
    for (int id : data->AllGunIds()) {
        const std::string name = data->FindGunData(id)->Name;
        const std::filesystem::path file = outDir / (name + ".png");
        if (RenderOne(world, *renderer, *window, *data, id, file)) {
            spdlog::info("Icons: {} written", file.string());
        } else {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace app
