// The workshop's gun as the player sees it: the pistol on the turntable with a fitted barrel
// and grip and its sight the drop target of a dragged crate, its three badges over it, drawn
// from the workshop camera under a virtual display. The picture is kept in the build tree
// (workshop_gun.png) to look at; the badges' colours are checked where they stand.
#include "tests/game/workshop/WorkshopTestWorld.h"

#include "game/runner/CameraManager.h"
#include "game/runner/GunLoadController.h"

#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "support/GlTestWindow.h"

#include <filesystem>

namespace workshop_test {
namespace {

constexpr int k_Width = 540;
constexpr int k_Height = 960;

// The pixel beside the centre of a badge: its background, clear of its crate and labels.
glm::u8vec4 BadgeColour(const engine::Image& image, const engine::Camera& view, const Tallowgate::AttachmentSlot& slot)
{
    const engine::Transform& badge = slot.SlotLevel()->GetTransform();
    const glm::vec3 screen = view.WorldToScreen(badge.Position() + badge.Rotation() * glm::vec3(0.15f, 0.0f, 0.0f));
    EXPECT_TRUE(screen.x > 0 && screen.x < k_Width && screen.y > 0 && screen.y < k_Height) << slot.GetObject().Name();
    return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

TEST(WorkshopGunScreenshot, ThePistolShowsItsFittedAndTargetedSlotsBadges)
{
    const support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    if (!gl.window) {
        GTEST_SKIP() << gl.skipReason;
    }
    const auto renderer = engine::GlRenderer::Create();
    ASSERT_TRUE(renderer);

    engine::LogCapture quiet;
    WorkshopTestWorld shop;
    engine::World& world = shop.World();
    for (const char* part : {"CameraRig", "WorkshopStage"}) {
        (void)engine::Instantiate(world, part);
    }
    Tallowgate::GunSaveData& pistol = shop.GunRecord().GetGunSaveData(1);
    pistol.SetAttachmentLevel(0, 3);
    pistol.SetAttachmentLevel(2, 6);
    Tallowgate::GunLoadController& loader = *Tallowgate::GunLoadController::Instance();
    loader.LoadGun();
    Tallowgate::CameraManager::Instance()->FollowGunLoader();
    Tallowgate::GunBuilder& gun = *loader.CurrentGunBuilder();
    gun.FindSlot(1)->SetIsActive(true);
    shop.TickSeconds(1.0f);

    const support::DrawnPicture picture = support::DrawMainCamera(world, *renderer, {k_Width, k_Height}, "workshop_gun.png");
    ASSERT_NE(picture.camera, nullptr);
    ASSERT_TRUE(picture.written) << picture.file;
    engine::SceneCamera* camera = picture.camera;
    const std::filesystem::path& out = picture.file;

    std::string reason;
    const std::optional<engine::Image> image = engine::Image::ReadPng(out, reason);
    ASSERT_TRUE(image) << reason;
    const engine::Camera view = camera->View();
    const glm::u8vec4 barrel = BadgeColour(*image, view, *gun.FindSlot(0));  // level 3: the violet badge
    EXPECT_GT(barrel.b, barrel.g + 60) << "barrel badge";
    EXPECT_GT(barrel.r, barrel.g + 20) << "barrel badge";
    const glm::u8vec4 sight = BadgeColour(*image, view, *gun.FindSlot(1));  // the drop target: yellow
    EXPECT_GT(sight.r, sight.b + 100) << "sight badge";
    EXPECT_GT(sight.g, sight.b + 80) << "sight badge";
    const glm::u8vec4 grip = BadgeColour(*image, view, *gun.FindSlot(2));  // level 6: the blue badge
    EXPECT_GT(grip.b, grip.r + 100) << "grip badge";
}

}  // namespace
}  // namespace workshop_test
