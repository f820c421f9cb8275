// The workshop as a player sees it on a phone-sized screen, for every gun of the table: the
// gun stands large on the turntable between the level banner and the merge grid, its three
// badges beside it on screen and apart from each other, the grid's cells big enough for a
// finger, and a crate the finger drags onto a slot's place on screen lights that slot (and
// no other) and is fitted there. With a virtual display each gun's workshop is also drawn,
// with crates of every level on the grid, into render_output/workshop_<gun>.png to look at.
#include "game/core/GameMain.h"
#include "game/core/GameTypes.h"
#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/data/SaveStore.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIGunBuild.h"
#include "game/ui/UIManager.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/MergeController.h"
#include "support/GameTestWorld.h"
#include "support/GlTestWindow.h"
#include "support/RunApp.h"
#include "support/WorkshopFinger.h"

#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScreenRect.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tallowgate::AttachmentItem;
using Tallowgate::AttachmentSlot;
using Tallowgate::GunBuilder;
using Tallowgate::MergeController;

constexpr int k_Width = 540;
constexpr int k_Height = 960;
// A fingertip on a phone of this size covers about this many pixels.
constexpr float k_FingerPixels = 60.0f;
// How high a crate stands over its cell, in the grid's units.
constexpr float k_CrateHeight = 0.2f;
// A drag from the grid to a slot moves the finger in this many steps.
constexpr int k_DragSteps = 10;

std::string Describe(const engine::ScreenRect& r)
{
    return "(" + std::to_string(static_cast<int>(r.Min.x)) + "," + std::to_string(static_cast<int>(r.Min.y)) + ")-(" +
           std::to_string(static_cast<int>(r.Max.x)) + "," + std::to_string(static_cast<int>(r.Max.y)) + ")";
}

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b)
{
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

// The shipped game opened on a 540 x 960 screen with gun `gunId` as the current gun.
class Workshop {
public:
    explicit Workshop(int gunId)
    {
        m_World.World().Services().Get<engine::DataFolder>().SetPath(m_Data);
        engine::PointerInput::Of(m_World.World())->GetScreen().SetSize({k_Width, k_Height});
        {
            const auto settings = Tallowgate::SaveSettings::LoadFromFile(
                m_World.World().GetContent().Resolve(std::string(Tallowgate::SaveManager::k_SettingsFile)));
            Tallowgate::SaveStore store(m_Data, settings);
            auto& guns = store.Get<Tallowgate::GunBuildSaveData>();
            guns.GetGunSaveData(gunId).Unlocked = true;
            guns.CurrentGunId = gunId;
            EXPECT_TRUE(store.Store(&guns));
        }
        (void)engine::Instantiate(m_World.World(), "GameMain");
        m_World.Tick();  // the SDK reports ready: the workshop opens
        Tallowgate::Inventory::Instance().UpdatePlayerMoney(1000000);
        m_World.TickSeconds(1.0f);  // the screen and the badges settle
    }
    ~Workshop() { std::filesystem::remove_all(m_Data); }
    Workshop(const Workshop&) = delete;
    Workshop& operator=(const Workshop&) = delete;

    engine::World& World() { return m_World.World(); }
    support::GameTestWorld& Ticks() { return m_World; }
    static MergeController& Grid() { return *MergeController::Instance(); }
    static GunBuilder* Gun() { return Tallowgate::GunLoadController::Instance()->CurrentGunBuilder(); }

    [[nodiscard]] engine::Camera View()
    {
        engine::Camera view = engine::SceneCamera::Main(World())->View();
        view.SetViewport(k_Width, k_Height);
        return view;
    }
    glm::vec2 ScreenOf(const glm::vec3& world) { return m_Finger.ScreenOf(world); }

    // The rectangle on screen that the points cover.
    engine::ScreenRect Cover(const std::vector<glm::vec3>& points)
    {
        engine::ScreenRect r{glm::vec2(std::numeric_limits<float>::max()),
                             glm::vec2(std::numeric_limits<float>::lowest())};
        for (const glm::vec3& p : points) {
            const glm::vec2 s = ScreenOf(p);
            r.Min = glm::min(r.Min, s);
            r.Max = glm::max(r.Max, s);
        }
        return r;
    }
    // Where the gun's meshes (body and attachment models) lie on screen.
    engine::ScreenRect GunOnScreen()
    {
        std::vector<engine::MeshRenderer*> meshes;
        Gun()->GetObject().GetComponentsInChildren(meshes);
        std::vector<glm::vec3> points;
        for (const engine::MeshRenderer* mesh : meshes) {
            if (mesh->GetMesh() == nullptr) {
                continue;
            }
            const engine::Transform& t = mesh->GetTransform();
            for (const glm::vec3& p : mesh->GetMesh()->Positions) {
                points.push_back(t.TransformPoint(p));
            }
        }
        return Cover(points);
    }
    // Where a slot's badge (its background plate) lies on screen.
    engine::ScreenRect BadgeOnScreen(const AttachmentSlot& slot)
    {
        std::vector<engine::SpriteRenderer*> sprites;
        slot.SlotLevel()->GetObject().GetComponentsInChildren(sprites);
        const engine::SpriteRenderer* plate = sprites.empty() ? nullptr : sprites.front();
        EXPECT_NE(plate, nullptr) << slot.GetObject().Name();
        if (plate == nullptr) {
            return {};
        }
        const engine::Transform& t = plate->GetTransform();
        const glm::vec2 half = plate->Size() * 0.5f;
        return Cover({t.TransformPoint({-half.x, -half.y, 0.0f}), t.TransformPoint({half.x, -half.y, 0.0f}),
                      t.TransformPoint({-half.x, half.y, 0.0f}), t.TransformPoint({half.x, half.y, 0.0f})});
    }
    // Where a grid cell's floor lies on screen.
    engine::ScreenRect CellOnScreen(int position)
    {
        const engine::Transform& platform = Grid().Platform()->GetTransform();
        const glm::vec3 c = Grid().CellCentre(position);
        const float h = 0.5f * 0.25f;  // half a cell of the shipped grid
        return Cover(
            {platform.TransformPoint(c + glm::vec3(-h, 0, -h)), platform.TransformPoint(c + glm::vec3(h, 0, -h)),
             platform.TransformPoint(c + glm::vec3(-h, 0, h)), platform.TransformPoint(c + glm::vec3(h, 0, h))});
    }
    engine::ScreenRect RectOf(const engine::SceneObject& object)
    {
        const auto* rect = object.GetComponent<engine::ui::RectTransform>();
        EXPECT_NE(rect, nullptr) << object.Name();
        return rect != nullptr ? rect->GetScreenRect() : engine::ScreenRect{};
    }

    // ---- The finger ----------------------------------------------------------------------
    support::WorkshopFinger& Finger() { return m_Finger; }

private:
    std::string m_Data = support::MakeTempDir("tg-frame-");
    support::GameTestWorld m_World;
    support::WorkshopFinger m_Finger{m_World, [this] { return View(); }};
};

// Checks one gun's workshop; draws it when `drawer` is set.
void CheckGun(int gunId, engine::FrameDrawer* drawer)
{
    Workshop shop(gunId);
    GunBuilder* gun = Workshop::Gun();
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->GetPlayerGun()->GetGunData().Id, gunId);
    const std::string name = gun->GetPlayerGun()->GetGunData().Name;
    SCOPED_TRACE(name);
    Tallowgate::UIGunBuild* screen = Tallowgate::UIManager::Instance().GetView<Tallowgate::UIGunBuild>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->LevelText(), nullptr);
    ASSERT_NE(screen->BuyCounter(), nullptr);
    const engine::SceneObject* banner = screen->LevelText()->GetObject().Parent();
    ASSERT_NE(banner, nullptr);
    const float bandTop = shop.RectOf(*banner).Max.y;
    const float bandBottom = shop.RectOf(screen->BuyCounter()->GetObject()).Min.y;

    // The grid: in the band, each cell wide and tall enough for a fingertip.
    float gridTop = static_cast<float>(k_Height);
    for (int p = 0; p < MergeController::k_ItemCount; ++p) {
        const engine::ScreenRect cell = shop.CellOnScreen(p);
        EXPECT_GE(cell.Width(), k_FingerPixels) << "cell " << p << " " << Describe(cell);
        EXPECT_GE(cell.Min.x, 0.0f) << "cell " << p;
        EXPECT_LE(cell.Max.x, static_cast<float>(k_Width)) << "cell " << p;
        EXPECT_LE(cell.Max.y, bandBottom) << "cell " << p << " reaches under the buy counter";
        // The top of a crate standing in the cell: what stands in front of the badges.
        gridTop = std::min({gridTop, cell.Min.y, shop.Finger().CellOnScreen(p, k_CrateHeight).y});
    }

    // The gun: large, whole, between the banner and the grid.
    const engine::ScreenRect body = shop.GunOnScreen();
    EXPECT_GE(body.Width(), 0.38f * k_Width) << "the gun looks small: " << Describe(body);
    EXPECT_LE(body.Width(), 0.85f * k_Width) << "the gun fills the screen: " << Describe(body);
    EXPECT_GE(body.Min.x, 0.0f) << Describe(body);
    EXPECT_LE(body.Max.x, static_cast<float>(k_Width)) << Describe(body);
    EXPECT_GE(body.Min.y, bandTop) << "the gun reaches under the level banner: " << Describe(body);
    EXPECT_LE(body.Max.y, gridTop + 0.25f * (bandBottom - gridTop)) << "the gun hides the grid: " << Describe(body);

    // The badges: on screen in the band, above the grid, each clear of the others, and each
    // beside the part it fits: nearer its own slot than any other slot.
    const std::vector<AttachmentSlot*> slots = gun->AttachmentSlots();
    ASSERT_EQ(slots.size(), 3u);
    std::vector<engine::ScreenRect> badges;
    for (const AttachmentSlot* slot : slots) {
        const engine::ScreenRect badge = shop.BadgeOnScreen(*slot);
        const std::string what = slot->GetObject().Name() + " badge " + Describe(badge);
        EXPECT_GE(badge.Width(), 50.0f) << what << " is too small to read";
        EXPECT_LE(badge.Width(), 0.45f * body.Width()) << what << " outweighs the gun";
        EXPECT_GE(badge.Min.x, 0.0f) << what;
        EXPECT_LE(badge.Max.x, static_cast<float>(k_Width)) << what;
        EXPECT_GE(badge.Min.y, bandTop) << what << " is under the level banner";
        EXPECT_LE(badge.Max.y, gridTop) << what << " is behind the grid's crates";
        for (std::size_t other = 0; other < badges.size(); ++other) {
            EXPECT_FALSE(Overlap(badge, badges[other])) << what << " covers " << slots[other]->GetObject().Name();
        }
        badges.push_back(badge);
        const glm::vec2 centre = badge.Center();
        const float own = glm::distance(centre, shop.Finger().SlotOnScreen(*slot));
        for (const AttachmentSlot* other : slots) {
            if (other != slot) {
                EXPECT_LT(own, glm::distance(centre, shop.Finger().SlotOnScreen(*other)))
                    << what << " stands nearer the " << other->GetObject().Name();
            }
        }
    }

    // The drop: a crate of each slot's lowest level dragged from the grid to where the slot
    // shows lights that slot alone and is fitted there.
    for (AttachmentSlot* slot : slots) {
        const std::string what = slot->GetObject().Name();
        AttachmentItem* crate = Workshop::Grid().BuyAttachmentItem(slot->RequiresLevel());
        ASSERT_NE(crate, nullptr) << what;
        shop.Ticks().TickSeconds(0.3f);  // the crate pops in
        const int cell = crate->Position();
        const glm::vec2 target = shop.Finger().SlotOnScreen(*slot);
        shop.Finger().Hold(shop.Finger().CrateOnScreen(cell), target, k_DragSteps);
        ASSERT_EQ(Workshop::Grid().DraggingItem(), crate) << what << ": the finger did not pick up the crate";
        for (const AttachmentSlot* other : slots) {
            EXPECT_EQ(other->IsActive(), other == slot)
                << "dragging onto the " << what << ", the " << other->GetObject().Name() << " is "
                << (other->IsActive() ? "lit" : "not lit");
        }
        shop.Finger().LetGo(target, 0.5f);
        EXPECT_EQ(slot->AttachmentLevel(), slot->RequiresLevel()) << what << ": the crate was not fitted";
    }
    shop.Ticks().TickSeconds(0.5f);

    if (drawer == nullptr) {
        return;
    }
    // Crates of every level on the grid for the picture.
    for (int level = 1; level <= 8; ++level) {
        (void)Workshop::Grid().BuyAttachmentItem(level);
    }
    shop.Ticks().TickSeconds(0.5f);
    drawer->LoadEnvironment(shop.World());
    drawer->Draw(shop.World(), {k_Width, k_Height});
    const std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
    ASSERT_TRUE(image);
    const std::filesystem::path out = std::filesystem::current_path() / "render_output" / ("workshop_" + name + ".png");
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(engine::Screenshot::WritePng(*image, out)) << out;
}

TEST(WorkshopFraming, EveryGunStandsLargeWithItsBadgesBesideItAndTakesCratesWhereItShows)
{
    engine::LogCapture quiet;
    const support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    std::unique_ptr<engine::FrameDrawer> drawer;
    if (gl.window) {
        drawer = engine::FrameDrawer::Create();
    }
    std::vector<int> ids;
    {
        support::GameTestWorld probe;
        auto& data = *engine::Instantiate(probe.World(), "DataManager").GetComponent<Tallowgate::DataManager>();
        ids = data.AllGunIds();
    }
    ASSERT_GE(ids.size(), 6u);
    for (const int id : ids) {
        CheckGun(id, drawer.get());
    }
}

}  // namespace
