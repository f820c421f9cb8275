// The level loader: the order levels are played in, where a level's parts stand, what bad
// content does to a build, the fallbacks when a level cannot be had, and the progress after
// a run.
#include "game/level/LevelLoader.h"

#include "game/core/GameSession.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelManager.h"
#include "game/level/Spawnable.h"
#include "game/runner/PlayerController.h"

#include "engine/platform/DataFolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/core/Log.h"
#include "game/level/BonusZoneCheck.h"
#include "tests/game/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tallowgate::LevelDefinition;
using Tallowgate::LevelLoader;
using Tallowgate::LevelRef;

// Follows a level through the loader: a level number becomes an index, the index a definition, the
// definition a set of objects in the world, and a finished run the next level number. The ordering
// and part-placing functions are static and are called directly, with the caller holding the
// references they fill. Choosing a level and advancing the progress go through the loader object
// and the save data, both supplied by LoaderWorld. Several tests change the save data between
// calls, since the loader reads it when it is asked.
constexpr float k_Dt = 1.0f / 60.0f;

// ---- Level order ---------------------------------------------------------------------------

std::vector<int> PlayOrder(int (*next)(int, std::size_t), std::size_t count, int runs)
{
    // Play starts at level 1 and each result is fed back in as the level just played, so a wrong
    // step shows in all that follow it.
    std::vector<int> order{1};
    while (static_cast<int>(order.size()) < runs) {
        order.push_back(next(order.back(), count));
    }
    return order;
}

TEST(LevelLoaderOrder, RegularLevelsLoopBackToTheFourthAndSpecialsToTheFirst)
{
    struct Case {
        const char* what;
        int (*next)(int, std::size_t);
        std::size_t count;
        int runs;
        std::vector<int> order;
    };
    // After level 10 the regular list goes on from level 4. A list of three has no level 4 and
    // starts again from 1, and with an empty list the number stays at 1.
    const Case cases[] = {
        {"ten regular levels", &LevelLoader::NextRegularLevel, 10, 19,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4, 5, 6, 7, 8, 9, 10, 4, 5}},
        {"three special levels", &LevelLoader::NextSpecialLevel, 3, 5, {1, 2, 3, 1, 2}},
        {"a regular list shorter than the loop start", &LevelLoader::NextRegularLevel, 3, 5, {1, 2, 3, 1, 2}},
        {"no levels at all", &LevelLoader::NextRegularLevel, 0, 3, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayOrder(c.next, c.count, c.runs), c.order) << c.what;
    }
}

TEST(LevelLoaderOrder, LevelNumbersPickTheirIndexWrappingRoundAndNeverBelowTheFirst)
{
    struct Case {
        int number;
        std::size_t count;
        std::size_t index;
    };
    // The index is (number - 1) modulo the count, with numbers below 1 read as 1: 13 of 10 gives
    // 12 % 10 = 2, and the largest int gives 2147483646 % 10 = 6. An empty list also yields 0,
    // which is no valid index into it, so a caller has to check for emptiness itself.
    const Case cases[] = {
        {1, 10, 0}, {10, 10, 9}, {13, 10, 2}, {0, 10, 0}, {-7, 10, 0},
        {std::numeric_limits<int>::max(), 10, 6}, {5, 0, 0},  // an empty list never divides by zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelLoader::IndexOf(c.number, c.count), c.index) << "level " << c.number << " of " << c.count;
    }
    EXPECT_EQ(LevelLoader::NextRegularLevel(0, 10), 2) << "a level below 1 was level 1";
    EXPECT_EQ(LevelLoader::NextRegularLevel(13, 10), 4) << "past the end of a shortened list";
    // IndexOf would wrap this number to index 0, the first level, whose successor is 2. The
    // expected 1 shows that a number past the end restarts the list instead, and that adding one
    // to the largest int must not overflow.
    EXPECT_EQ(LevelLoader::NextSpecialLevel(std::numeric_limits<int>::max(), 3), 1);
}

// ---- A world with the fixture content -------------------------------------------------------

class LoaderWorld {
public:
    // The world reads from a temporary copy of the assets and saves into a folder inside it, so a
    // test can change progress without touching the real assets or saves.
    LoaderWorld() : m_Content(Tallowgate::GameSession::DefaultAssetsFolder())
    {
        // The component types have to be known by name before templates that use them are built.
        level_test::RegisterFixtureTypes();
        m_World.SetContent(std::make_shared<engine::Content>(m_Content.Root()));
        m_World.Services().Get<engine::DataFolder>().SetPath(m_Content.Saves());
    }

    [[nodiscard]] engine::World& World() { return m_World; }
    [[nodiscard]] const engine::Content& Content() { return m_World.GetContent(); }
    [[nodiscard]] engine::TemplateRef Template(const char* name) { return {Content().FindTemplate(name)}; }

    // Creates the save manager on first use, and again after it has been destroyed. The reference
    // belongs to the current manager and must not be used once that one is gone.
    Tallowgate::PlayerSaveData& Progress()
    {
        if (!Tallowgate::SaveManager::Instance()) {
            engine::Instantiate(m_World, "SaveManager");
        }
        return Tallowgate::SaveManager::Instance()->GetPlayerSaveData();
    }
    // The fixture loader (its only level is FixtureRun), with its lists replaced when given.
    LevelLoader& Loader()
    {
        if (!LevelLoader::Existing()) {
            engine::Instantiate(m_World, "LevelLoader");
        }
        return LevelLoader::Instance();
    }
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            m_World.Tick(k_Dt);
        }
    }

private:
    // Declared before the world so that it is destroyed after it: the folder outlasts everything
    // that reads from it or saves to it.
    level_test::FixtureContent m_Content;
    engine::World m_World;
};

// Reads a level straight from the content, without the loader. Tests that compare definitions by
// pointer must keep the result and put that same one in the loader's lists.
std::shared_ptr<const LevelDefinition> Named(const engine::Content& content, const char* name)
{
    const engine::ContentFile& file = content.GetLevel(name);
    return LevelDefinition::FromJson(file.root, &content, file.file);
}

// Finds the largest world z among the mesh's points. Each point goes through the object's
// transform, so position, rotation and scale all count.
float FarZ(const engine::SceneObject& object)
{
    // lowest is the most negative float, while min would be the smallest positive one and would
    // hide a mesh lying wholly at negative z.
    float far = std::numeric_limits<float>::lowest();
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(renderer && renderer->GetMesh()) << object.Name();
    // EXPECT records a failure but carries on, so the pointers are checked again before use.
    // Without a mesh the starting value is returned.
    if (renderer && renderer->GetMesh()) {
        for (const glm::vec3& local : renderer->GetMesh()->Positions) {
            far = std::max(far, object.GetTransform().TransformPoint(local).z);
        }
    }
    return far;
}

// ---- Where the parts stand ------------------------------------------------------------------

TEST(LevelLoaderBuild, ADefaultDefinitionPlacesItsMarkersTrackAndConveyorWhereTheLevelSays)
{
    LoaderWorld env;
    auto level = std::make_shared<LevelDefinition>();
    level->ReloadZoneTemplate = env.Template("FixtureMarker");  // the template stands at x -3.6
    level->BonusZoneTemplate = env.Template("FixtureBonusZone");  // at x 0.5, y 0.25; buffer 6, rows 5 apart
    level->EndTemplate = env.Template("FixtureMarker");
    level->LevelPrizeTemplate = env.Template("FixtureMarker");
    EXPECT_FLOAT_EQ(LevelLoader::BonusLength(env.Content(), *level), 106.0f);  // 6 + 5 x 20

    engine::Ref<engine::SceneObject> markers;
    engine::Ref<engine::SceneObject> terrain;
    engine::Ref<engine::SceneObject> conveyor;
    LevelLoader::PlaceLevelMarkers(env.World(), *level, markers);
    LevelLoader::CreateTerrain(env.World(), *level, terrain);
    LevelLoader::CreateConveyor(env.World(), *level, conveyor);

    ASSERT_NE(markers.Get(), nullptr);
    EXPECT_EQ(markers->Name(), "Level Markers");
    const auto& placed = markers->Children();
    ASSERT_EQ(placed.size(), 4u);
    struct Expected {
        const char* what;
        glm::vec3 position;
    };
    // Only z is worked out from the level; x and y are those of each template. The end and the
    // bonus zone stand at the level length of 100, and the prize at 100 + 5 of end buffer + 106 of
    // bonus length = 211.
    const Expected expected[] = {
        {"reload zone", {-3.6f, 0.0f, 83.0f}},
        {"bonus zone", {0.5f, 0.25f, 100.0f}},
        {"end", {-3.6f, 0.0f, 100.0f}},
        {"prize", {-3.6f, 0.0f, 211.0f}},
    };
    // The children are matched by index, so the order in which the markers are placed is checked
    // as well.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const glm::vec3 at = placed[i]->GetTransform().Position();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(at[axis], expected[i].position[axis], 1e-4f) << expected[i].what << " axis " << axis;
        }
    }
    auto* zone = placed[1]->GetComponent<level_test::FixtureBonusZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->Width, 5.0f);
    // The fixture zone starts with 16 rows, so 20 can only come from the definition's BonusRows.
    EXPECT_EQ(zone->Rows(), 20);

    ASSERT_NE(terrain.Get(), nullptr);
    EXPECT_FLOAT_EQ(terrain->GetTransform().Position().z, -5.0f);
    // The track starts one start buffer before zero, at -5, and has to reach as far as the prize.
    EXPECT_NEAR(FarZ(*terrain), 211.0f, 1e-3f);
    ASSERT_NE(conveyor.Get(), nullptr);
    EXPECT_NEAR(conveyor->GetTransform().Position().x, -3.6f, 1e-5f);
    EXPECT_FLOAT_EQ(conveyor->GetTransform().Position().z, -1.0f);
}

TEST(LevelLoaderBuild, WithoutABonusZoneTheTrackAndPrizeGetNoBonusLengthAndAbsentMarkersAreLeftOut)
{
    LoaderWorld env;
    LevelDefinition level;
    level.LevelPrizeTemplate = env.Template("FixtureMarker");
    engine::Ref<engine::SceneObject> markers;
    engine::Ref<engine::SceneObject> terrain;
    LevelLoader::PlaceLevelMarkers(env.World(), level, markers);
    LevelLoader::CreateTerrain(env.World(), level, terrain);
    // Only the prize has a template, so it is the sole child. With no bonus length it stands at
    // 100 + 5 = 105.
    ASSERT_EQ(markers->Children().size(), 1u);
    EXPECT_FLOAT_EQ(markers->Children().front()->GetTransform().Position().z, 105.0f);
    EXPECT_NEAR(FarZ(*terrain), 105.0f, 1e-3f);

    // A marker without a zone component has no length either.
    level.BonusZoneTemplate = env.Template("FixtureMarker");
    EXPECT_FLOAT_EQ(LevelLoader::BonusLength(env.Content(), level), 0.0f);
    // The shipped marker is a zone: 6 to the first row and 5 a row.
    level.BonusZoneTemplate = env.Template("BonusZoneMarker");
    level.BonusRows = 20;
    EXPECT_FLOAT_EQ(LevelLoader::BonusLength(env.Content(), level), 106.0f);
}

TEST(LevelLoaderBuild, AStoredValueThatDoesNotReadStopsOnlyItsObject)
{
    LoaderWorld env;
    // In place before the load, so that what the load logs can be counted below.
    engine::LogCapture log;
    engine::Ref<engine::SceneObject> slot;
    LevelLoader::LoadLevel(env.World(), Named(env.Content(), "FixtureBadValue"), "FixtureBadValue", slot);

    ASSERT_NE(slot.Get(), nullptr);
    auto* level = slot->GetComponent<Tallowgate::LevelManager>();
    ASSERT_NE(level, nullptr);
    // The level's records and the built objects are numbered differently: record 0 is the bad one,
    // record 1 has no template, and record 2 therefore ends up as built[1].
    const std::vector<Tallowgate::Spawnable*> built = level->ActiveSpawnables();
    ASSERT_EQ(built.size(), 2u) << "the bad object is built, the record without a template is skipped";
    EXPECT_FALSE(built[0]->XMove()) << "the template's value stands";
    // Stored values are taken all or nothing: one that does not read discards the object's whole
    // list, and the speed stays the template's 5.
    EXPECT_FLOAT_EQ(built[0]->XMoveSpeed(), 5.0f) << "no value of the bad list is taken";
    EXPECT_TRUE(built[1]->XMove()) << "the next object reads its own data";
    EXPECT_EQ(built[1]->GetObject().Parent(), slot.Get());
    EXPECT_EQ(built[1]->GetTransform().Position(), glm::vec3(1.5f, 0.0f, 20.0f));

    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The message must name the level, the record, the template, the key and the refused text. "1"
    // does not read as a flag, although "True" does.
    for (const char* part : {"FixtureBadValue", "object 0", "FixturePost", "XMove", "\"1\""}) {
        EXPECT_NE(errors.front().find(part), std::string::npos) << part << " in: " << errors.front();
    }
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings().front().find("object 1"), std::string::npos) << log.Warnings().front();
}

TEST(LevelLoaderBuild, LoadingBuildsTheFourRootsOnceAndUnloadingTakesThemAway)
{
    LoaderWorld env;
    engine::LogCapture log;
    // Called for its effect: it creates the save manager, so the progress is there when the loader
    // chooses a level.
    env.Progress();
    LevelLoader& loader = env.Loader();
    auto& runner = *engine::Instantiate(env.World(), "Runner").GetComponent<Tallowgate::PlayerController>();
    loader.LoadLevel();
    loader.LoadLevel();  // a second build replaces the first
    // Objects are destroyed on request, so a tick is run to let the first build go before the
    // roots are counted.
    env.Tick();

    // The streamed text is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(loader.CurrentLevelName(), "FixtureRun");
    EXPECT_FLOAT_EQ(runner.MaxXPosition(), 1.75f);
    for (const char* root : {"LevelManager", "Terrain", "LevelConveyor", "Level Markers"}) {
        int count = 0;
        for (const auto& object : env.World().ActiveScene().Roots()) {
            count += object->Name() == root ? 1 : 0;
        }
        EXPECT_EQ(count, 1) << root;
    }
    ASSERT_NE(Tallowgate::LevelManager::Of(env.World()), nullptr);
    // Three and not six: the objects of the first build are not counted along with those of the
    // second.
    EXPECT_EQ(Tallowgate::LevelManager::Of(env.World())->ActiveSpawnables().size(), 3u);

    loader.UnloadCurrentLevel();
    env.Tick();
    EXPECT_EQ(loader.CurrentLevel(), nullptr);
    for (const char* root : {"LevelManager", "Terrain", "LevelConveyor", "Level Markers"}) {
        EXPECT_EQ(env.World().FindRoot(root), nullptr) << root;
    }
}

// ---- Choosing, with the fallbacks -----------------------------------------------------------

TEST(LevelLoaderChoice, EmptyListsNullEntriesAndLowNumbersFallBackToRegularLevelOne)
{
    LoaderWorld env;
    Tallowgate::PlayerSaveData& progress = env.Progress();
    LevelLoader& loader = env.Loader();
    // Each definition is read once and shared between the lists and the expected results, because
    // GetLevel is compared by pointer.
    const auto run = Named(env.Content(), "FixtureRun");
    const auto bad = Named(env.Content(), "FixtureBadValue");
    struct Case {
        const char* what;
        std::vector<LevelRef> regular;
        std::vector<LevelRef> special;
        bool isSpecial;
        int regularLevel;
        int specialLevel;
        std::shared_ptr<const LevelDefinition> chosen;
        int errorLines;
        const char* errorHas;
    };
    const LevelRef first{"FixtureRun", run};
    const LevelRef second{"FixtureBadValue", bad};
    const LevelRef empty{};
    // The special list is used when the flag is set and the list is not empty; otherwise the
    // regular list and its own number count. Special level 4 of 2 gives (4 - 1) % 2 = 1, the
    // second entry. A null entry in either list leads to regular level 1 with one error, and if
    // that is missing too the result is null, still with a single error.
    const Case cases[] = {
        {"regular level 2", {first, second}, {}, false, 2, 1, bad, 0, ""},
        {"a regular level of 0 reads as 1", {first, second}, {}, false, 0, 1, run, 0, ""},
        {"special level 4 of 2 wraps", {first}, {first, second}, true, 1, 4, bad, 0, ""},
        {"an empty special list plays the regular list", {first, second}, {}, true, 2, 3, bad, 0, ""},
        {"a null entry falls back", {first, empty}, {}, false, 2, 1, run, 1, "Invalid Level!"},
        {"a null special entry falls back", {first}, {empty}, true, 1, 1, run, 1, "Invalid Level!"},
        {"no regular level 1 either", {empty}, {}, false, 1, 1, nullptr, 1, "cannot be played"},
        {"no levels at all", {}, {}, false, 3, 1, nullptr, 1, "no regular levels"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count covers that case's errors alone.
        engine::LogCapture log;
        // The loader and the progress are shared by all the cases, so both lists and all three
        // values are set anew each time.
        loader.SetAllLevels(c.regular);
        loader.SetSpecialLevels(c.special);
        progress.IsSpecialLevel = c.isSpecial;
        progress.RegularGameLevel = c.regularLevel;
        progress.SpecialGameLevel = c.specialLevel;
        EXPECT_EQ(loader.GetLevel(), c.chosen) << c.what;
        const std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(static_cast<int>(errors.size()), c.errorLines) << c.what;
        if (c.errorLines > 0) {
            EXPECT_NE(errors.front().find(c.errorHas), std::string::npos) << c.what << ": " << errors.front();
        }
    }
}

TEST(LevelLoaderChoice, APinnedLevelIsPlayedWhateverTheProgressSays)
{
    LoaderWorld env;
    Tallowgate::PlayerSaveData& progress = env.Progress();
    LevelLoader& loader = env.Loader();
    const LevelRef first{"FixtureRun", Named(env.Content(), "FixtureRun")};
    const LevelRef second{"FixtureBadValue", Named(env.Content(), "FixtureBadValue")};
    loader.SetAllLevels({first, second});
    loader.SetSpecialLevels({first});
    // With this flag and a special list the first level would be chosen, as the last check shows
    // once the pin is gone. The pin therefore overrides the choice of list as well as the number.
    progress.IsSpecialLevel = true;
    loader.PinRegularLevel(2);
    std::string name;
    EXPECT_EQ(loader.GetLevel(&name), second.Definition);
    EXPECT_EQ(name, "FixtureBadValue");
    loader.PinRegularLevel(std::nullopt);
    EXPECT_EQ(loader.GetLevel(&name), first.Definition);
}

// ---- After the run --------------------------------------------------------------------------

TEST(LevelLoaderProgress, ACompletedRunAdvancesThePlayedListAndCountsTheRun)
{
    LoaderWorld env;
    Tallowgate::PlayerSaveData& progress = env.Progress();
    LevelLoader& loader = env.Loader();
    const LevelRef level{"FixtureRun", Named(env.Content(), "FixtureRun")};
    // Every entry is the same level, since only the lengths of the lists matter for what comes
    // next.
    loader.SetAllLevels(std::vector<LevelRef>(10, level));
    loader.SetSpecialLevels(std::vector<LevelRef>(3, level));
    struct Case {
        const char* what;
        bool isSpecial;
        int regular;
        int special;
        int regularAfter;
        int specialAfter;
    };
    // Only the list that was played moves on. Regular 10 of 10 goes to 4, special 3 of 3 goes to
    // 1, and the other number stays as it was.
    const Case cases[] = {
        {"regular 3", false, 3, 2, 4, 2},
        {"regular 10 goes on from 4", false, 10, 1, 4, 1},
        {"special 2", true, 5, 2, 5, 3},
        {"special 3 wraps to 1", true, 5, 3, 5, 1},
    };
    for (const Case& c : cases) {
        progress.IsSpecialLevel = c.isSpecial;
        progress.RegularGameLevel = c.regular;
        progress.SpecialGameLevel = c.special;
        // Read anew for every case, because the run counter keeps growing from one case to the
        // next.
        const int runs = progress.GameLevel;
        loader.LevelComplete();
        EXPECT_EQ(progress.RegularGameLevel, c.regularAfter) << c.what;
        EXPECT_EQ(progress.SpecialGameLevel, c.specialAfter) << c.what;
        EXPECT_EQ(progress.GameLevel, runs + 1) << c.what;
    }
    // The progress is on disk: a fresh store reads it back.
    const int saved = progress.GameLevel;
    // With the old manager gone, Progress has to create another, whose values can only come from
    // the saved file. The progress reference above is no longer valid after this, which is why the
    // count was copied first.
    env.World().Destroy(Tallowgate::SaveManager::Instance()->GetObject());
    env.Tick();
    EXPECT_EQ(env.Progress().GameLevel, saved);
}

TEST(LevelLoaderProgress, CrossingTheFinishRetunesTheLastFourBonusRowsOnRegularLevelsOnly)
{
    LoaderWorld env;
    Tallowgate::PlayerSaveData& progress = env.Progress();
    LevelLoader& loader = env.Loader();
    // A copy of the definition, so that its bonus zone can be set without changing the one that
    // was read.
    auto bonus = std::make_shared<LevelDefinition>(*Named(env.Content(), "FixtureRun"));
    bonus->BonusZoneTemplate = env.Template("FixtureBonusZone");
    loader.SetAllLevels({LevelRef{"Bonus", bonus}});
    loader.SetSpecialLevels({});
    auto& runner = *engine::Instantiate(env.World(), "Runner").GetComponent<Tallowgate::PlayerController>();
    loader.LoadLevel();
    // The loader hands out the zone by its interface. The cast reaches the fixture's record of
    // calls and gives null if another kind of zone was built.
    auto* zone = dynamic_cast<level_test::FixtureBonusZone*>(loader.CurrentBonusZone());
    ASSERT_NE(zone, nullptr);

    const float m = runner.GetPosibleMaxDamage();
    // The finish line reaches the loader through the check the loader handed the world.
    ASSERT_TRUE(env.World().Services().Get<Tallowgate::BonusZoneCheck>().Run());
    // The last row comes first: with a maximum damage of 10, rows 20 to 17 would get 15, 12, 10
    // and 8. The pairs are compared exactly, so the order of the calls and the float factors both
    // have to match.
    const std::vector<std::pair<int, float>> expected{{20, 1.5f * m}, {19, 1.2f * m}, {18, m}, {17, 0.8f * m}};
    EXPECT_EQ(zone->Updates, expected);

    // Emptied so that anything found below was added by the second check.
    zone->Updates.clear();
    const LevelRef special{"Bonus", bonus};
    loader.SetSpecialLevels({special});
    progress.IsSpecialLevel = true;
    // The level is not loaded again: the same zone is still in place, and the changed progress and
    // special list alone decide that its rows are left as they are.
    loader.CheckBonusZone();
    EXPECT_TRUE(zone->Updates.empty()) << "a special level keeps its bonus rows";
}

}  // namespace
