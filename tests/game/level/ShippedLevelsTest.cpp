// Every shipped level, played headless by a script through the level-run harness: the level
// builds with no error line, the runner gets down the track and over the finish line on the
// table's path, picks up money, shoots down whatever stands in its way before running into it,
// and fills clips on the way, so that it leaves the reload zone with two to five guns.
// Each case prints the level's length, its object counts, the money the path collected and
// the guns the runner carried past the reload zone.
#include "game/level/LevelRun.h"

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

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using Tallowgate::LevelRun;

constexpr float k_Dt = 1.0f / 60.0f;
// The runner's forward speed on plain track: the table's paths are given along z.
constexpr float k_RunnerSpeed = 5.0f;
// A run may take this long (knock-backs, belts and the wait at the reload zone included)
// before it counts as stuck.
constexpr int k_MaxFrames = 60 * 90;
// The runner counts as past the reload zone this far beyond it (it is put 4 beyond).
constexpr float k_PastTheZone = 4.5f;
// A sensible path leaves the zone with at least two guns; the zone hands over at most five.
constexpr std::size_t k_MinGunsAfterZone = 2;
constexpr std::size_t k_MaxGunsAfterZone = 5;

// Where the finger holds the runner, by how far down the track it is.
struct PathPoint {
    float Z = 0.0f;
    float X = 0.0f;
};

struct ShippedLevel {
    const char* Name;
    bool Special;
    int Number;
    std::vector<PathPoint> Path;
    // The path collects at least this share of the targets' money before the level's end (0:
    // some money).
    float MinShare;
    bool TakesEveryGate;  // the path goes through every single gate of the level
    // Guns the runner carries past the reload zone at the least. The shooting gallery keeps the
    // first gun busy with targets, so its clips fill only one magazine of nine for the bare pistol.
    std::size_t MinGuns = k_MinGunsAfterZone;
};

void PrintTo(const ShippedLevel& level, std::ostream* os)
{
    *os << level.Name;
}

std::vector<LevelRun::SteerPoint> ScriptOf(const std::vector<PathPoint>& path)
{
    std::vector<LevelRun::SteerPoint> script;
    for (const PathPoint& point : path) {
        script.push_back({point.Z / k_RunnerSpeed, point.X});
    }
    return script;
}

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
        LevelRun* run = LevelRun::Attach(session.World(), level.Number, ScriptOf(level.Path));
        EXPECT_NE(run, nullptr);
        if (!run) {
            return played;
        }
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
        session.Frame(k_Dt);
        const Tallowgate::ReloadZone* zone = Tallowgate::ReloadZone::Instance();
        played.rebuiltZoneHasCopy = zone && zone->CurrentGun() && !zone->PlayerArrived();
        EXPECT_EQ(loader->CurrentLevelName(), level.Name);
        if (const auto& definition = loader->CurrentLevel()) {
            played.length = definition->LevelLength;
            played.width = definition->LevelWidth;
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
              << lap.Collected << " with the bonus zone\n  " << LevelRun::Describe(lap, 1) << "\n";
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

    EXPECT_GE(played.laps.size(), 2u) << "the run did not get off the far end within " << k_MaxFrames << " frames";
    EXPECT_TRUE(lap.ReachedEnd) << LevelRun::Describe(lap, 1);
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

// Paths are the finger's x by distance down the track; the runner follows with some lag, so
// each move starts a few units before the object it is for.
// clang-format off
const ShippedLevel k_Levels[] = {
    // name, special, number, path {z, x}..., money share, takes every gate[, guns past the zone]
    {"Level01", false, 1, {{0, 0}, {67, 0}, {68, -1.2f}, {76, -1.2f}, {78, 0}}, 0.9f, true},
    {"Level02", false, 2, {{0, 0}, {25, 0}, {27, 1.2f}, {42, 1.2f}, {45, -1.2f}, {70, -1.2f}, {73, 0}}, 0.9f, true},
    {"Level03", false, 3, {{0, 0}, {14, 0}, {16, -1.2f}, {25, -1.2f}, {27, 1.2f}, {33, 1.2f}, {35, 0}, {63, 0},
                           {65, -1.2f}, {71, -1.2f}, {73, 1.2f}, {84, 1.2f}, {86, 0}}, 0.9f, true},
    {"Level04", false, 4, {{0, 0}, {26, 0}, {30, -1.2f}, {38, -1.2f}, {42, 0}, {76, 0}, {78, 1.2f}, {86, 1.2f},
                           {90, 0}}, 0.0f, false},
    {"Level05", false, 5, {{0, 0}, {30, 0}, {32, -1.2f}, {40, -1.2f}, {44, 0}, {92, 0}, {94, -1.2f}, {104, -1.2f},
                           {106, 0}}, 0.0f, false},
    {"Level06", false, 6, {{0, 0}, {58, 0}, {60, 1.2f}, {68, 1.2f}, {72, 0}}, 0.0f, false},
    {"Level07", false, 7, {{0, 0}, {86, 0}, {88, -1.2f}, {98, -1.2f}, {102, 0}}, 0.0f, false},
    {"Level08", false, 8, {{0, 0}, {114, 0}, {116, 1.2f}, {126, 1.2f}, {130, 0}}, 0.0f, false},
    {"Level09", false, 9, {{0, 0}, {30, 0}, {32, -1.2f}, {40, -1.2f}, {56, -1.3f}, {66, -1.3f}, {70, 0},
                           {118, 0}, {120, 1.2f}, {128, 1.2f}, {132, 0}}, 0.0f, false},
    {"Level10", false, 10, {{0, 0}, {30, 0}, {32, -1.2f}, {40, -1.2f}, {44, 0}}, 0.0f, false},
    {"Challenge01", true, 1, {{0, 0}, {10, 0}, {12, -1.5f}, {46, -1.5f}, {48, 0}, {93, 0}, {95, 1.5f}}, 0.7f, true, 1},
    {"Challenge02", true, 2, {{0, 0}, {104, 0}, {106, 1.2f}, {116, 1.2f}}, 0.0f, false},
    {"Challenge03", true, 3, {{0, 0}, {8, 0}, {10, -1.2f}, {16, -1.2f}, {20, 0}, {44, 0}, {46, 1.2f}, {54, 1.2f},
                            {58, 0}, {106, 0}, {108, -1.2f}, {116, -1.2f}, {120, 0}}, 0.0f, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevels, ::testing::ValuesIn(k_Levels),
                         [](const ::testing::TestParamInfo<ShippedLevel>& param) { return param.param.Name; });

}  // namespace
