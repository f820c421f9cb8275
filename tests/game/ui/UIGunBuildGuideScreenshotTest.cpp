// The guide as the player sees it on a phone-shaped window over the workshop: the ring
// pulsing over BUY on the first visit, and the pointer hand over the bought crate in the
// equip step. The pictures are kept in the build tree (render_output/guide_*.png).
#include "tests/game/ui/GuideWorkshop.h"
#include "tests/game/ui/WorkshopScreenshot.h"

#include "engine/core/Log.h"

#include <optional>

namespace {

using guide_test::GuideWorkshop;
using screenshot_test::Describe;

// The window is declared first and so destroyed last, which keeps the GL context alive while the
// workshop and the drawer are torn down. The workshop is optional because it is built only once a
// window exists.
struct GuideScreen {
    support::GlTestWindow gl = support::OpenGlTestWindow(GuideWorkshop::k_Width, GuideWorkshop::k_Height);
    std::unique_ptr<engine::FrameDrawer> drawer;
    std::optional<GuideWorkshop> shop;

    // Returns false when there is no window or no drawer. Without a window it stops before the
    // workshop is built, so `shop` is empty and neither it nor Take() may be used.
    [[nodiscard]] bool Open(const guide_test::Visit& visit)
    {
        if (!gl.window) {
            return false;
        }
        drawer = engine::FrameDrawer::Create();
        shop.emplace(visit);
        if (drawer) {
            drawer->LoadEnvironment(shop->run.World());
        }
        shop->run.LoadSprites();
        return drawer != nullptr;
    }
    // Draws a frame and reads it back at once, giving an empty optional if the read fails. A
    // failed write to disk is reported without stopping, since GoogleTest's fatal assertions
    // cannot be used in a function that returns a value.
    [[nodiscard]] std::optional<engine::Image> Take(const std::string& name)
    {
        drawer->Draw(shop->run.World(), {GuideWorkshop::k_Width, GuideWorkshop::k_Height});
        const std::filesystem::path out = std::filesystem::current_path() / "render_output" / (name + ".png");
        std::filesystem::create_directories(out.parent_path());
        std::optional<engine::Image> image =
            engine::Screenshot::ReadBackBuffer(GuideWorkshop::k_Width, GuideWorkshop::k_Height);
        if (image) {
            EXPECT_TRUE(engine::Screenshot::WritePng(*image, out)) << out;
        }
        return image;
    }
};

// Takes pixels, not fractions of the screen; the fractional part is cut off and the alpha channel
// dropped.
glm::ivec3 At(const engine::Image& image, glm::vec2 pixel)
{
    return glm::ivec3(glm::ivec4(image.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y))));
}

TEST(UIGunBuildGuideScreenshot, TheFirstVisitPulsesTheRingOverBuy)
{
    engine::LogCapture quiet;
    GuideScreen screen;
    if (!screen.Open({1, {}, 0})) {
        GTEST_SKIP() << screen.gl.skipReason;
    }
    // The ring starts to fade 0.3 s after it is shown. At 0.25 s it has grown enough to be seen
    // and is still opaque, so its rim can be probed as near white.
    screen.shop->run.TickSeconds(0.25f);
    const auto image = screen.Take("guide_ring_on_buy");
    ASSERT_TRUE(image);
    engine::SceneObject& ring = GuideWorkshop::Screen().GuideWave()->GetObject();
    const auto node = engine::ui::UiTree::NodeOf(ring);
    ASSERT_TRUE(node);
    const glm::vec2 buy = GuideWorkshop::CentreOf(GuideWorkshop::Screen().BuyButton()->GetObject());
    EXPECT_LT(glm::distance(node->Rect.Center(), buy), 2.0f);
    // The ring's white rim crosses the orange button.
    const glm::ivec3 rim = At(*image, node->Rect.Center() + glm::vec2(0.43f * node->Rect.Width(), 0.0f));
    EXPECT_TRUE(rim.r > 215 && rim.g > 200 && rim.b > 185) << "the white rim: " << Describe(rim);
    // Probed 0.2 of the width left of the centre, well within the rim at 0.43. Blue under 170
    // tells the button's orange from the rim, whose blue must exceed 185.
    const glm::ivec3 inside = At(*image, node->Rect.Center() - glm::vec2(0.2f * node->Rect.Width(), 0.0f));
    EXPECT_TRUE(inside.r > 200 && inside.b < 170) << "the orange button inside the ring: " << Describe(inside);
}

TEST(UIGunBuildGuideScreenshot, TheEquipStepShowsTheHandOnTheBoughtCrate)
{
    engine::LogCapture quiet;
    GuideScreen screen;
    if (!screen.Open({1, {}, 0})) {
        GTEST_SKIP() << screen.gl.skipReason;
    }
    // The first crate is free, so the purchase goes through without setting up any money, and the
    // guide moves on within the click.
    GuideWorkshop::Screen().BuyButton()->ClickAction();
    ASSERT_EQ(GuideWorkshop::Screen().CurrentGuide(), Tallowgate::GuideStates::Level1Equip);
    // A quarter of the 2 s glide has passed, so the hand is on its way from the crate to the slot.
    // The probes below are fractions of the hand's own rectangle and so hold wherever it stands.
    screen.shop->run.TickSeconds(0.5f);
    const auto image = screen.Take("guide_hand_on_crate");
    ASSERT_TRUE(image);
    engine::SceneObject& hand = GuideWorkshop::Screen().GuidePointer()->GetObject();
    const auto node = engine::ui::UiTree::NodeOf(hand);
    ASSERT_TRUE(node);
    // The pointing finger, just below its tip: the hand's warm skin tone.
    const glm::ivec3 finger = At(*image, node->Rect.Min + glm::vec2(0.36f, 0.3f) * node->Rect.Size());
    // Red at or above blue keeps a cold grey or bluish pixel from passing as skin.
    EXPECT_TRUE(finger.r > 200 && finger.g > 180 && finger.b > 150 && finger.r >= finger.b)
        << "the finger: " << Describe(finger);
    const glm::ivec3 palm = At(*image, node->Rect.Min + glm::vec2(0.6f, 0.75f) * node->Rect.Size());
    EXPECT_TRUE(palm.r > 200 && palm.g > 180 && palm.b > 150) << "the palm: " << Describe(palm);
}

}  // namespace
