// An attachment slot of the shipped pistol and its badge: which model a level shows, the
// badge's three looks and labels, and the badge popping in and shrinking away, the last
// call deciding.
#include "tests/game/workshop/WorkshopTestWorld.h"

#include "game/workshop/AttachmentSlot.h"
#include "game/workshop/AttachmentSlotLevel.h"

namespace workshop_test {
namespace {

using Tallowgate::AttachmentSlot;
using Tallowgate::AttachmentSlotLevel;
using Look = Tallowgate::AttachmentSlotLevel::Look;

// Sets up the sight slot of gun 1 and checks its model, its badge and its path image. Tests act on
// the slot or the builder and only read the badge, so what they see is what the slot passed on.
// The members are initialised from one another in turn, shop, gun, slot and badge, and must keep
// that order. Animations move only when the shop is ticked, so scales are read after half a second
// of ticks.
class AttachmentSlotTest : public ::testing::Test {
protected:
    WorkshopTestWorld m_Shop;
    Tallowgate::GunBuilder& m_Gun = m_Shop.MakeGun(1);
    AttachmentSlot& m_Sight = *m_Gun.FindSlot(1);  // levels 2 to 6
    AttachmentSlotLevel& m_Badge = *m_Sight.SlotLevel();
};

TEST_F(AttachmentSlotTest, ALevelShowsTheModelOfItsPlaceInTheRange)
{
    const Tallowgate::AttachmentConfig& config = *m_Sight.GetAttachmentConfig();
    struct Case {
        int Level;
        int Index;
        const char* Model;
    };
    // Place 0 is the default model and the range 2 to 6 fills places 1 to 5, so a level in range
    // gives level - 1: level 4 gives 3. Levels below the range, negative ones included, fall to 0,
    // and level 9 is held at 5.
    const Case cases[] = {{0, 0, "Sight0"}, {1, 0, "Sight0"}, {2, 1, "Sight1"}, {4, 3, "Sight3"},
                          {6, 5, "Sight5"}, {9, 5, "Sight5"}, {-3, 0, "Sight0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        EXPECT_EQ(m_Sight.ModelIndex(c.Level), c.Index);
        m_Sight.SetUpAttachment(c.Level);
        ASSERT_NE(m_Sight.CurrentGunAttachment(), nullptr);
        EXPECT_EQ(m_Sight.CurrentGunAttachment()->GetObject().Name(), c.Model);
        EXPECT_EQ(m_Sight.CurrentGunAttachment()->GetObject().Parent(), m_Sight.AttachmentRoot());
        EXPECT_EQ(config.GetTemplate(c.Index)->name, c.Model);
    }
    // A frame has to end before the count, so that the replaced models have left the hierarchy.
    // Seven were set up above and one may remain.
    m_Shop.Tick();
    std::vector<Tallowgate::GunAttachment*> models;
    m_Sight.GetObject().GetComponentsInChildren<Tallowgate::GunAttachment>(models);
    EXPECT_EQ(models.size(), 1u) << "each new model replaces the one before";
}

TEST_F(AttachmentSlotTest, TheBadgeShowsTheRangeTheFittedLevelOrTheDropTarget)
{
    struct Case {
        const char* Name;
        bool ShowLevel;
        bool Active;
        int Level;
        Look Expected;
        const char* Text;  // the label of that look
        const char* Sprite;
    };
    // Fitted needs both the level switched on and a level above 0, and it wins over the drop
    // target, as the fifth case shows. The last case has the level switched on but is empty, so it
    // shows the range. The fitted sprites expected here repeat every four levels: level 6 gives (6
    // - 1) mod 4 + 1 = 2, and level 7 gives 3.
    const Case cases[] = {
        {"empty", false, false, 0, Look::Empty, "Lv.2~6", "workshop/SlotEmpty"},
        {"drop target", false, true, 0, Look::Highlighted, "Lv.2~6", "workshop/SlotTarget"},
        {"fitted below the top", true, false, 4, Look::Fitted, "Lv.4", "workshop/SlotLevel4"},
        {"fitted at the top", true, false, 6, Look::Fitted, "Lv.MAX", "workshop/SlotLevel2"},
        {"fitted past the top", true, true, 7, Look::Fitted, "Lv.MAX", "workshop/SlotLevel3"},
        {"emptied with its level on", true, false, 0, Look::Empty, "Lv.2~6", "workshop/SlotEmpty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // All three inputs are set for each case, since the slot is shared and would otherwise
        // keep values from the case before.
        m_Sight.SetUpAttachment(c.Level);
        m_Sight.SetShowLevel(c.ShowLevel);
        m_Sight.SetIsActive(c.Active);
        EXPECT_EQ(m_Badge.CurrentLook(), c.Expected);
        EXPECT_EQ(c.Expected == Look::Fitted ? m_Badge.LevelText() : m_Badge.RequiresLevelText(), c.Text);
        EXPECT_EQ(m_Badge.SlotSprite(), c.Sprite);
        // The crate picture follows the level itself, with no cap and no repeat: level 7 shows
        // Crate7 while its label reads Lv.MAX.
        if (c.Expected == Look::Fitted) {
            EXPECT_EQ(m_Badge.CrateSprite(), "crates/Crate" + std::to_string(c.Level)) << "the crate of that level";
        }
        // The path follows the drop target flag alone, so it lights up even where the badge keeps
        // its fitted look.
        EXPECT_EQ(m_Sight.PathImage()->SpriteName(), c.Active ? "workshop/PathHighlight" : "workshop/PathNormal");
        EXPECT_EQ(m_Sight.PathImage()->Color().a, c.Active ? 1.0f : 0.5f);
    }
}

TEST_F(AttachmentSlotTest, TheBadgeGrowsWhileTheSlotIsTheDropTarget)
{
    m_Sight.SetShowUI(true);
    // Lets the pop-in finish first, so that the growth is measured from a settled scale of 1.
    m_Shop.TickSeconds(0.5f);
    const engine::Transform& badge = m_Badge.GetTransform();
    EXPECT_NEAR(badge.LocalScale().x, 1.0f, 1e-3f);
    m_Sight.SetIsActive(true);
    m_Shop.TickSeconds(0.5f);
    EXPECT_NEAR(badge.LocalScale().x, AttachmentSlot::k_HighlightScale, 1e-3f);
    m_Sight.SetIsActive(false);
    m_Shop.TickSeconds(0.5f);
    EXPECT_NEAR(badge.LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(AttachmentSlotTest, ShowingAndHidingCutsTheRunningAnimationShort)
{
    engine::SceneObject& badge = m_Badge.GetObject();
    engine::SceneObject& path = m_Sight.PathImage()->GetObject();
    EXPECT_FALSE(badge.ActiveSelf()) << "hidden until the workshop shows it";

    struct Step {
        const char* Name;
        std::vector<bool> Calls;  // SetShowUI calls, one frame apart
        bool Shown;
    };
    // The steps share one slot, so each starts from the state the last one left. In each of them
    // the last call alone decides whether the badge ends up shown.
    const Step steps[] = {
        {"shown", {true}, true},
        {"hidden", {false}, false},
        {"hidden, then shown before the hide ends", {false, true}, true},
        {"shown, then hidden before the pop ends", {true, false}, false},
        {"shown twice", {true, true}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        for (const bool show : step.Calls) {
            m_Sight.SetShowUI(show);
            // One frame lets the animation start without finishing, so the next call arrives while
            // it is still running.
            m_Shop.Tick();
        }
        m_Shop.TickSeconds(0.5f);
        EXPECT_EQ(badge.ActiveSelf(), step.Shown);
        EXPECT_EQ(path.ActiveSelf(), step.Shown);
        if (step.Shown) {
            EXPECT_NEAR(badge.GetTransform().LocalScale().x, 1.0f, 1e-3f);
            // The path's full scale is not pinned down here; the check only rules out a path that
            // is active but still shrunk.
            EXPECT_GT(path.GetTransform().LocalScale().x, 0.5f);
        }
    }
}

TEST_F(AttachmentSlotTest, TheBuilderShowsEveryBadgeInTheWorkshopAndHidesThemForTheRun)
{
    m_Gun.ShowAttachmentsUI();
    m_Shop.TickSeconds(0.5f);
    for (const AttachmentSlot* slot : m_Gun.AttachmentSlots()) {
        // Being active in the hierarchy also needs every parent to be active, so this fails if an
        // object above the badge is switched off.
        EXPECT_TRUE(slot->SlotLevel()->GetObject().ActiveInHierarchy());
    }
    m_Gun.HideAttachmentsUI();
    m_Shop.TickSeconds(0.5f);
    for (const AttachmentSlot* slot : m_Gun.AttachmentSlots()) {
        EXPECT_FALSE(slot->SlotLevel()->GetObject().ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace workshop_test
