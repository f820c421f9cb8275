/*
 * Tests the player record: its first values, and the highest crate level with the special-run mark
 * that hangs on it. The tests call the record's own methods, which save by themselves, then look
 * at the live object and at what is in the folder. Reading the folder back through a separate
 * store is what shows that a change was saved.
 */
#include "game/data/PlayerSaveData.h"

#include "game/data/SaveManager.h"
#include "tests/game/data/SaveTestSupport.h"

#include <gtest/gtest.h>

using Tallowgate::PlayerSaveData;
using Tallowgate::SaveManager;

namespace {

class PlayerSaveDataTest : public ::testing::Test {
protected:
    // The player record as a new process reads it back (a bare store: the manager stays registered).
    [[nodiscard]] PlayerSaveData Reloaded() const { return Tallowgate::SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Get<PlayerSaveData>(); }
    [[nodiscard]] bool Saved() const { return std::filesystem::exists(m_Folder / "PlayerSaveData.json"); }

    SaveTest::Folder m_Folder;
    SaveTest::ManagedStore m_Managed{m_Folder.Path()};
    SaveManager& m_Store = m_Managed.Store();
    PlayerSaveData& m_Player = m_Store.GetPlayerSaveData();
};

TEST_F(PlayerSaveDataTest, FirstLaunchValues)
{
    // In these lists the first value is Money, the fifth MaxCrateLevel and the last
    // IsSpecialLevel.
    EXPECT_EQ(m_Player, (PlayerSaveData{0, 1, 1, 1, 1, false}));
    EXPECT_FALSE(Saved());
}

TEST_F(PlayerSaveDataTest, CheckMaxCrateLevelRaisesAndSavesOnlyWhenHigher)
{
    const struct {
        int Before;
        int Level;
        int After;
        bool Special;
        bool Saves;
    } cases[] = {
        {7, 8, 8, true, true},    // the first crate of level 8 makes the next run special
        {7, 9, 9, false, true},   // skipping past 8 does not
        {9, 8, 9, false, false},  // lower: nothing changes, nothing is written
        {8, 8, 8, false, false},  // equal: the same
        {1, 2, 2, false, true},
    };
    for (const auto& c : cases) {
        // A folder and store per case, so that a file written by an earlier case can't pass for a
        // save by this one.
        SaveTest::Folder folder;
        SaveTest::ManagedStore managed(folder.Path());
        PlayerSaveData& player = managed.Store().GetPlayerSaveData();
        // Set directly, which writes nothing; a file found afterwards therefore comes from
        // CheckMaxCrateLevel.
        player.MaxCrateLevel = c.Before;
        player.CheckMaxCrateLevel(c.Level);
        EXPECT_EQ(player.MaxCrateLevel, c.After) << c.Before << " -> " << c.Level;
        EXPECT_EQ(player.IsSpecialLevel, c.Special) << c.Before << " -> " << c.Level;
        EXPECT_EQ(std::filesystem::exists(folder / "PlayerSaveData.json"), c.Saves) << c.Before << " -> " << c.Level;
    }
}

TEST_F(PlayerSaveDataTest, LevelNineThenEightLeavesTheRunRegular)
{
    m_Player.MaxCrateLevel = 7;
    m_Player.CheckMaxCrateLevel(9);
    // By now the maximum is 9, so 8 is no new high and can't set the mark: passing over 8 once
    // loses it.
    m_Player.CheckMaxCrateLevel(8);
    EXPECT_EQ(Reloaded(), (PlayerSaveData{0, 1, 1, 1, 9, false}));
}

TEST_F(PlayerSaveDataTest, ResetSpecialLevelClearsTheMarkAndSaves)
{
    m_Player.CheckMaxCrateLevel(8);
    // The mark must be on disk first, or the final check would also pass if nothing had ever been
    // saved.
    ASSERT_TRUE(Reloaded().IsSpecialLevel);
    m_Player.ResetSpecialLevel();
    EXPECT_FALSE(m_Player.IsSpecialLevel);
    EXPECT_FALSE(Reloaded().IsSpecialLevel);
}

}  // namespace
