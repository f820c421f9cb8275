// The workshop screen: the level it names and the start button, pressed through the pointer
// as a finger would.
#include "game/ui/UIGunBuild.h"

#include "game/data/GunBuildSaveData.h"
#include "game/ui/UIWeaponsBag.h"

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "support/EventCounter.h"

#include "engine/input/PointerInput.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

namespace {

using result_test::ResultScreenTestWorld;
using Tallowgate::UIGunBuild;

// Drives the workshop screen and counts the StartRunEvents it raises. TapStart goes the whole way
// from the pointer through the laid-out button, while direct ClickAction calls test the wiring
// alone. The save record and the gun data are written first, then the screen is shown again to
// pick them up. m_Run is declared first, so the world exists before the screen is looked up in it
// and outlives the counter.
class UIGunBuildTest : public ::testing::Test {
protected:
    ResultScreenTestWorld m_Run;
    UIGunBuild& m_Screen = ResultScreenTestWorld::View<UIGunBuild>();
    support::EventCounter<Tallowgate::StartRunEvent> m_Starts;

    // A finger's tap on the start button: down one frame, up the next.
    void TapStart()
    {
        const auto node = engine::ui::UiTree::NodeOf(m_Screen.StartButton()->GetObject());
        // A failed assertion here leaves TapStart but not the test that called it, so the event
        // counts that follow would fail as well.
        ASSERT_TRUE(node.has_value());
        engine::Pointer& pointer = engine::PointerInput::Of(m_Run.World())->GetPointer();
        pointer.Press(node->Rect.Center());
        // Press and release fall in separate frames, so the UI sees the pointer down before it
        // sees it up.
        m_Run.Tick();
        pointer.Release(node->Rect.Center());
        m_Run.Tick();
    }
};

TEST_F(UIGunBuildTest, EachShowingNamesTheLevelAboutToBePlayed)
{
    for (const int level : {1, 4, 13, 120}) {
        SCOPED_TRACE(level);
        ResultScreenTestWorld::Record().GameLevel = level;
        // The screen is not hidden between levels; showing the current view again has to rewrite
        // the label.
        Tallowgate::UIManager::Instance().Show<UIGunBuild>(true);
        EXPECT_EQ(m_Screen.LevelText()->GetText(), "Level " + std::to_string(level));
    }
}

TEST_F(UIGunBuildTest, StartStartsOneRunPerTapAndNothingOnceTheScreenIsHidden)
{
    Tallowgate::UIManager::Instance().Show<UIGunBuild>(true);
    m_Run.Tick();
    TapStart();
    EXPECT_EQ(m_Starts.Count(), 1);
    TapStart();
    EXPECT_EQ(m_Starts.Count(), 2) << "the flow ignores a second start; the screen reports every tap";

    m_Screen.Hide();
    // The action is called directly because this is about the handler being unhooked, not about
    // whether a hidden button can be hit.
    m_Screen.StartButton()->ClickAction();
    EXPECT_EQ(m_Starts.Count(), 2) << "a hidden screen has its button unwired";
    Tallowgate::UIManager::Instance().Show<UIGunBuild>(true);
    Tallowgate::UIManager::Instance().Show<UIGunBuild>(true);  // shown twice: wired once
    // The count goes from 2 to 3; a handler left over from an earlier showing would take it to 4
    // or more.
    m_Screen.StartButton()->ClickAction();
    EXPECT_EQ(m_Starts.Count(), 3);
}

TEST_F(UIGunBuildTest, TheWeaponsButtonShowsFromTheSecondUnlockedGunWithItsBadgeWhileAGunIsNew)
{
    // A NewUnlockedId of -1 stands for no new gun: the third case keeps the button for gun 2 but
    // drops the badge.
    const struct {
        std::vector<int> Unlocked;  // besides the start gun's record
        int NewUnlockedId;
        bool Shown;
        bool Badge;
    } cases[] = {
        {{}, -1, false, false},
        {{2}, 2, true, true},
        {{2}, -1, true, false},
        {{2, 3}, 3, true, true},
    };
    Tallowgate::GunBuildSaveData& guns = Tallowgate::SaveManager::Instance()->GetGunBuildSaveData();
    Tallowgate::UINewButton& button = *m_Screen.WeaponsButton();
    engine::SceneObject& badge = *button.GetObject().Find("New");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Unlocked.size());
        // Records of the previous case are cleared first; the lookup of gun 1 below drops its
        // result and is made for its effect on the records.
        guns.GunSaveDatas = {};
        (void)guns.GetGunSaveData(1);
        for (const int id : c.Unlocked) {
            guns.GetGunSaveData(id).Unlocked = true;
        }
        guns.NewUnlockedId = c.NewUnlockedId;
        Tallowgate::UIManager::Instance().Show<UIGunBuild>(true);
        EXPECT_EQ(button.GetObject().ActiveSelf(), c.Shown);
        // ActiveSelf reads the badge's own flag, so it is checked even where the button around it
        // is hidden.
        EXPECT_EQ(badge.ActiveSelf(), c.Badge);
    }
    // The last case shows the button: a tap opens the bag over the screen, which stays current.
    button.ClickAction();
    auto& bag = ResultScreenTestWorld::View<Tallowgate::UIWeaponsBag>();
    EXPECT_TRUE(bag.IsShown());
    // The bag does not pass through the manager's Show, or it would have replaced the workshop as
    // current view.
    EXPECT_EQ(Tallowgate::UIManager::Instance().CurrentView(), &m_Screen);
}

}  // namespace
