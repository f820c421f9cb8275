#include "IconTool.h"

#include "engine/core/Math.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/core/Constant.h"
#include "game/core/GameTypes.h"
#include "game/data/DataManager.h"
#include "game/data/SpriteLookup.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr int k_IconSize = 256;
constexpr float k_FieldOfView = 30.0f;
// How each kind is seen, and the room left around its bounding sphere (a crate's sphere is
// roomy round a cube already; a long gun needs more).
struct View {
    glm::vec3 Euler;
    float Margin;
};
const View k_GunView{{18.0f, -62.0f, 0.0f}, 1.3f};   // from the right, a little above: barrel to the right
const View k_CrateView{{24.0f, -32.0f, 0.0f}, 1.0f};  // front and right faces, the lid in view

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

// A sphere around every drawn vertex. Vertices rather than each mesh's bounding sphere:
// a flat label's sphere would reach far out of its plane and shrink the model in the frame.
Sphere BoundsOf(const engine::RenderList& list)
{
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    for (const engine::RenderItem& item : list.Items()) {
        for (const glm::vec3& p : item.Geometry->Positions) {
            const glm::vec3 world = glm::vec3(item.World * glm::vec4(p, 1.0f));
            lo = glm::min(lo, world);
            hi = glm::max(hi, world);
        }
    }
    if (list.Empty()) {
        return {};
    }
    const glm::vec3 half = (hi - lo) * 0.5f;
    return {lo + half, glm::length(half)};
}

engine::Camera FrameCamera(const Sphere& bounds, const View& view)
{
    engine::Camera camera;
    camera.SetViewport(k_IconSize, k_IconSize);
    camera.SetFieldOfView(k_FieldOfView);
    const glm::quat rotation = engine::EulerToQuat(view.Euler);
    const float distance = bounds.radius * view.Margin / std::sin(glm::radians(k_FieldOfView * 0.5f));
    camera.SetClipPlanes(std::max(0.01f, distance * 0.05f), distance * 4.0f);
    camera.SetPose(bounds.center - rotation * engine::k_Forward * distance, rotation);
    return camera;
}

// The file a sprite of `name` is written to: DIR/<its path in `sprites`>.png; empty when the
// configuration lists no sprite of that name (the game could not show one either).
std::filesystem::path SpriteFile(const std::filesystem::path& outDir, const std::vector<std::string>& sprites,
                                 const std::string& name)
{
    for (const std::string& path : sprites) {
        if (Tallowgate::SpriteLookup::OwnName(path) == name) {
            return outDir / (path + ".png");
        }
    }
    return {};
}

class IconStudio {
public:
    IconStudio(engine::World& world, engine::GlRenderer& renderer, engine::Window& window)
        : m_World(world), m_Renderer(renderer), m_Window(window)
    {
    }

    // Draws `model` (then removes it) into `file`; false, logged, when nothing could be written.
    bool Shoot(engine::SceneObject* model, const View& view, const std::string& what,
               const std::filesystem::path& file)
    {
        if (model == nullptr) {
            spdlog::error("Icons: {} has no template to draw", what);
            return false;
        }
        bool written = false;
        if (file.empty()) {
            spdlog::error("Icons: {} has no sprite listed in its configuration", what);
        } else {
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            engine::RenderList list;
            engine::RenderScene::Of(m_World).Collect(list);
            m_Renderer.Render(list, FrameCamera(BoundsOf(list), view), IconEnvironment());
            written = engine::Screenshot::Capture(k_IconSize, k_IconSize, file);
            m_Window.SwapBuffers();
        }
        m_World.Destroy(*model);
        m_World.Tick(0.0f);
        if (written) {
            spdlog::info("Icons: {} written", file.string());
        }
        return written;
    }

private:
    engine::World& m_World;
    engine::GlRenderer& m_Renderer;
    engine::Window& m_Window;
};

int RenderGunIcons(IconStudio& studio, Tallowgate::DataManager& data, const Tallowgate::GunsConfig& config,
                   const std::filesystem::path& outDir)
{
    int failures = 0;
    for (int id : data.AllGunIds()) {
        const std::string name = data.FindGunData(id)->Name;
        const std::filesystem::path file = SpriteFile(outDir, config.IconSprites(), name);
        failures += studio.Shoot(data.InstantiateGunPreview(id), k_GunView, "gun " + name, file) ? 0 : 1;
    }
    return failures;
}

// One sprite per crate row; levels past the rows wrap onto them and need none of their own.
int RenderCrateIcons(IconStudio& studio, Tallowgate::DataManager& data, const Tallowgate::CratesConfig& config,
                     const std::filesystem::path& outDir)
{
    int failures = 0;
    for (int level = 1; level <= config.TotalCount(); ++level) {
        const std::optional<Tallowgate::CrateData> crate = data.FindCrateData(level);
        if (!crate) {
            spdlog::error("Icons: crate level {} has no row in the crate table", level);
            ++failures;
            continue;
        }
        const std::filesystem::path file = SpriteFile(outDir, config.CrateSprites(), crate->Name);
        failures += studio.Shoot(data.InstantiateCrate(level), k_CrateView, "crate " + crate->Name, file) ? 0 : 1;
    }
    return failures;
}

}  // namespace

int RenderIcons(const std::filesystem::path& assets, const std::filesystem::path& outDir)
{
    Tallowgate::RegisterGameTypes();
    engine::World world;
    const Tallowgate::GunsConfig* guns = nullptr;
    const Tallowgate::CratesConfig* crates = nullptr;
    try {
        world.SetContent(std::make_shared<engine::Content>(assets));
        guns = &world.GetContent().GetAsset<Tallowgate::GunsConfig>(Constant::Asset::GunsConfig);
        crates = &world.GetContent().GetAsset<Tallowgate::CratesConfig>(Constant::Asset::CratesConfig);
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
    auto* data = engine::Instantiate(world, "DataManager").GetComponent<Tallowgate::DataManager>();
    IconStudio studio(world, *renderer, *window);
    const int failures =
        RenderGunIcons(studio, *data, *guns, outDir) + RenderCrateIcons(studio, *data, *crates, outDir);
    return failures == 0 ? 0 : 1;
}

}  // namespace app
