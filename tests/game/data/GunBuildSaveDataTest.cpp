/*
 * Tests the gun save record: which guns exist, which is equipped and which is offered next. The
 * fixture opens a managed store on a temporary folder and changes its live record, while Reloaded
 * reads the same folder through a second store, so the two can be compared to prove that a change
 * reached the disk. Entries come into being when they are first asked for, so the order of calls
 * inside a test matters. The last test needs no store: it checks the equipped gun against a table
 * of known ids.
 */
#include "game/data/GunBuildSaveData.h"

#include "game/data/SaveManager.h"
#include "tests/game/data/SaveTestSupport.h"

#include <climits>
#include <gtest/gtest.h>

using Tallowgate::GunBuildSaveData;
using Tallowgate::GunSaveData;
using Tallowgate::SaveManager;

namespace {

class GunBuildSaveDataTest : public ::testing::Test {
protected:
    // Reads from the folder with a store of its own, so the result shows what was written and not
    // what m_Guns holds in memory.
    [[nodiscard]] GunBuildSaveData Reloaded() const { return Tallowgate::SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Get<GunBuildSaveData>(); }

    // Must stay ahead of m_Managed: members are initialised in declaration order, and the three
    // below each build on the one before.
    SaveTest::Folder m_Folder;
    SaveTest::ManagedStore m_Managed{m_Folder.Path()};
    SaveManager& m_Store = m_Managed.Store();
    GunBuildSaveData& m_Guns = m_Store.GetGunBuildSaveData();
};

TEST_F(GunBuildSaveDataTest, OnlyTheStartGunIsOwnedOnceAsked)
{
    EXPECT_EQ(m_Guns.CurrentGunId, 1);
    EXPECT_EQ(m_Guns.NextGunId, 2);
    EXPECT_EQ(m_Guns.NewUnlockedId, -1);
    EXPECT_EQ(m_Guns.GetUnlockGunCount(), 0);
    // Asking creates the entry: the count goes from 0 to 1 because gun 1 starts unlocked, while
    // gun 2 is created locked and leaves it at 1.
    EXPECT_TRUE(m_Guns.GetGunSaveData(1).Unlocked);
    EXPECT_EQ(m_Guns.GetUnlockGunCount(), 1);
    EXPECT_FALSE(m_Guns.GetGunSaveData(2).Unlocked);
    EXPECT_EQ(m_Guns.GetUnlockGunCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "GunBuildSaveData.json"));
}

TEST_F(GunBuildSaveDataTest, GetGunSaveDataKeepsOneEntryPerGunAndRepairsNull)
{
    GunSaveData& three = m_Guns.GetGunSaveData(3);
    three.SetAttachmentLevel(0, 4);
    for (int gun = 10; gun < 100; ++gun) {
        (void)m_Guns.GetGunSaveData(gun);  // many insertions: the reference must stay valid
    }
    EXPECT_EQ(&m_Guns.GetGunSaveData(3), &three);
    EXPECT_EQ(three.GetAttachmentLevel(0), 4);

    // A null entry counts as not unlocked, and asking for it puts a locked gun with the id of the
    // key in its place.
    m_Guns.GunSaveDatas.Set(5, std::nullopt);
    EXPECT_EQ(m_Guns.GetUnlockGunCount(), 0);
    const GunSaveData& five = m_Guns.GetGunSaveData(5);
    EXPECT_EQ(five, (GunSaveData{5, false, {}}));
}

TEST_F(GunBuildSaveDataTest, UnlockGunMovesTheOfferOnWhateverTheIdAndSaves)
{
    // The offer moves from 2 to 3, one step, although the gun unlocked is 5.
    m_Guns.UnlockGun(5);
    EXPECT_EQ(m_Guns.NextGunId, 3);
    EXPECT_EQ(m_Guns.NewUnlockedId, 5);
    EXPECT_TRUE(m_Guns.GetGunSaveData(5).Unlocked);
    EXPECT_EQ(Reloaded(), m_Guns);

    m_Guns.NewUnlockChecked();
    EXPECT_EQ(m_Guns.NewUnlockedId, -1);
    EXPECT_EQ(Reloaded().NewUnlockedId, -1);
}

TEST_F(GunBuildSaveDataTest, NextGunIdStopsAtTheLargestId)
{
    // One more step from here would overflow a signed int, so the id has to stay where it is.
    m_Guns.NextGunId = INT_MAX;
    m_Guns.UnlockGun(2);
    EXPECT_EQ(m_Guns.NextGunId, INT_MAX);
}

TEST(GunSaveData, AttachmentLevelOfANewSlotIsZeroAndRecorded)
{
    GunSaveData gun{2, true, {}};
    // Reading slot 3 also adds it, which is why it comes before slot 1 in the key order below.
    EXPECT_EQ(gun.GetAttachmentLevel(3), 0);
    EXPECT_TRUE(gun.Attachments.Contains(3));
    gun.SetAttachmentLevel(1, 6);
    gun.SetAttachmentLevel(3, 2);
    EXPECT_EQ(gun.GetAttachmentLevel(1), 6);
    EXPECT_EQ(gun.GetAttachmentLevel(3), 2);
    EXPECT_EQ(gun.Attachments.Keys(), (std::vector<int>{3, 1}));  // first-added order survives overwrites
}

}  // namespace

namespace {

TEST(GunBuildSaveDataGunIds, AnUnknownCurrentGunBecomesTheLowestGunOfTheTable)
{
    const struct {
        int Current;
        std::vector<int> Table;
        int Expected;
        bool Warned;
    } cases[] = {
        {2, {3, 1, 2}, 2, false},
        {99, {3, 1, 2}, 1, true},
        {-4, {5, 7}, 5, true},
        {99, {}, 99, false},  // no table: nothing to check against
    };
    for (const auto& c : cases) {
        Tallowgate::GunBuildSaveData guns;
        guns.CurrentGunId = c.Current;
        Tallowgate::SaveWarnings warnings;
        // The return value tells whether the id was replaced. For 99 with the table 3, 1, 2 the
        // new id is 1, the smallest and not the first listed.
        EXPECT_EQ(guns.KeepCurrentGunKnown(c.Table, warnings), c.Warned) << c.Current;
        EXPECT_EQ(guns.CurrentGunId, c.Expected) << c.Current;
        ASSERT_EQ(warnings.size(), c.Warned ? 1u : 0u) << c.Current;
        if (c.Warned) {
            EXPECT_NE(warnings[0].find("GunBuildSaveData.CurrentGunId is " + std::to_string(c.Current)), std::string::npos)
                << warnings[0];
        }
    }
}

}  // namespace
