// The workshop's screens as the player sees them on a phone-shaped window: the workshop
// screen with its buy button, counter and weapons button; the weapons bag open over it; and
// the weapon unlock screen once its entrance has played.
#include "game/ui/UIGunBuild.h"

#include "tests/game/ui/WorkshopScreenshot.h"

#include "game/data/GunBuildSaveData.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIUnlockWeapon.h"
#include "game/ui/UIWeaponsBag.h"

#include "engine/core/Log.h"
#include "engine/ui/UiTree.h"

namespace {

using screenshot_test::Describe;
using screenshot_test::Rgb;

// Renders three weapon screens and checks them by the colour of a few sampled pixels. Each test
// opens a screenshot_test::Screen and skips itself if that fails, then writes the save data, shows
// the view, lets time run and takes the picture. Save data goes in before the view is shown,
// because the screens are expected to take it up on showing. Guns() reaches that data through the
// SaveManager singleton, so tests and screens work on the same records.
Tallowgate::GunBuildSaveData& Guns()
{
    return Tallowgate::SaveManager::Instance()->GetGunBuildSaveData();
}

TEST(UIGunBuildScreenshot, TheBuyButtonTheCounterAndTheWeaponsButtonReadWell)
{
    engine::LogCapture quiet;
    screenshot_test::Screen screen;
    if (!screen.Open()) {
        GTEST_SKIP() << screen.gl.skipReason;
    }
    // Gun 2 is both unlocked and new, which brings out the weapons button together with the badge
    // sampled below.
    Guns().GetGunSaveData(2).Unlocked = true;
    Guns().NewUnlockedId = 2;
    Tallowgate::Inventory::Instance().UpdatePlayerMoney(250);
    Tallowgate::SaveManager::Instance()->GetSupplySaveData().BuyTimes = 4;
    Tallowgate::UIManager::Instance().Show<Tallowgate::UIGunBuild>(true);
    screen.run.TickSeconds(0.5f);
    auto& workshop = result_test::ResultScreenTestWorld::View<Tallowgate::UIGunBuild>();
    // With 4 buys recorded the price reads 108, which the 250 of money covers.
    EXPECT_EQ(workshop.BuyButton()->PriceText()->GetText(), "108");
    const auto image = screen.Take("workshop_screen");
    ASSERT_TRUE(image);
    // Offsets are in units of a 1080 by 1920 layout and become fractions of the picture: x is 0.5
    // + 0.139 = 0.639, y is 0.735 + 0.021 = 0.756.
    const glm::ivec3 buy = Rgb(*image, 0.5f + 150.0f / 1080.0f, 0.735f + 40.0f / 1920.0f);
    EXPECT_TRUE(buy.r > 200 && buy.g > 120 && buy.b < 120) << "the orange buy button: " << Describe(buy);
    const glm::ivec3 start = Rgb(*image, 0.5f, 0.86f);
    // Green must lead red by more than 40, so a white or yellow pixel with equal red and green
    // fails.
    EXPECT_TRUE(start.g > 150 && start.g > start.r + 40) << "the green start button: " << Describe(start);
    // The sums come to 196 / 1080 = 0.181 and 228 / 1920 = 0.119.
    const glm::ivec3 badge = Rgb(*image, (40.0f + 190.0f - 14.0f - 20.0f) / 1080.0f, (190.0f + 10.0f + 28.0f) / 1920.0f);
    EXPECT_TRUE(badge.r > 180 && badge.g < 110) << "the weapons button's red badge: " << Describe(badge);
}

TEST(UIGunBuildScreenshot, TheWeaponsBagListsTheGunsMarkingTheCurrentOne)
{
    engine::LogCapture quiet;
    screenshot_test::Screen screen;
    if (!screen.Open()) {
        GTEST_SKIP() << screen.gl.skipReason;
    }
    for (const int id : {2, 3, 4}) {
        Guns().GetGunSaveData(id).Unlocked = true;
    }
    Guns().CurrentGunId = 3;
    Guns().NewUnlockedId = 4;
    Tallowgate::UIManager::Instance().Show<Tallowgate::UIGunBuild>(true);
    auto& bag = result_test::ResultScreenTestWorld::View<Tallowgate::UIWeaponsBag>();
    // The bag is shown directly and not through the manager, so the workshop stays the current
    // view underneath.
    bag.Show();
    screen.run.TickSeconds(1.0f);
    ASSERT_EQ(bag.Items().size(), 4u);
    const auto image = screen.Take("weapons_bag");
    ASSERT_TRUE(image);
    // Index 2 has to be gun 3, the current one, with the list running 1, 2, 3, 4.
    const auto node = engine::ui::UiTree::NodeOf(bag.Items()[2]->GetObject());
    ASSERT_TRUE(node);
    // The point lies 6 in from the left edge at half height, on the border and clear of the item's
    // middle. The rect's coordinates serve as picture pixels, unlike the fractions Rgb takes.
    const glm::vec2 corner = node->Rect.Min + glm::vec2(6.0f, node->Rect.Size().y * 0.5f);
    const glm::ivec3 selected = glm::ivec3(glm::ivec4(image->At(static_cast<int>(corner.x), static_cast<int>(corner.y))));
    EXPECT_TRUE(selected.r > 180 && selected.g > 150 && selected.b < 120)
        << "the current gun's golden edge: " << Describe(selected);
}

TEST(UIGunBuildScreenshot, TheUnlockScreenShowsTheNewGunItsShineAndTheComparison)
{
    engine::LogCapture quiet;
    screenshot_test::Screen screen;
    if (!screen.Open()) {
        GTEST_SKIP() << screen.gl.skipReason;
    }
    auto& unlock = result_test::ResultScreenTestWorld::View<Tallowgate::UIUnlockWeapon>();
    unlock.ShowUnlockWeapon(3);
    screen.run.TickSeconds(2.0f);
    const auto image = screen.Take("unlock_screen");
    ASSERT_TRUE(image);
    const glm::ivec3 claim = Rgb(*image, 0.5f, 0.9f);
    EXPECT_TRUE(claim.g > 150 && claim.g > claim.r + 40) << "the green claim button: " << Describe(claim);
    const glm::ivec3 panel = Rgb(*image, 0.095f, 0.72f);
    EXPECT_TRUE(panel.b > panel.r && panel.r < 90) << "the comparison's dark blue: " << Describe(panel);
}

}  // namespace
