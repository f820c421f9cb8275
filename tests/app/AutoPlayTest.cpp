// The bot's choice of lane from what it sees on the track, what it makes of a clip's label,
// and the seeded bot steering shipped levels through the level-test harness: it fills clips
// well enough to leave the reload zone with more than the one gun it came with.
#include "AutoPlay.h"

#include "game/core/GameSession.h"
#include "game/core/GameTypes.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelRun.h"
#include "game/runner/Inventory.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <vector>

namespace {

using app::AutoPlay;
using Sight = AutoPlay::Sight;

constexpr float k_Limit = 1.75f;  // half the steerable width of a five-wide track
// Half the width the runner takes up: a lane beyond this from a thing's edge misses it.
constexpr float k_Clear = 0.35f;

TEST(AutoPlayTest, BestLaneTakesTheBetterSideAndKeepsAwayFromWhatItCannotBreak)
{
    const struct {
        const char* Name;
        std::vector<Sight> Sights;
        float Lean;
        float Current;
        float LowestX;   // the lane chosen lies in [LowestX, HighestX]
        float HighestX;
    } cases[] = {
        {"a pair: +5 damage on the left, -3 on the right", {{-1.5f, 0.0f, 7.5f, 1}, {0.0f, 1.5f, -4.5f, 1}}, 0.3f,
         0.0f, -k_Limit, -k_Clear},
        {"a pair the other way round", {{-1.5f, 0.0f, -4.5f, 1}, {0.0f, 1.5f, 7.5f, 1}}, -0.3f, 0.0f, k_Clear,
         k_Limit},
        {"two gates on their own both count: between them beats either", {{-1.5f, 0.0f, 3.0f}, {0.0f, 1.5f, 3.0f}},
         0.4f, 1.5f, -k_Clear, k_Clear},
        {"a block it cannot break in the middle, leaning right", {{-0.5f, 0.5f, -60.0f}}, 0.4f, 0.0f, 0.5f + k_Clear,
         k_Limit},
        {"the same block, leaning left", {{-0.5f, 0.5f, -60.0f}}, -0.4f, 0.0f, -k_Limit, -0.5f - k_Clear},
        {"money off to the right", {{1.0f, 1.3f, 4.0f}}, -0.4f, -1.0f, 1.0f - k_Clear, k_Limit},
        {"money behind a block it cannot break goes untaken", {{1.0f, 1.3f, 4.0f}, {0.9f, 1.75f, -60.0f}}, 0.0f,
         -1.0f, -k_Limit, 0.9f - k_Clear},
        {"a clip beyond the track's edge is lined up from the nearest lane", {{-2.3f, -1.7f, 2.0f}}, 0.4f, 0.5f,
         -k_Limit, -1.7f + k_Clear},
        {"nothing in sight: it keeps its course", {}, 0.4f, -0.6f, -0.6f, -0.6f},
        {"a small gain is not worth changing course", {{1.0f, 1.5f, 0.1f}}, 0.4f, -1.0f, -1.0f, -1.0f},
        {"a course off the track is brought back onto it", {}, 0.0f, 3.0f, k_Limit, k_Limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const float lane = AutoPlay::BestLane(c.Sights, k_Limit, c.Lean, c.Current);
        EXPECT_GE(lane, c.LowestX - 1e-4f);
        EXPECT_LE(lane, c.HighestX + 1e-4f);
    }
}

TEST(AutoPlayTest, AmongEqualLanesTheLeanDecides)
{
    // A pair of equal gates with a gap between them, the runner in the gap: the side it
    // leans to wins, and running across both counts only one of them.
    const std::vector<Sight> pair{{-1.5f, -0.6f, 3.0f, 1}, {0.6f, 1.5f, 3.0f, 1}};
    for (const float lean : {-0.3f, 0.3f}) {
        SCOPED_TRACE(lean);
        const float lane = AutoPlay::BestLane(pair, k_Limit, lean, 0.0f);
        EXPECT_GT(lane * lean, 0.0f) << "on the side it leans to: " << lane;
        EXPECT_GE(std::abs(lane), 0.6f - k_Clear);
        EXPECT_LE(std::abs(lane), 1.5f + k_Clear);
    }
}

TEST(AutoPlayTest, AClipLabelIsReadAsFilledOfSizeAndAnythingElseIsRefused)
{
    const struct {
        const char* Label;
        bool Read;
        int Filled;
        int Size;
    } cases[] = {
        {"0/6", true, 0, 6},   {"4/6", true, 4, 6},  {"12/12", true, 12, 12}, {"7/6", false, 0, 0},
        {"6", false, 0, 0},    {"/6", false, 0, 0},  {"3/", false, 0, 0},     {"3/6x", false, 0, 0},
        {"-1/6", false, 0, 0}, {"0/0", false, 0, 0}, {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        int filled = -1;
        int size = -1;
        ASSERT_EQ(AutoPlay::ReadClipLabel(c.Label, filled, size), c.Read);
        if (c.Read) {
            EXPECT_EQ(filled, c.Filled);
            EXPECT_EQ(size, c.Size);
        }
    }
}

TEST(AutoPlayTest, AClipCarriesWhatItHoldsPlusTheWholeHitsStillToComeAndNoMoreThanItsSize)
{
    const struct {
        int Filled;
        float Shots;
        int Carried;
        bool FillsFirst;
    } cases[] = {
        {0, 0.0f, 0, false}, {0, 2.9f, 2, false}, {2, 3.0f, 5, false},  {3, 3.0f, 6, true},
        {5, 9.5f, 6, true},  {6, 0.0f, 6, true},  {1, -2.0f, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Filled << "/6 with " << c.Shots << " shots to come");
        const AutoPlay::ClipOutlook outlook = AutoPlay::ClipOutlookOf(c.Filled, 6, c.Shots);
        EXPECT_EQ(outlook.Carried, c.Carried);
        EXPECT_EQ(outlook.FillsFirst, c.FillsFirst);
    }
}

// The seeded bot steering a shipped level in the level-test harness, headless: the guns the
// runner carries past the reload zone on its first run (-1 when it never got past).
int GunsPastTheZone(int level, std::uint32_t seed)
{
    Tallowgate::RegisterGameTypes();
    support::ContentFolder saves;
    Tallowgate::GameSession session(
        {Tallowgate::GameSession::DefaultAssetsFolder(), saves.Root(), seed, "LevelTest", false});
    EXPECT_TRUE(session.Boot());
    // The harness scene has no workshop: the wallet is made here, and the progress is past the
    // first run, whose reward is fixed whatever is picked up.
    (void)Tallowgate::Inventory::Instance();
    if (Tallowgate::SaveManager* store = Tallowgate::SaveManager::Instance()) {
        store->GetPlayerSaveData().GameLevel = 2;
    }
    Tallowgate::LevelRun* run = Tallowgate::LevelRun::Attach(session.World(), level, {});
    if (!run) {
        ADD_FAILURE() << "no level run on level " << level;
        return -1;
    }
    run->LeaveSteering();
    AutoPlay::Settings settings;
    settings.Seed = seed;
    settings.LevelTest = true;
    AutoPlay bot(session.World(), settings);
    constexpr int k_MaxFrames = 60 * 90;  // a level and its reload zone take well under this
    // The run's first lap begins with its first frame.
    const auto firstLapGoesOn = [run] {
        return run->Laps().empty() || (run->Laps().size() == 1 && run->Laps().front().GunsPastZone < 0);
    };
    for (int i = 0; i < k_MaxFrames && firstLapGoesOn(); ++i) {
        bot.BeforeFrame();
        session.Frame(Tallowgate::GameSession::k_FixedStep);
        bot.AfterFrame();
        EXPECT_FALSE(bot.Failed()) << bot.Failure();
    }
    if (run->Laps().empty()) {
        ADD_FAILURE() << "level " << level << " never started";
        return -1;
    }
    const Tallowgate::LevelRun::Lap& lap = run->Laps().front();
    std::cout << "level " << level << " seed " << seed << ": " << Tallowgate::LevelRun::Describe(lap, 1) << "\n";
    return lap.GunsPastZone;
}

TEST(AutoPlayTest, TheSeededBotFillsEnoughClipsOnTheFirstLevelsToLeaveTheReloadZoneWithSeveralGuns)
{
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << "Level0" << level);
        const int guns = GunsPastTheZone(level, 7);
        EXPECT_GE(guns, 2) << "the bot gathered too few cartridges (-1: it never got past the zone)";
        EXPECT_LE(guns, 5) << "the zone hands over at most five guns";
    }
}

}  // namespace
