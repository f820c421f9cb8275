// The gun builder on the shipped pistol (damage 2 to 5, fire rate 10 to 25, range 14 to 20;
// slots: barrel 1~4, sight 2~6, grip 3~8): fitting and emptying slots moves the stats from
// base towards maximum, refused fits change nothing, merges raise the level only once they
// succeed, crates moving between slots leave the first, the gun takes its colours from the
// grip, and the fitted levels are saved and restored.
#include "tests/game/workshop/WorkshopTestWorld.h"

#include "game/data/GunBuildSaveData.h"
#include "game/runner/Gun.h"

#include "engine/render/MeshRenderer.h"

#include <array>

namespace workshop_test {
namespace {

using Tallowgate::AttachmentSlot;
using Tallowgate::GunBuilder;
using FitResult = Tallowgate::GunBuilder::FitResult;

// Fits crates from the test grid into the pistol's slots and checks that the places which record a
// fit agree: the crate's own slot and hidden flag, the slot's level and model, the gun's stats and
// the saved level. SetUp ties the builder to the shop's record before each test, so a fit made
// through it also reaches the save. The restoring tests go the other way and give a second pistol
// a filled record. The grid's counters show how many crates were spawned and destroyed on the way.
constexpr int k_Pistol = 1;
// Leaves room for float rounding when percentages are summed and scaled.
constexpr float k_Near = 1e-4f;

class GunBuilderTest : public ::testing::Test {
protected:
    WorkshopTestWorld m_Shop;
    GunBuilder& m_Builder = m_Shop.MakeGun(k_Pistol);

    void SetUp() override { m_Builder.SetUpSaveData(m_Shop.GunRecord()); }

    // The index must be one the gun has: 0 is the barrel, 1 the sight and 2 the grip.
    AttachmentSlot& Slot(int index)
    {
        AttachmentSlot* slot = m_Builder.FindSlot(index);
        EXPECT_NE(slot, nullptr) << "slot " << index;
        return *slot;
    }
    Tallowgate::PlayerGun& Gun() { return *m_Builder.GetPlayerGun(); }
    [[nodiscard]] std::array<float, 3> Stats() { return {Gun().Damage(), Gun().FireRate(), Gun().Range()}; }
    void ExpectStats(const std::array<float, 3>& expected)
    {
        EXPECT_NEAR(Gun().Damage(), expected[0], k_Near) << "damage";
        EXPECT_NEAR(Gun().FireRate(), expected[1], k_Near) << "fire rate";
        EXPECT_NEAR(Gun().Range(), expected[2], k_Near) << "range";
    }
    // Reads the pistol's entry in the store's record in memory, not the file on disk. Tests that
    // use a local record do not change what this returns.
    [[nodiscard]] int Saved(int index) { return m_Shop.GunRecord().GetGunSaveData(k_Pistol).GetAttachmentLevel(index); }
};

TEST_F(GunBuilderTest, TheBarrelComesFirstAndEverySlotShowsItsDefaultModelWhenEmpty)
{
    const std::vector<AttachmentSlot*> slots = m_Builder.AttachmentSlots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->GetObject().Name(), "Barrel");
    for (const AttachmentSlot* slot : slots) {
        ASSERT_NE(slot->CurrentGunAttachment(), nullptr) << slot->GetObject().Name();
        // An empty slot has level 0 and yet holds a model, so a model alone does not mean that a
        // crate is fitted.
        EXPECT_EQ(slot->AttachmentLevel(), 0);
        EXPECT_TRUE(slot->GetObject().IsDescendantOf(*Gun().GetGun()->GunBody())) << "slots move with the body";
    }
    // These are the row's base values, so the default models add nothing to any stat.
    ExpectStats({2.0f, 10.0f, 14.0f});
}

// Levels fitted in barrel, sight and grip, and the stats the pistol's row and the models'
// percentages give (each stat: base + (max - base) x share of the summed percentages).
struct FitCase {
    const char* Name;
    std::array<int, 3> Levels;
    std::array<float, 3> Stats;
};

TEST_F(GunBuilderTest, FittedLevelsMoveTheStatsFromBaseTowardsMaximum)
{
    // The third case worked through: 23 % of the 3 between damage 2 and 5 is 0.69, giving 2.69; 42
    // % of the 15 in fire rate is 6.3, giving 16.3; 30 % of the 6 in range is 1.8, giving 15.8.
    const FitCase cases[] = {
        {"barrel 1: 12.5 / 2.5 / 7.5 %", {1, 0, 0}, {2.375f, 10.375f, 14.45f}},
        {"barrel 2, sight below its range", {2, 1, 0}, {2.75f, 10.75f, 14.9f}},
        {"sight 3 and grip 5: 23 / 42 / 30 %", {0, 3, 5}, {2.69f, 16.3f, 15.8f}},
        {"every slot at its top: 100 %", {4, 6, 8}, {5.0f, 25.0f, 20.0f}},
        {"past the top shows the top model", {9, 9, 9}, {5.0f, 25.0f, 20.0f}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int index = 0; index < 3; ++index) {
            // Takes out the crates of the case before, since a slot that still holds a crate of
            // another level would refuse the new one.
            if (m_Builder.GetEquippedAttachmentItem(Slot(index)) != nullptr) {
                EXPECT_TRUE(m_Builder.UnequipAttachment(Slot(index)));
            }
            // Only the lower end of the range decides whether a crate is made. Sight level 1 is
            // under 2, so that slot stays empty and the second case gets the barrel's share alone,
            // while level 9 is above every top and still fits.
            if (c.Levels[static_cast<std::size_t>(index)] >= Slot(index).RequiresLevel()) {
                TestCrate& crate = m_Shop.Grid().Crate(c.Levels[static_cast<std::size_t>(index)]);
                EXPECT_EQ(m_Builder.EquipAttachment(Slot(index), crate), FitResult::Fitted);
                EXPECT_TRUE(crate.Hidden);
                EXPECT_EQ(crate.EquippingSlot(), &Slot(index));
            }
        }
        ExpectStats(c.Stats);
    }
    // The last case filled all three slots, so each call here has a crate to take out.
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(m_Builder.UnequipAttachment(Slot(index)));
        EXPECT_EQ(Saved(index), 0) << "emptying stores level 0";
        EXPECT_NE(Slot(index).CurrentGunAttachment(), nullptr) << "the default model is back";
    }
    ExpectStats({2.0f, 10.0f, 14.0f});
}

TEST_F(GunBuilderTest, ARefusedFitChangesNothing)
{
    // A crate already in the barrel gives a wrong refusal something to disturb: its place, its
    // saved level and the stats.
    TestCrate& fitted = m_Shop.Grid().Crate(2);
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(0), fitted), FitResult::Fitted);
    const std::array<float, 3> before = Stats();
    GunBuilder& otherGun = m_Shop.MakeGun(2);
    otherGun.SetUpSaveData(m_Shop.GunRecord());

    struct Refusal {
        const char* Name;
        AttachmentSlot* Target;
        int Level;
    };
    // Each row breaks one rule. The grip starts at level 3, so 2 is too low. The barrel holds a
    // level 2 crate and only an equal one can merge, so 3 is turned away. The last slot belongs to
    // a gun this builder does not manage.
    const Refusal refusals[] = {
        {"below the grip's range", &Slot(2), 2},
        {"onto a barrel crate of another level", &Slot(0), 3},
        {"into another gun's slot", otherGun.FindSlot(0), 2},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.Name);
        TestCrate& crate = m_Shop.Grid().Crate(r.Level);
        EXPECT_FALSE(m_Builder.CanEquipAttachmentItem(*r.Target, crate));
        EXPECT_EQ(m_Builder.EquipAttachment(*r.Target, crate), FitResult::Refused);
        EXPECT_EQ(crate.Level(), r.Level);
        EXPECT_EQ(crate.EquippingSlot(), nullptr);
        EXPECT_FALSE(crate.Hidden);
        EXPECT_EQ(m_Builder.GetEquippedAttachmentItem(Slot(0)), &fitted);
        EXPECT_EQ(Saved(0), 2);
        // Compared exactly, without the usual tolerance, because a refusal must leave the stats as
        // they were.
        EXPECT_EQ(Stats(), before);
    }
    // A refused merge must not use up either crate.
    EXPECT_EQ(m_Shop.Grid().Destroyed, 0);
    // Another gun's slot is also refused for emptying and for a change of level, not just for
    // fitting.
    EXPECT_FALSE(m_Builder.UnequipAttachment(*otherGun.FindSlot(0)));
    EXPECT_FALSE(m_Builder.UpdateEquipAttachment(*otherGun.FindSlot(0), 3));
}

TEST_F(GunBuilderTest, DroppingOntoAnEqualCrateMergesThemAndRaisesTheLevelOnce)
{
    TestCrate& first = m_Shop.Grid().Crate(2);
    TestCrate& second = m_Shop.Grid().Crate(2);
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(0), first), FitResult::Fitted);
    EXPECT_TRUE(m_Builder.CanEquipAttachmentItem(Slot(0), second));
    // The dropped crate survives and goes up one level, while the one that sat in the slot is
    // destroyed. Code that keeps a pointer to the first crate must let go of it here.
    EXPECT_EQ(m_Builder.EquipAttachment(Slot(0), second), FitResult::Merged);
    EXPECT_EQ(second.Level(), 3) << "two crates of level 2 make one of level 3";
    EXPECT_EQ(m_Builder.GetEquippedAttachmentItem(Slot(0)), &second);
    EXPECT_EQ(m_Shop.Grid().Destroyed, 1);
    // Destruction is only requested at this point and no frame has ended, so the first crate can
    // still be read.
    EXPECT_TRUE(first.GetObject().IsDestroyRequested());
    EXPECT_EQ(Saved(0), 3);
    EXPECT_EQ(Slot(0).AttachmentLevel(), 3);

    // The slot's crate and the dropped one are now the same object and so have equal levels. This
    // must not count as a merge, which would raise it to 4 and destroy it.
    EXPECT_EQ(m_Builder.EquipAttachment(Slot(0), second), FitResult::Fitted) << "put back where it was";
    EXPECT_EQ(second.Level(), 3);
    EXPECT_EQ(m_Shop.Grid().Destroyed, 1);
}

TEST_F(GunBuilderTest, ACrateMovedToAnotherSlotLeavesTheFirst)
{
    // Level 4 lies in both ranges, barrel 1 to 4 and sight 2 to 6, so the same crate can go into
    // either.
    TestCrate& crate = m_Shop.Grid().Crate(4);
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(0), crate), FitResult::Fitted);
    // Fitting a crate that already sits elsewhere has to empty its old slot as well; otherwise one
    // crate would count in two slots and the barrel's share would stay in the stats.
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(1), crate), FitResult::Fitted);
    EXPECT_EQ(m_Builder.GetEquippedAttachmentItem(Slot(0)), nullptr);
    EXPECT_EQ(m_Builder.GetEquippedAttachmentItem(Slot(1)), &crate);
    EXPECT_EQ(crate.EquippingSlot(), &Slot(1));
    EXPECT_EQ(Slot(0).AttachmentLevel(), 0);
    EXPECT_EQ(Saved(0), 0);
    EXPECT_EQ(Saved(1), 4);
    // sight place 3: 12 / 18 / 30 %
    ExpectStats({2.36f, 12.7f, 15.8f});

    // This overload takes the crate instead of the slot. The second call finds it in no slot and
    // returns false.
    EXPECT_TRUE(m_Builder.UnequipAttachment(crate));
    EXPECT_FALSE(m_Builder.UnequipAttachment(crate)) << "no longer fitted";
    EXPECT_EQ(crate.EquippingSlot(), nullptr);
}

TEST_F(GunBuilderTest, AGripModelRecoloursTheGunAndEmptyingLeavesTheColours)
{
    const engine::MeshRenderer& body = *Gun().GetGun()->GunBody()->GetComponent<engine::MeshRenderer>();
    // A copy taken before any fit, while body.Color() reads the live renderer each time.
    const glm::vec4 own = body.Color();
    struct Paint {
        int Level;
        glm::vec4 Main;
    };
    // The grip's paint jobs by level (its models' main colours).
    const Paint paints[] = {{3, {0x5E / 255.0f, 0x7D / 255.0f, 0x4A / 255.0f, 1}},
                            {5, {0x2F / 255.0f, 0x6F / 255.0f, 0xD8 / 255.0f, 1}},
                            {8, {0xF2 / 255.0f, 0xC2 / 255.0f, 0x30 / 255.0f, 1}}};
    // Makes sure the pistol does not start in the first paint, so a match after the fit is a real
    // change.
    EXPECT_NE(own, paints[0].Main);
    for (const Paint& paint : paints) {
        SCOPED_TRACE(paint.Level);
        TestCrate& crate = m_Shop.Grid().Crate(paint.Level);
        ASSERT_EQ(m_Builder.EquipAttachment(Slot(2), crate), FitResult::Fitted);
        for (int c = 0; c < 4; ++c) {
            // The tolerance is smaller than one step of an 8-bit channel, 1 / 255 or about 0.0039,
            // so even the neighbouring shade would fail.
            EXPECT_NEAR(body.Color()[c], paint.Main[c], 1e-3f);
        }
        // The grip is emptied for the next crate, and the gun keeps its paint, so each later round
        // starts from the previous paint and not from the pistol's own colour.
        ASSERT_TRUE(m_Builder.UnequipAttachment(Slot(2)));
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(body.Color()[c], paint.Main[c], 1e-3f) << "the empty grip's default keeps the paint";
        }
    }
    TestCrate& barrel = m_Shop.Grid().Crate(4);
    const glm::vec4 painted = body.Color();
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(0), barrel), FitResult::Fitted);
    EXPECT_EQ(body.Color(), painted) << "a barrel does not control the colour; the empty grip's default neither";
}

TEST_F(GunBuilderTest, FittedLevelsAreSavedAndRestoredIntoANewGun)
{
    TestCrate& barrel = m_Shop.Grid().Crate(3);
    TestCrate& grip = m_Shop.Grid().Crate(6);
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(0), barrel), FitResult::Fitted);
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(2), grip), FitResult::Fitted);
    // Kept for the end of the test, where the restored pistol must reach exactly the same stats.
    const std::array<float, 3> fitted = Stats();

    // The record as the file holds it.
    SaveTest::ManagedStore reread(m_Shop.Saves().Path());
    // A second store on the same path reads what is on disk. The test calls no save of its own, so
    // the fits must have written the file themselves.
    Tallowgate::GunSaveData& saved = reread.Store().GetGunBuildSaveData().GetGunSaveData(k_Pistol);
    EXPECT_EQ(saved.GetAttachmentLevel(0), 3);
    EXPECT_EQ(saved.GetAttachmentLevel(1), 0);
    EXPECT_EQ(saved.GetAttachmentLevel(2), 6);

    // A new pistol restores them with crates from the grid, hidden at their slots.
    GunBuilder& again = m_Shop.MakeGun(k_Pistol);
    // Taken just before the restore and compared as a difference, so crates counted earlier do not
    // matter. Two are expected, as the sight was saved at level 0.
    const int spawnedBefore = m_Shop.Grid().Spawned;
    again.SetUpSaveData(reread.Store().GetGunBuildSaveData());
    EXPECT_EQ(m_Shop.Grid().Spawned - spawnedBefore, 2);
    for (const auto& [index, level] : {std::pair{0, 3}, std::pair{1, 0}, std::pair{2, 6}}) {
        SCOPED_TRACE(index);
        AttachmentSlot& slot = *again.FindSlot(index);
        EXPECT_EQ(slot.AttachmentLevel(), level);
        const Tallowgate::IAttachmentItem* item = again.GetEquippedAttachmentItem(slot);
        EXPECT_EQ(item != nullptr, level > 0);
        if (item != nullptr) {
            EXPECT_EQ(item->Level(), level);
            // The cast is unchecked and relies on this shop's grid handing out TestCrate objects.
            EXPECT_TRUE(static_cast<const TestCrate*>(item)->Hidden);
        }
    }
    const Tallowgate::PlayerGun& gun = *again.GetPlayerGun();
    EXPECT_EQ((std::array<float, 3>{gun.Damage(), gun.FireRate(), gun.Range()}), fitted);
}

TEST_F(GunBuilderTest, ARecordWithOneFittedSlotMakesExactlyOneCrateAndNothingIsSaved)
{
    Tallowgate::GunBuildSaveData record;
    record.GetGunSaveData(k_Pistol).SetAttachmentLevel(0, 2);
    // A stored level of 0 must count as an empty slot, the same as one with no entry, and make no
    // crate.
    record.GetGunSaveData(k_Pistol).SetAttachmentLevel(1, 0);
    // Asking for the grid before the record is applied gives the restore somewhere to get its
    // crate; the next test leaves this call out to restore without one.
    const TestGrid& grid = m_Shop.Grid();
    GunBuilder& gun = m_Shop.MakeGun(k_Pistol);
    gun.SetUpSaveData(record);
    EXPECT_EQ(grid.Spawned, 1);
    EXPECT_EQ(gun.FindSlot(0)->AttachmentLevel(), 2);
    ASSERT_NE(gun.GetEquippedAttachmentItem(*gun.FindSlot(0)), nullptr);
    EXPECT_EQ(gun.GetEquippedAttachmentItem(*gun.FindSlot(0))->Level(), 2);
    // The level 2 is in the local record only, so a 0 here shows that the restore did not copy it
    // into the store.
    EXPECT_EQ(Saved(0), 0) << "restoring writes nothing to the save store's record";
    // The missing file also shows that SetUp, which applied the store's own record to the
    // fixture's gun, wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(m_Shop.Saves() / "GunBuildSaveData.json"));
}

TEST_F(GunBuilderTest, WithoutAGridTheSavedModelsStillSetTheStats)
{
    Tallowgate::GunBuildSaveData record;
    record.GetGunSaveData(k_Pistol).SetAttachmentLevel(0, 4);
    GunBuilder& gun = m_Shop.MakeGun(k_Pistol);
    gun.SetUpSaveData(record);
    EXPECT_EQ(gun.FindSlot(0)->AttachmentLevel(), 4);
    // The slot's level and model come from the record alone; without a grid there is no crate, so
    // callers must expect null even where the level is above 0.
    EXPECT_EQ(gun.GetEquippedAttachmentItem(*gun.FindSlot(0)), nullptr);
    EXPECT_NEAR(gun.GetPlayerGun()->Damage(), 3.5f, k_Near);  // barrel 4: 50 % of 2 to 5
}

TEST_F(GunBuilderTest, UpdatingAnEmptySlotChangesNothingAndAFittedOneTakesTheNewLevel)
{
    // The result is true although nothing changes, because the slot belongs to this gun. An empty
    // slot has no crate to raise, so it stays at level 0.
    EXPECT_TRUE(m_Builder.UpdateEquipAttachment(Slot(1), 5));
    EXPECT_EQ(Slot(1).AttachmentLevel(), 0);
    TestCrate& crate = m_Shop.Grid().Crate(2);
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(1), crate), FitResult::Fitted);
    // The new level goes to the crate itself, and the slot and the saved record follow it.
    EXPECT_TRUE(m_Builder.UpdateEquipAttachment(Slot(1), 5));
    EXPECT_EQ(crate.Level(), 5);
    EXPECT_EQ(Slot(1).AttachmentLevel(), 5);
    EXPECT_EQ(Saved(1), 5);
}

TEST_F(GunBuilderTest, TheGunTakesItsFittedCratesWithIt)
{
    TestCrate& crate = m_Shop.Grid().Crate(1);
    // The handle reads as null once the crate is gone, while the plain reference above must not be
    // used after the ticks.
    const engine::Ref<TestCrate> handle = crate;
    ASSERT_EQ(m_Builder.EquipAttachment(Slot(0), crate), FitResult::Fitted);
    // Only the gun is destroyed here; the crate has to go through the grid because the gun gives
    // it up, which the counter confirms.
    m_Shop.World().Destroy(m_Builder.GetObject());
    // Two frames are run so that a crate whose destruction is requested only while the gun is
    // going away is also gone before the checks.
    m_Shop.Tick();
    m_Shop.Tick();
    EXPECT_EQ(m_Shop.Grid().Destroyed, 1);
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace workshop_test
