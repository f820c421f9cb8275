// The weapon unlock screen: the comparison with the current gun, the claim that records the
// unlock once and hands back to the game flow, and the shine that turns only while shown.
#include "game/ui/UIUnlockWeapon.h"

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "game/data/GunBuildSaveData.h"
#include "support/EventCounter.h"

#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using result_test::ResultScreenTestWorld;
using Tallowgate::UIUnlockPerformanceCell;
using Tallowgate::UIUnlockWeapon;
using Type = UIUnlockPerformanceCell::WeaponPerformanceType;

// Takes the unlock screen from showing a won gun to the claim and the end of the run.
// ShowUnlockWeapon fills the rows from the current and the won gun but records nothing; the claim
// button writes the unlock to the save data, raises GameOverEvent and lets the screen shrink away.
// Tests set the save data through Guns() before showing, then read it back together with the event
// count. Sprites are loaded in SetUp because the screen shows the gun's icon.
class UIUnlockWeaponTest : public ::testing::Test {
protected:
    ResultScreenTestWorld m_Run;
    UIUnlockWeapon& m_Screen = ResultScreenTestWorld::View<UIUnlockWeapon>();
    support::EventCounter<Tallowgate::GameOverEvent> m_GameOvers;

    void SetUp() override { m_Run.LoadSprites(); }

    static Tallowgate::GunBuildSaveData& Guns() { return Tallowgate::SaveManager::Instance()->GetGunBuildSaveData(); }
    // Each row's title, from and to text, by type.
    [[nodiscard]] std::map<Type, std::array<std::string, 3>> Rows() const
    {
        std::map<Type, std::array<std::string, 3>> rows;
        for (const UIUnlockPerformanceCell* cell : m_Screen.PerformanceCells()) {
            // Keying by type makes the order of the cells irrelevant, while comparing whole maps
            // still catches a missing or unexpected type.
            rows[cell->PerformanceType()] = {cell->TitleText()->GetText(), cell->FromText()->GetText(),
                                             cell->ToText()->GetText()};
        }
        return rows;
    }
};

TEST_F(UIUnlockWeaponTest, ComparesTheCurrentGunWithTheNewOneRowByRow)
{
    // Guns 1, 2 and 3 form a chain: gun 2's fire rate of 25 is the "to" text in the first case and
    // the "from" text in the second.
    const struct {
        int Current;
        int Won;
        std::map<Type, std::array<std::string, 3>> Rows;
        const char* Name;
    } cases[] = {
        {1, 2,
         {{Type::Damage, {"Damage", "2", "2"}},
          {Type::FireRate, {"Fire Rate", "10", "25"}},
          {Type::Range, {"Range", "14", "13"}},
          {Type::Income, {"Income", "x1", "x1"}}},
         "Uzi"},
        {2, 3,
         {{Type::Damage, {"Damage", "2", "5"}},
          {Type::FireRate, {"Fire Rate", "25", "10"}},
          {Type::Range, {"Range", "13", "16"}},
          {Type::Income, {"Income", "x1", "x2"}}},
         "Revolver"},
        {99, 2,  // a current gun the table does not know
         {{Type::Damage, {"Damage", "-", "2"}},
          {Type::FireRate, {"Fire Rate", "-", "25"}},
          {Type::Range, {"Range", "-", "13"}},
          {Type::Income, {"Income", "-", "x1"}}},
         "Uzi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Won);
        Guns().CurrentGunId = c.Current;
        // The screen stays up between cases, so each call must overwrite the rows, name and icon
        // left by the one before.
        m_Screen.ShowUnlockWeapon(c.Won);
        EXPECT_TRUE(m_Screen.IsShown());
        EXPECT_EQ(Rows(), c.Rows);
        EXPECT_EQ(m_Screen.WeaponNameText()->GetText(), c.Name);
        EXPECT_NE(m_Screen.WeaponImage()->GetSprite(), nullptr) << "the new gun's icon";
    }
    // The guns compared above show whole numbers, so a hand-made record covers fractions: 12.5
    // keeps its decimal where 2 is written without one.
    Tallowgate::GunData fractional;
    fractional.BaseDamage = 12.5f;
    fractional.Income = 1.5f;
    EXPECT_EQ(UIUnlockWeapon::ComparisonText(Type::Damage, fractional), "12.5");
    EXPECT_EQ(UIUnlockWeapon::ComparisonText(Type::Income, fractional), "x1.5");
}

TEST_F(UIUnlockWeaponTest, TheClaimRecordsTheUnlockOnceAndEndsTheRunOnce)
{
    Guns().NextGunId = 2;
    m_Screen.ShowUnlockWeapon(2);
    EXPECT_FALSE(Guns().GetGunSaveData(2).Unlocked) << "nothing is recorded before the claim";
    EXPECT_EQ(Guns().NextGunId, 2) << "a game ended before the claim offers gun 2 again";
    // This lets the entrance play before the first press.
    m_Run.TickSeconds(1.5f);

    m_Screen.ClaimButton()->ClickAction();
    m_Screen.ClaimButton()->ClickAction();  // a double tap
    // One frame is run so that the third press comes while the screen is already shrinking but not
    // yet hidden.
    m_Run.Tick();
    m_Screen.ClaimButton()->ClickAction();  // and a tap while it shrinks away
    EXPECT_EQ(m_GameOvers.Count(), 1);
    EXPECT_TRUE(Guns().GetGunSaveData(2).Unlocked);
    EXPECT_EQ(Guns().NewUnlockedId, 2);
    // Each recorded claim moves the offer on by one, so three counted presses would have left it
    // beyond gun 3.
    EXPECT_EQ(Guns().NextGunId, 3) << "unlocked once: the next offer is gun 3, none skipped";
    // The extra 0.05 s gives the shrink a few frames to spare before the screen is expected to be
    // hidden.
    m_Run.TickSeconds(UIUnlockWeapon::k_PopSeconds + 0.05f);
    EXPECT_FALSE(m_Screen.IsShown());

    // Showing the screen makes the claim count again, and it works at once, without waiting for
    // the entrance.
    m_Screen.ShowUnlockWeapon(3);  // the next unlock can be claimed again
    m_Screen.ClaimButton()->ClickAction();
    EXPECT_EQ(m_GameOvers.Count(), 2);
    EXPECT_EQ(Guns().NextGunId, 4);
}

TEST_F(UIUnlockWeaponTest, AGunWithoutDataSkipsTheScreenAndEndsTheRunAtOnce)
{
    // An unknown won gun differs from an unknown current gun, which still gets the screen with
    // dashes. Here there would be nothing to claim, so the run is ended directly and no unlock is
    // saved.
    m_Screen.ShowUnlockWeapon(99);
    EXPECT_FALSE(m_Screen.IsShown());
    EXPECT_EQ(m_GameOvers.Count(), 1);
    EXPECT_FALSE(Guns().GetGunSaveData(99).Unlocked);
}

TEST_F(UIUnlockWeaponTest, TheShineTurnsWhileShownStopsWhenHiddenAndRestartsAlone)
{
    m_Screen.ShowUnlockWeapon(2);
    EXPECT_FALSE(m_Screen.ShineImage()->GetObject().ActiveSelf()) << "hidden until the pause is over";
    m_Run.TickSeconds(UIUnlockWeapon::k_ShineDelaySeconds + 0.05f);
    EXPECT_TRUE(m_Screen.ShineImage()->GetObject().ActiveSelf());
    EXPECT_TRUE(m_Screen.ShineTurning());
    auto& tweens = engine::TweenSystem::Of(m_Run.World());
    // Tweens are counted by the shine's own object, so the other animations of the entrance do not
    // enter the count.
    const engine::TweenTarget shine = engine::TweenTarget::Of(m_Screen.ShineImage()->GetObject());
    // The turn is visible in the image's UvRect, so that is compared before and after half a
    // second.
    const glm::vec4 uvBefore = m_Screen.ShineImage()->UvRect();
    m_Run.TickSeconds(0.5f);
    EXPECT_NE(m_Screen.ShineImage()->UvRect(), uvBefore) << "the strip shows the turned shine";
    EXPECT_EQ(tweens.PlayingCount(shine), 1);

    // Naming UIView calls the base Hide without virtual dispatch, so the screen disappears without
    // the shrink and its shine must be stopped by the hiding itself.
    m_Screen.UIView::Hide();  // the screen goes away at once
    EXPECT_FALSE(m_Screen.ShineTurning());
    EXPECT_EQ(tweens.PlayingCount(shine), 0) << "no endless turn runs on behind a hidden screen";

    m_Screen.ShowUnlockWeapon(3);
    m_Run.TickSeconds(UIUnlockWeapon::k_ShineDelaySeconds + 0.05f);
    // Nothing hides the screen in between, so the turn from the first showing has to be ended here
    // or two would play on the shine.
    m_Screen.ShowUnlockWeapon(3);  // shown again while its shine turns
    m_Run.TickSeconds(UIUnlockWeapon::k_ShineDelaySeconds + 0.05f);
    EXPECT_EQ(tweens.PlayingCount(shine), 1) << "one shine, one turn";
    m_Run.TickSeconds(1.5f);
    // Scale and alpha are compared exactly: the entrance has to finish on 1, not close to it, even
    // after being restarted midway.
    EXPECT_EQ(m_Screen.PerformanceTransform()->GetTransform().LocalScale(), glm::vec3(1.0f)) << "the entrance ends";
    EXPECT_EQ(m_Screen.WeaponImage()->Color().a, 1.0f);
}

}  // namespace
