// The workshop's guide on the first two levels, played through the screen's buttons and the
// crates: where each showing starts it, how each step ends, and where the ring and the
// pointer hand stand.
#include "tests/game/ui/GuideWorkshop.h"

#include "game/ui/UIGuideWave.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using guide_test::GuideWorkshop;
using guide_test::Visit;
using Tallowgate::GuideStates;

// Allowed distance on each axis between a marker and its target, which leaves room for rounding
// between layout, world and screen positions.
constexpr float k_Near = 1.5f;  // pixels

bool Shown(engine::SceneObject& object)
{
    // Reads the object's own active flag, not whether a parent is hidden.
    return object.ActiveSelf();
}
engine::SceneObject& Ring()
{
    return GuideWorkshop::Screen().GuideWave()->GetObject();
}
engine::SceneObject& Hand()
{
    return GuideWorkshop::Screen().GuidePointer()->GetObject();
}

// Ticks up to 30 frames, the longest the guide waits before it looks at the crates again.
void WaitForGuideCheck(GuideWorkshop& shop)
{
    shop.run.Tick(static_cast<int>(Tallowgate::UIGunBuild::k_GuideCheckFrames));
}

TEST(UIGunBuildGuide, EachShowingStartsTheGuideWhereTheLevelAndTheCratesLeaveIt)
{
    enum class Marker { None, RingOnBuy, RingOnStart, Hand };
    const struct {
        const char* Name;
        // The level, then the crates on the grid as pairs of cell and crate level, then the level
        // of the crate fitted in the first slot, with 0 for none. For example {2, {{0, 1}}, 1} is
        // level 2 with a level 1 crate in cell 0 and its equal in the slot.
        Visit Start;
        GuideStates Entered;
        Marker Shows;
        GuideStates AfterCheck;  // after the next look at the crates
    } cases[] = {
        {"first visit", {1, {}, 0}, GuideStates::Level1Buy, Marker::RingOnBuy, GuideStates::Level1Buy},
        {"a crate waits in the first cell", {1, {{0, 1}}, 0}, GuideStates::Level1Equip, Marker::Hand,
         GuideStates::Level1Equip},
        {"a crate waits elsewhere: the hand stays away", {1, {{4, 1}}, 0}, GuideStates::Level1Equip, Marker::None,
         GuideStates::Level1Equip},
        {"a crate elsewhere and the barrel fitted", {1, {{4, 1}}, 1}, GuideStates::Level1Equip, Marker::None,
         GuideStates::Level1Start},
        {"level 2, nothing to merge", {2, {}, 1}, GuideStates::Level2Buy, Marker::RingOnBuy, GuideStates::Level2Buy},
        {"level 2, an equal crate on the grid", {2, {{0, 1}}, 1}, GuideStates::Level2Merge, Marker::Hand,
         GuideStates::Level2Merge},
        {"level 2, equal crates but past level 1", {2, {{0, 2}}, 2}, GuideStates::Level2Buy, Marker::RingOnBuy,
         GuideStates::Level2Buy},
        {"level 3: no guide", {3, {{0, 1}}, 1}, GuideStates::NoneGuide, Marker::None, GuideStates::NoneGuide},
    };
    engine::LogCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built anew for each case, so no guide step carries over from the one before. The screen
        // is fetched after it, since it belongs to the workshop just built.
        GuideWorkshop shop(c.Start);
        Tallowgate::UIGunBuild& screen = GuideWorkshop::Screen();
        // The step is chosen while the screen is being shown, so it is read before a tick. The
        // ring and the hand are looked at one tick later.
        EXPECT_EQ(screen.CurrentGuide(), c.Entered);
        shop.run.Tick();
        EXPECT_EQ(Shown(Ring()), c.Shows == Marker::RingOnBuy || c.Shows == Marker::RingOnStart);
        EXPECT_EQ(Shown(Hand()), c.Shows == Marker::Hand);
        // The glide exists exactly when the hand is shown; a hand without a path, or a path
        // without a hand, fails here.
        EXPECT_EQ(screen.PointerGlide().has_value(), c.Shows == Marker::Hand);
        if (c.Shows == Marker::RingOnBuy) {
            const glm::vec2 at = GuideWorkshop::PivotOnScreen(Ring());
            const glm::vec2 buy = GuideWorkshop::CentreOf(screen.BuyButton()->GetObject());
            EXPECT_NEAR(at.x, buy.x, k_Near);
            EXPECT_NEAR(at.y, buy.y, k_Near);
        }
        // Showing the screen picks a step from the level and the grid, and this later look can
        // move it on. With a crate in cell 4 and the barrel fitted, the guide enters at the equip
        // step with no hand, as cell 0 is empty, then finds the slot filled and goes to the start
        // step.
        WaitForGuideCheck(shop);
        EXPECT_EQ(screen.CurrentGuide(), c.AfterCheck);
    }
}

TEST(UIGunBuildGuide, LevelOneLeadsFromBuyToTheFirstSlotToStartAndEnds)
{
    engine::LogCapture quiet;
    GuideWorkshop shop({1, {}, 0});
    Tallowgate::UIGunBuild& screen = GuideWorkshop::Screen();
    ASSERT_EQ(screen.CurrentGuide(), GuideStates::Level1Buy);

    screen.BuyButton()->ClickAction();  // the first crate is free
    // The bought crate lands in the first cell, which is where the equip step's hand looks for it.
    ASSERT_NE(GuideWorkshop::Grid().GetAttachmentItemOnGrid(0), nullptr);
    EXPECT_EQ(screen.CurrentGuide(), GuideStates::Level1Equip);
    EXPECT_FALSE(Shown(Ring()));
    ASSERT_TRUE(Shown(Hand()));

    // The hand starts on the crate and reaches the slot at the end of each 2 s glide.
    const glm::vec2 crate = shop.ScreenOf(GuideWorkshop::Grid().GetAttachmentItemOnGrid(0)->GetTransform().Position());
    // Crates and slots stand in the world while the hand is part of the UI, so both ends of the
    // glide are converted to screen pixels before they are compared with it.
    const glm::vec2 slot = shop.ScreenOf(GuideWorkshop::FirstSlot().GetTransform().Position());
    // Guards the checks below: if the two ends nearly met, being close to the slot would prove
    // nothing about the hand having moved.
    ASSERT_GT(glm::distance(crate, slot), 40.0f) << "crate and slot lie apart on the screen";
    glm::vec2 at = GuideWorkshop::PivotOnScreen(Hand());
    EXPECT_NEAR(at.x, crate.x, k_Near);
    EXPECT_NEAR(at.y, crate.y, k_Near);
    // At 60 frames a second the glide takes 120 frames, so this is the last frame before it starts
    // over.
    shop.run.Tick(119);  // 1.98 s
    at = GuideWorkshop::PivotOnScreen(Hand());
    EXPECT_LT(glm::distance(at, slot), 3.0f);
    // Now 125 frames in, or 5 frames into the second glide. Being within a quarter of the way from
    // the crate shows that the hand jumps back to it instead of returning slowly from the slot.
    shop.run.Tick(6);  // and it glides again from the crate
    at = GuideWorkshop::PivotOnScreen(Hand());
    EXPECT_LT(glm::distance(at, crate), glm::distance(crate, slot) * 0.25f);

    shop.FitFirstCrate();
    // Fitting a crate does not tell the guide anything by itself; the step changes when the guide
    // next looks at the slot.
    WaitForGuideCheck(shop);
    EXPECT_EQ(screen.CurrentGuide(), GuideStates::Level1Start);
    EXPECT_FALSE(Shown(Hand()));
    ASSERT_TRUE(Shown(Ring()));
    at = GuideWorkshop::PivotOnScreen(Ring());
    const glm::vec2 start = GuideWorkshop::CentreOf(screen.StartButton()->GetObject());
    EXPECT_NEAR(at.x, start.x, k_Near);
    EXPECT_NEAR(at.y, start.y, k_Near);

    screen.StartButton()->ClickAction();
    // The start click ends the guide at once, with no wait for the next look at the crates.
    EXPECT_EQ(screen.CurrentGuide(), GuideStates::NoneGuide);
    EXPECT_FALSE(Shown(Ring()));
    EXPECT_FALSE(Shown(Hand()));
}

TEST(UIGunBuildGuide, LevelTwoLeadsTheFittedCrateOntoItsTwinAndEndsWhenTheSlotEmpties)
{
    engine::LogCapture quiet;
    // A level 1 crate is fitted and the grid is empty, so there is no twin to merge with and the
    // guide begins by asking for one to be bought.
    GuideWorkshop shop({2, {}, 1});
    Tallowgate::UIGunBuild& screen = GuideWorkshop::Screen();
    ASSERT_EQ(screen.CurrentGuide(), GuideStates::Level2Buy);

    screen.BuyButton()->ClickAction();
    const Tallowgate::AttachmentItem* twin = GuideWorkshop::Grid().GetAttachmentItemOnGrid(0);
    ASSERT_NE(twin, nullptr);
    // Has to equal the fitted crate's level, or the guide would have no pair to merge.
    EXPECT_EQ(twin->Level(), 1);
    EXPECT_EQ(screen.CurrentGuide(), GuideStates::Level2Merge);
    EXPECT_FALSE(Shown(Ring()));
    ASSERT_TRUE(Shown(Hand()));
    const glm::vec2 slot = shop.ScreenOf(GuideWorkshop::FirstSlot().GetTransform().Position());
    const glm::vec2 crate = shop.ScreenOf(twin->GetTransform().Position());
    glm::vec2 at = GuideWorkshop::PivotOnScreen(Hand());
    // The hand runs the other way from level 1: it starts on the slot and glides to the crate on
    // the grid.
    EXPECT_NEAR(at.x, slot.x, k_Near);
    EXPECT_NEAR(at.y, slot.y, k_Near);
    shop.run.Tick(119);
    at = GuideWorkshop::PivotOnScreen(Hand());
    EXPECT_LT(glm::distance(at, crate), 3.0f);

    WaitForGuideCheck(shop);
    EXPECT_EQ(screen.CurrentGuide(), GuideStates::Level2Merge) << "the slot still holds its crate";
    // Taking the crate out is enough to end the guide. The step watches for the slot to be empty
    // and does not ask whether a merge took place.
    ASSERT_TRUE(GuideWorkshop::Gun().UnequipAttachment(GuideWorkshop::FirstSlot()));
    WaitForGuideCheck(shop);
    EXPECT_EQ(screen.CurrentGuide(), GuideStates::NoneGuide);
    EXPECT_FALSE(Shown(Hand()));
    EXPECT_FALSE(Shown(Ring()));
}

TEST(UIGunBuildGuide, ABuyClickWithoutTheMoneyStillMovesTheGuideOnAndAFullGridHoldsIt)
{
    const struct {
        const char* Name;
        Visit Start;
        // In the last case there is plenty, so that the full grid of nine crates is the one thing
        // that can stop the purchase.
        int Money;
        GuideStates Before;
        GuideStates After;
    } cases[] = {
        // No crate came, so there is nothing for the hand to point at.
        {"level 1, no money", {1, {}, 0}, 0, GuideStates::Level1Buy, GuideStates::Level1Equip},
        // No twin came, so the merge step ends at once.
        {"level 2, no money", {2, {}, 1}, 0, GuideStates::Level2Buy, GuideStates::NoneGuide},
        {"level 2, the grid full", {2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}, 0},
         100000, GuideStates::Level2Buy, GuideStates::Level2Buy},
    };
    engine::LogCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        GuideWorkshop shop(c.Start);
        Tallowgate::SaveManager* saves = Tallowgate::SaveManager::Instance();
        saves->GetSupplySaveData().BuyTimes = 5;  // past the free crate
        Tallowgate::Inventory::Instance().UpdatePlayerMoney(c.Money);
        Tallowgate::UIGunBuild& screen = GuideWorkshop::Screen();
        // The save data and the money were changed behind the screen's back, so its buy state has
        // to be refreshed before the click.
        screen.UpdateBuyStatus();
        ASSERT_EQ(screen.CurrentGuide(), c.Before);
        // Counted before the click because the cases begin with different grids: none in the first
        // two and nine in the last.
        const auto crates = GuideWorkshop::Grid().AllAttachmentItems().size();
        // Calls the handler directly, so the outcome does not depend on whether the button itself
        // would accept a click.
        screen.OnBuyButtonClick();
        EXPECT_EQ(GuideWorkshop::Grid().AllAttachmentItems().size(), crates) << "nothing was bought";
        EXPECT_EQ(saves->GetSupplySaveData().BuyTimes, 5);
        EXPECT_EQ(screen.CurrentGuide(), c.After);
        shop.run.Tick();
        // The hand stays away for a different reason in each case: no crate to point at, a guide
        // that has ended, and a guide still at the buy step.
        EXPECT_FALSE(Shown(Hand()));
    }
}

TEST(UIGunBuildGuide, PastLevelTwoTheGuideKeepsTheStepItHadBetweenVisits)
{
    engine::LogCapture quiet;
    GuideWorkshop shop({1, {}, 0});
    Tallowgate::UIGunBuild& screen = GuideWorkshop::Screen();
    ASSERT_EQ(screen.CurrentGuide(), GuideStates::Level1Buy);
    screen.Hide();
    // The level changes while the screen is hidden, so the next showing is the first to see level
    // 3. A workshop opened afresh at level 3 has no guide, but here the step from level 1 is still
    // set and is left as it was.
    result_test::ResultScreenTestWorld::Record().GameLevel = 3;
    shop.Show();
    EXPECT_EQ(screen.CurrentGuide(), GuideStates::Level1Buy);
    // The ring follows the step that was kept, not the level.
    EXPECT_TRUE(Shown(Ring()));
}

// ---- The ring's pulse -------------------------------------------------------------------

TEST(UIGuideWave, TheRingGrowsToTwiceItsSizeOverOnePointSixSecondsFadingFromPointThree)
{
    engine::LogCapture quiet;
    GuideWorkshop shop({1, {}, 0});
    Tallowgate::UIGuideWave& wave = *GuideWorkshop::Screen().GuideWave();
    const engine::ui::RawImage& image = *wave.GetObject().GetComponent<engine::ui::RawImage>();
    ASSERT_TRUE(wave.IsPulsing());
    EXPECT_EQ(wave.GetTransform().LocalScale(), glm::vec3(0.0f)) << "shown from nothing";
    // Read before any tick: showing the ring resets its size and colour by itself, so nothing from
    // an earlier pulse appears in the first frame.
    EXPECT_EQ(image.Color(), glm::vec4(1.0f)) << "opaque white";

    const struct {
        // One pulse of 1.6 s is 96 frames, so frame 95 is its last and frame 102 lies 6 frames
        // into the next. The bounds are ranges, wide enough not to fix the exact curve of the
        // growth.
        int Frame;  // since the ring was shown, at 60 a second
        float MinScale, MaxScale;
        float MinAlpha, MaxAlpha;
    } samples[] = {
        {6, 0.05f, 0.5f, 1.0f, 1.0f},      // 0.1 s: growing, not yet fading
        {18, 0.2f, 1.2f, 1.0f, 1.0f},      // 0.3 s: the fade begins
        {42, 0.8f, 1.9f, 0.05f, 0.8f},     // 0.7 s: half faded
        {66, 1.4f, 2.0f, 0.0f, 0.0f},      // 1.1 s: faded out
        {95, 1.98f, 2.0f, 0.0f, 0.0f},     // 1.58 s: nearly twice the size
        {102, 0.0f, 0.5f, 1.0f, 1.0f},     // 1.7 s: the next pulse, from the start again
    };
    int frame = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.Frame);
        // The samples count from the showing, so only the difference is ticked: from frame 6 to
        // frame 18 that is 12 ticks. They must stay in rising order.
        shop.run.Tick(s.Frame - frame);
        frame = s.Frame;
        const float scale = wave.GetTransform().LocalScale().x;
        EXPECT_EQ(wave.GetTransform().LocalScale(), glm::vec3(scale)) << "even on every axis";
        EXPECT_GE(scale, s.MinScale);
        EXPECT_LE(scale, s.MaxScale);
        // The small allowance is for samples whose lowest and highest alpha are the same, where
        // rounding alone could fail an exact comparison.
        EXPECT_GE(image.Color().a, s.MinAlpha - 1e-4f);
        EXPECT_LE(image.Color().a, s.MaxAlpha + 1e-4f);
    }

    // Hidden, the pulse stops; shown again, it starts afresh from nothing.
    wave.GetObject().SetActive(false);
    // Switched off at frame 102, in the middle of the second pulse. The zero scale after it is
    // shown again therefore comes from a fresh start and not from a pulse that happened to be at
    // its beginning.
    EXPECT_FALSE(wave.IsPulsing());
    shop.run.Tick(3);
    wave.GetObject().SetActive(true);
    EXPECT_TRUE(wave.IsPulsing());
    EXPECT_EQ(wave.GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(image.Color(), glm::vec4(1.0f));
}

}  // namespace
