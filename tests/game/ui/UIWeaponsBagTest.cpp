// The weapons bag: its entries and their marks from the gun record, the pick that makes a
// gun current and loads it, and the slide in and out.
#include "game/ui/UIWeaponsBag.h"

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/runner/GunLoadController.h"
#include "game/ui/UIGunBuild.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using result_test::ResultScreenTestWorld;
using Tallowgate::UIWeaponsBag;
using Tallowgate::UIWeaponSelectItem;

// Drives the weapons bag from the gun record in the save manager and reads the results back from
// its entries, the record and the turntable. A test first writes the owned, current and new guns,
// then shows the bag and ticks a frame before it looks at the list. A pick goes the other way,
// from an entry's click into the record and on to the loader. The slide test works on the panel's
// anchored position and moves time forward by ticking.
class UIWeaponsBagTest : public ::testing::Test {
protected:
    ResultScreenTestWorld m_Run;
    UIWeaponsBag& m_Bag = ResultScreenTestWorld::View<UIWeaponsBag>();
    // This lives in the world that m_Run owns, and members are initialised in declaration order,
    // so m_Run has to stay above it.
    Tallowgate::GunLoadController& m_Loader =
        *engine::Instantiate(m_Run.World(), "GunLoadController").GetComponent<Tallowgate::GunLoadController>();

    void SetUp() override { m_Run.LoadSprites(); }

    // A reference into the shared save manager, so what a test writes here is what the bag reads,
    // and what a pick writes can be checked here.
    static Tallowgate::GunBuildSaveData& Guns() { return Tallowgate::SaveManager::Instance()->GetGunBuildSaveData(); }
    // Owns the guns `ids` (and only those).
    static void Own(const std::vector<int>& ids)
    {
        // Emptying the list first drops the guns of the case before. The current and new ids are
        // left alone, so each test sets them itself.
        Guns().GunSaveDatas = {};
        for (const int id : ids) {
            Guns().GetGunSaveData(id).Unlocked = true;
        }
    }
    [[nodiscard]] std::vector<int> ListedIds() const
    {
        std::vector<int> ids;
        for (const UIWeaponSelectItem* item : m_Bag.Items()) {
            ids.push_back(item->GunId());
        }
        return ids;
    }
    static bool Badged(const UIWeaponSelectItem& item) { return item.GetObject().Find("New")->ActiveSelf(); }
};

TEST_F(UIWeaponsBagTest, ListsTheUnlockedGunsInTableOrderMarkingTheCurrentAndTheNewOne)
{
    // The second case owns 3 before 1 and still lists 1 first, and its gun 3 is both current and
    // new, so one entry carries both marks. A new id of -1 matches no listed gun, so no entry has
    // a badge.
    const struct {
        std::vector<int> Owned;
        int Current;
        int New;
        std::vector<int> Listed;
    } cases[] = {
        {{1, 3}, 1, -1, {1, 3}},
        {{3, 1}, 3, 3, {1, 3}},
        {{1, 2, 4}, 2, 4, {1, 2, 4}},
        {{1, 99}, 1, -1, {1}},  // a gun the table does not know is not listed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Listed.size());
        Own(c.Owned);
        Guns().CurrentGunId = c.Current;
        Guns().NewUnlockedId = c.New;
        m_Bag.Show();
        m_Run.Tick();
        EXPECT_EQ(ListedIds(), c.Listed);
        for (const UIWeaponSelectItem* item : m_Bag.Items()) {
            SCOPED_TRACE(item->GunId());
            EXPECT_EQ(item->IsSelected(), item->GunId() == c.Current);
            EXPECT_EQ(item->Background()->GetSprite()->Name,
                      item->GunId() == c.Current ? "ui/WeaponItemSelected" : "ui/WeaponItemNormal");
            EXPECT_EQ(Badged(*item), item->GunId() == c.New);
            EXPECT_EQ(item->NameText()->GetText(), Tallowgate::DataManager::Instance()->FindGunData(item->GunId())->Name);
            EXPECT_NE(item->IconImage()->GetSprite(), nullptr);
        }
        // The qualified name calls UIView's own Hide directly, without virtual dispatch.
        m_Bag.UIView::Hide();
        m_Run.Tick();  // the entries of this showing are gone at the end of the frame
    }
}

TEST_F(UIWeaponsBagTest, PickingTheNewGunMakesItCurrentClearsItsBadgesAndLoadsIt)
{
    Own({1, 2, 3});
    Guns().CurrentGunId = 1;
    Guns().NewUnlockedId = 3;
    auto& workshop = ResultScreenTestWorld::View<Tallowgate::UIGunBuild>();
    // The workshop is shown before the pick so that its badge can be seen lit; without that,
    // finding it dark afterwards would prove nothing.
    Tallowgate::UIManager::Instance().Show<Tallowgate::UIGunBuild>(true);
    engine::SceneObject& workshopBadge = *workshop.WeaponsButton()->GetObject().Find("New");
    ASSERT_TRUE(workshopBadge.ActiveSelf());
    m_Bag.Show();
    m_Run.Tick();
    ASSERT_EQ(ListedIds(), (std::vector<int>{1, 2, 3}));

    m_Bag.Items()[2]->Button()->ClickAction();  // a tap on gun 3
    EXPECT_EQ(Guns().CurrentGunId, 3);
    EXPECT_EQ(Guns().NewUnlockedId, Tallowgate::GunBuildSaveData::k_NoNewUnlock);
    EXPECT_FALSE(workshopBadge.ActiveSelf()) << "the workshop's weapons button loses its badge";
    EXPECT_FALSE(Badged(*m_Bag.Items()[2]));
    EXPECT_TRUE(m_Bag.Items()[2]->IsSelected());
    EXPECT_FALSE(m_Bag.Items()[0]->IsSelected());
    ASSERT_NE(m_Loader.CurrentGun(), nullptr);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // "Revolver" and allows any suffix.
    EXPECT_EQ(m_Loader.CurrentGun()->GetObject().Name().rfind("Revolver", 0), 0u) << "gun 3 stands on the turntable";
    EXPECT_TRUE(m_Bag.IsShown()) << "the bag stays open after a pick";

    m_Bag.Items()[1]->Button()->ClickAction();  // then gun 2, which is not new
    EXPECT_EQ(Guns().CurrentGunId, 2);
    EXPECT_EQ(m_Loader.CurrentGun()->GetObject().Name().rfind("Uzi", 0), 0u);
}

TEST_F(UIWeaponsBagTest, TheBagSlidesUpAndDownAndReopeningMidSlideKeepsItOpen)
{
    Own({1, 2});
    // Read before the first Show, because Show moves the panel away from this position.
    const glm::vec2 rest = m_Bag.OriginAnchoredPosition();
    auto* rect = m_Bag.GetComponent<engine::ui::RectTransform>();
    m_Bag.Show();
    // No frame has passed yet, so Show itself must place the panel at the start of the slide. A
    // larger y is further down.
    EXPECT_EQ(rect->AnchoredPosition().y, rest.y + UIWeaponsBag::k_SlideDistance) << "it starts below the screen";
    // The extra 0.05 seconds carries the time past the end of the slide, where the panel must
    // stand exactly at rest, not just near it.
    m_Run.TickSeconds(UIWeaponsBag::k_SlideInSeconds + 0.05f);
    EXPECT_EQ(rect->AnchoredPosition(), rest);

    m_Bag.OnCloseTapped();
    m_Run.TickSeconds(UIWeaponsBag::k_SlideOutSeconds / 2.0f);
    EXPECT_GT(rect->AnchoredPosition().y, rest.y) << "on its way down";
    m_Bag.Show();  // opened again before the slide-out ends
    m_Run.TickSeconds(UIWeaponsBag::k_SlideInSeconds + 0.1f);
    EXPECT_TRUE(m_Bag.IsShown()) << "the earlier slide-out does not close the reopened bag";
    EXPECT_EQ(rect->AnchoredPosition(), rest);

    // The first close called the handler directly; this one goes through the button, so its wiring
    // is covered too.
    m_Bag.GetObject().Find("Panel/CloseButton")->GetComponent<Tallowgate::UIGeneralButton>()->ClickAction();
    m_Run.TickSeconds(UIWeaponsBag::k_SlideOutSeconds + 0.05f);
    EXPECT_FALSE(m_Bag.IsShown());
    EXPECT_EQ(rect->AnchoredPosition(), rest) << "back at rest for the next opening";
}

}  // namespace
