// Every shipped level, played headless by a script through the level-run harness: the level
// builds with no error line, the runner gets down the track and over the finish line on the
// table's path, picks up money, shoots down whatever stands in its way before running into it,
// fills clips on the way, so that it leaves the reload zone with two to five guns, and the run
// ends in the bonus zone or at the prize with one game over. Each case prints the level's
// length, its object counts, the money the path collected, the guns the runner carried past the
// reload zone and the bonus rows it shot through.
#include "game/level/LevelRun.h"

#include "game/core/Events.h"
#include "game/core/GameSession.h"
#include "game/core/GameTypes.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelLoader.h"
#include "game/runner/Inventory.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"
#include "game/runner/ReloadZone.h"

#include "engine/core/Log.h"
#include "support/ContentFolder.h"
#include "support/ShippedLevelPaths.h"
#include "support/EventCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using Tallowgate::LevelRun;

constexpr float k_Dt = 1.0f / 60.0f;
// A run may take this long (knock-backs, belts and the wait at the reload zone included)
// before it counts as stuck.
constexpr int k_MaxFrames = 60 * 90;
// The runner counts as past the reload zone this far beyond it (it is put 4 beyond).
constexpr float k_PastTheZone = 4.5f;
// A sensible path leaves the zone with at least two guns (each level's MinGuns); the zone hands
// over at most five.
constexpr std::size_t k_MaxGunsAfterZone = 5;

using support::ShippedLevel;

struct Played {
    std::vector<LevelRun::Lap> laps;
    std::vector<std::string> errors;
    std::map<std::string, int> counts;  // placed objects by template
    int targetMoney = 0;                // what every target on the track drops
    int trackMoney = -1;                // collected by the time the runner reached the level's end
    std::vector<float> knockBacks;      // where the runner ran into a target standing in its way
    std::vector<std::string> gunsAfterZone;  // the guns the runner carried past the reload zone
    float reloadZoneZ = 0.0f;
    bool rebuiltZoneHasCopy = false;  // the level built again for the next run waits with a gun too
    float length = 0.0f;
    float width = 0.0f;
    float trackEnd = 0.0f;  // the far end of the track, past the prize
    int gameOvers = -1;     // game overs and unlocks by the end of the first run
    int unlocks = 0;
};

Played Play(const ShippedLevel& level)
{
    Tallowgate::RegisterGameTypes();
    support::ContentFolder saves;
    engine::LogCapture log;
    Played played;
    {
        Tallowgate::GameSession session(
            {Tallowgate::GameSession::DefaultAssetsFolder(), saves.Root(), 1, "LevelTest", false});
        EXPECT_TRUE(session.Boot());
        Tallowgate::LevelLoader* loader = Tallowgate::LevelLoader::Existing();
        EXPECT_NE(loader, nullptr);
        if (!loader) {
            return played;
        }
        if (level.Special) {
            // The harness plays regular levels: hand it the special list in their place.
            loader->SetAllLevels(loader->SpecialLevels());
        }
        // The harness scene has no workshop: the wallet that counts the run's money is made here,
        // and the progress is past the first run, whose reward is fixed whatever is picked up.
        (void)Tallowgate::Inventory::Instance();
        if (Tallowgate::SaveManager* store = Tallowgate::SaveManager::Instance()) {
            store->GetPlayerSaveData().GameLevel = 2;
        }
        LevelRun* run = LevelRun::Attach(session.World(), level.Number, support::ScriptOf(level.Path));
        EXPECT_NE(run, nullptr);
        if (!run) {
            return played;
        }
        support::EventCounter<Tallowgate::GameOverEvent> gameOvers;
        support::EventCounter<Tallowgate::GameOverUnlockEvent> unlocks;
        bool wasKnocked = false;
        bool gunsNoted = false;
        for (int i = 0; i < k_MaxFrames && run->Laps().size() < 2; ++i) {
            session.Frame(k_Dt);
            const LevelRun::Lap& lap = run->Laps().front();
            if (lap.ReachedEnd && played.trackMoney < 0) {
                played.trackMoney = lap.Collected;
            }
            // A target the runner runs into throws it back (and falls over without its money).
            const Tallowgate::PlayerController* runner = Tallowgate::PlayerController::Instance();
            const bool knocked = runner && runner->IsKnockedBack();
            if (knocked && !wasKnocked && run->Laps().size() == 1) {
                played.knockBacks.push_back(runner->ZPosition());
            }
            wasKnocked = knocked;
            // Past the zone, once the run goes on: the guns it handed over.
            if (const auto& definition = loader->CurrentLevel(); definition && runner && !gunsNoted &&
                                                                 run->Laps().size() == 1 && runner->IsMoving()) {
                played.reloadZoneZ = definition->ConveyorLength + Tallowgate::LevelLoader::k_ReloadZoneAfterConveyor;
                if (runner->ZPosition() > played.reloadZoneZ + k_PastTheZone) {
                    for (const Tallowgate::PlayerGun* gun : runner->PlayerGuns()) {
                        const Tallowgate::Magazine* magazine = gun->Magazine();
                        played.gunsAfterZone.push_back(
                            gun->GetObject().Name() + (magazine ? " " + std::to_string(magazine->BulletCount()) + "/" +
                                                                      std::to_string(magazine->Capacity())
                                                                : std::string()));
                    }
                    gunsNoted = true;
                }
            }
        }
        played.laps = run->Laps();
        played.gameOvers = gameOvers.Count() + unlocks.Count();
        played.unlocks = unlocks.Count();
        session.Frame(k_Dt);
        const Tallowgate::ReloadZone* zone = Tallowgate::ReloadZone::Instance();
        played.rebuiltZoneHasCopy = zone && zone->CurrentGun() && !zone->PlayerArrived();
        EXPECT_EQ(loader->CurrentLevelName(), level.Name);
        if (const auto& definition = loader->CurrentLevel()) {
            played.length = definition->LevelLength;
            played.width = definition->LevelWidth;
            played.trackEnd = definition->LevelLength + definition->LevelLengthBufferEnd +
                              Tallowgate::LevelLoader::BonusLength(session.World().GetContent(), *definition);
            for (const auto& record : definition->Spawnables) {
                const std::string name = record.SpawnableTemplate ? record.SpawnableTemplate->name : "(none)";
                ++played.counts[name];
                for (const auto& data : record.Datas) {
                    if (name == "Target" && data.Key == "Value") {
                        played.targetMoney += std::stoi(data.Value);
                    }
                }
            }
        }
    }
    played.errors = log.Errors();
    return played;
}

int CountOf(const std::vector<std::string>& names, const std::string& name)
{
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

class ShippedLevels : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevels, BuildsCleanlyAndTheScriptedPathCrossesTheFinishWithMoney)
{
    const ShippedLevel& level = GetParam();
    const Played played = Play(level);
    EXPECT_TRUE(played.errors.empty()) << played.errors.front();
    ASSERT_GE(played.laps.size(), 1u);
    const LevelRun::Lap& lap = played.laps.front();

    std::string counts;
    for (const auto& [name, count] : played.counts) {
        counts += " " + name + " " + std::to_string(count);
    }
    std::cout << level.Name << ": length " << played.length << ", width " << played.width << ", objects" << counts
              << "; money collected " << played.trackMoney << " of " << played.targetMoney << " on the track, "
              << lap.Collected << " with the bonus zone; shot through " << lap.BonusRowsPassed << " bonus rows, "
              << (played.unlocks > 0 ? "reached the prize" : "ended on a bonus block") << "\n  "
              << LevelRun::Describe(lap, 1) << "\n";
    std::string passed;
    for (const std::string& name : lap.Passed) {
        passed += " " + name;
    }
    std::cout << "  left standing behind the runner:" << passed << "\n";
    for (const float z : played.knockBacks) {
        std::cout << "  ran into a target at z " << z << "\n";
    }
    std::string guns;
    for (const std::string& name : played.gunsAfterZone) {
        guns += (guns.empty() ? " " : ", ") + name;
    }
    const int clips = played.counts.count("Clip") ? played.counts.at("Clip") : 0;
    std::cout << "  " << clips << " clips (" << 6 * clips
              << " cartridges); guns carried past the reload zone at z " << played.reloadZoneZ << ":" << guns << "\n";

    EXPECT_GE(played.laps.size(), 2u) << "the run did not end within " << k_MaxFrames << " frames";
    EXPECT_TRUE(lap.ReachedEnd) << LevelRun::Describe(lap, 1);
    // A bonus block or the prize ends the run, once, before the runner gets off the far end.
    EXPECT_EQ(played.gameOvers, 1) << LevelRun::Describe(lap, 1);
    EXPECT_LT(lap.FarthestZ, played.trackEnd) << "the run went off the end of the track: " << LevelRun::Describe(lap, 1);
    EXPECT_EQ(CountOf(lap.Hit, "FinishLine"), 1) << "the finish line is crossed once: " << LevelRun::Describe(lap, 1);
    EXPECT_EQ(played.counts.count("FinishLine"), 1u) << "one finish line per level";
    EXPECT_GT(played.trackMoney, 0) << LevelRun::Describe(lap, 1);
    EXPECT_GE(static_cast<float>(played.trackMoney), level.MinShare * static_cast<float>(played.targetMoney))
        << "the path collects too little of the level's money: " << LevelRun::Describe(lap, 1);
    // The path shoots every target and block in its way before it gets there: a block or target
    // that is shot down lets the runner through untouched.
    EXPECT_TRUE(played.knockBacks.empty()) << "the path runs into a target it could not shoot down in time";
    EXPECT_EQ(CountOf(lap.Hit, "Obstacle"), 0)
        << "the path runs into a block it could not shoot down in time: " << LevelRun::Describe(lap, 1);
    // The path fills clips: the runner leaves the reload zone with more than its one gun.
    EXPECT_EQ(played.counts.count("ClipPlaceholder"), 0u) << "every clip spot holds a real clip";
    EXPECT_GE(played.gunsAfterZone.size(), level.MinGuns) << "the path gathers too few cartridges";
    EXPECT_LE(played.gunsAfterZone.size(), k_MaxGunsAfterZone);
    EXPECT_TRUE(played.rebuiltZoneHasCopy) << "the next run's reload zone has no gun to load";
    if (level.TakesEveryGate) {
        // A gate that is taken is gone; one still standing behind the runner was missed.
        EXPECT_EQ(CountOf(lap.Passed, "Gate"), 0) << "the path misses a gate: " << LevelRun::Describe(lap, 1);
        EXPECT_GT(played.counts.count("Gate"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevels, ::testing::ValuesIn(support::ShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& param) { return param.param.Name; });

}  // namespace
