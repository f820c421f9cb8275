// The fingerprints that tell two play-throughs apart: equal where the game is the same,
// different wherever anything that matters differs.
#include "game/core/StateHash.h"

#include "engine/platform/DataFolder.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSession.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveStore.h"
#include "support/ContentFolder.h"
#include "support/GameTestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using Tallowgate::StateHash;

namespace {

namespace fs = std::filesystem;

TEST(StateHash, AFolderReadsTheSameWhateverOrderItsFilesWereMadeIn)
{
    support::ContentFolder a;
    a.Write("GameData/Guns.csv", "Id,Name\n1,Pistol\n").Write("levels/Level01.json", "{}").Write("z.txt", "z");
    support::ContentFolder b;
    // The same three files in reverse order. The order in which a file system lists entries is not
    // guaranteed, so it must not reach the fingerprint. Both folders exist at once under different
    // roots, so equality also shows that the root's own path does not count.
    b.Write("z.txt", "z").Write("levels/Level01.json", "{}").Write("GameData/Guns.csv", "Id,Name\n1,Pistol\n");
    b.MakeFolder("empty");  // a folder holds nothing of the content
    EXPECT_EQ(StateHash::OfFolder(a.Root()), StateHash::OfFolder(b.Root()));
    EXPECT_EQ(StateHash::OfFolder(a.Root()).size(), 16u);
}

TEST(StateHash, AnyChangeToAContentFileChangesTheFolder)
{
    // Builds a new folder for every call, so no file of one case is left over for the next.
    const auto hashOf = [](const std::function<void(support::ContentFolder&)>& make) {
        support::ContentFolder folder;
        make(folder);
        return StateHash::OfFolder(folder.Root());
    };
    const std::string original = hashOf([](auto& f) { f.Write("a.json", "{\"x\": 1}").Write("b.json", "[]"); });
    // Two cases are easy to miss. Moving "[" from b.json to the end of a.json leaves the joined
    // bytes the same, so the boundary between files has to count. The added file "n" is empty, so
    // its name has to count without any content.
    const struct {
        const char* change;
        std::function<void(support::ContentFolder&)> make;
    } k_Cases[] = {
        {"one byte", [](auto& f) { f.Write("a.json", "{\"x\": 2}").Write("b.json", "[]"); }},
        {"a trailing space", [](auto& f) { f.Write("a.json", "{\"x\": 1} ").Write("b.json", "[]"); }},
        {"a file renamed", [](auto& f) { f.Write("a.json", "{\"x\": 1}").Write("c.json", "[]"); }},
        {"a file moved", [](auto& f) { f.Write("a.json", "{\"x\": 1}").Write("sub/b.json", "[]"); }},
        {"bytes moved between files", [](auto& f) { f.Write("a.json", "{\"x\": 1}[").Write("b.json", "]"); }},
        {"a file added", [](auto& f) { f.Write("a.json", "{\"x\": 1}").Write("b.json", "[]").Write("n", ""); }},
        {"a file removed", [](auto& f) { f.Write("a.json", "{\"x\": 1}"); }},
    };
    for (const auto& c : k_Cases) {
        EXPECT_NE(hashOf(c.make), original) << c.change;
    }
}

class StateHashSavesTest : public ::testing::Test {
protected:
    static fs::path Assets() { return Tallowgate::GameSession::DefaultAssetsFolder(); }
    // Read from the same assets folder that Hash passes to OfSaves, so records are written and
    // read back with the same settings.
    static Tallowgate::SaveSettings Settings()
    {
        return Tallowgate::SaveSettings::LoadFromFile(Assets() / Tallowgate::SaveManager::k_SettingsFile);
    }
    [[nodiscard]] std::string Hash(const support::ContentFolder& data) const
    {
        return StateHash::OfSaves(data.Root(), Assets());
    }
    static void Save(const support::ContentFolder& data, int money, int level)
    {
        // The fields not set here keep their defaults, so two saves differ only in money and
        // level.
        Tallowgate::PlayerSaveData player;
        player.Money = money;
        player.GameLevel = level;
        Tallowgate::SaveStore(data.Root(), Settings()).Store(&player);
    }
};

TEST_F(StateHashSavesTest, TheSameRecordsReadTheSameAndEveryDifferenceShows)
{
    support::ContentFolder none;
    support::ContentFolder a;
    support::ContentFolder b;
    support::ContentFolder richer;
    support::ContentFolder later;
    Save(a, 500, 3);
    Save(b, 500, 3);
    Save(richer, 501, 3);
    Save(later, 500, 4);
    EXPECT_EQ(Hash(a), Hash(b));
    EXPECT_NE(Hash(a), Hash(none)) << "a record against no record";
    EXPECT_NE(Hash(a), Hash(richer));
    EXPECT_NE(Hash(a), Hash(later));
    // 501 with 3 and 500 with 4 both add up to 504, so a fingerprint that merely summed the fields
    // would take these for equal.
    EXPECT_NE(Hash(richer), Hash(later));
}

TEST_F(StateHashSavesTest, AFileThatDoesNotDecodeCountsByItsBytesApartFromAMissingOne)
{
    support::ContentFolder none;
    support::ContentFolder damaged;
    damaged.Write("PlayerSaveData.json", "not a save");
    support::ContentFolder otherDamage;
    otherDamage.Write("PlayerSaveData.json", "not a save either");
    support::ContentFolder empty;
    // A file of no bytes is still a file: it must not read like a folder where nothing was ever
    // saved.
    empty.Write("PlayerSaveData.json", "");
    EXPECT_NE(Hash(damaged), Hash(none));
    EXPECT_NE(Hash(empty), Hash(none));
    EXPECT_NE(Hash(damaged), Hash(otherDamage));
    // Hashing the same folder twice shows that reading a damaged file neither changes nor removes
    // it.
    EXPECT_EQ(Hash(damaged), Hash(damaged));
}

TEST(StateHashWorld, LiveObjectsCountByWhereTheyStandToAThousandthOfAUnit)
{
    support::GameTestWorld game;
    engine::World& world = game.World();
    engine::SceneObject& runner = world.CreateObject("Runner");
    engine::SceneObject& gun = world.CreateObject("Gun", &runner);
    engine::SceneObject& panel = world.CreateObject("Panel");
    // The RectTransform marks this object as part of the interface, whose position is left out of
    // the fingerprint further down.
    panel.AddComponent<engine::ui::RectTransform>();
    runner.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    const std::string start = StateHash::OfWorld(world);
    EXPECT_EQ(StateHash::OfWorld(world), start) << "looking changes nothing";

    // In thousandths this is 10000.3, which counts as 10000 like the start. The later 10.002 is
    // 10002 and must show.
    runner.GetTransform().SetPosition({0.0f, 0.0f, 10.0003f});
    EXPECT_EQ(StateHash::OfWorld(world), start) << "finer than a thousandth";
    // -0 compares equal to 0 but has a different sign bit, so hashing the raw float would tell
    // them apart.
    runner.GetTransform().SetPosition({-0.0f, 0.0f, 10.0f});
    EXPECT_EQ(StateHash::OfWorld(world), start) << "-0 is 0";

    runner.GetTransform().SetPosition({0.0f, 0.0f, 10.002f});
    EXPECT_NE(StateHash::OfWorld(world), start) << "the runner moved on";
    // Each change is undone before the next one, so that a difference can come only from the step
    // being tested.
    runner.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});

    gun.GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    EXPECT_NE(StateHash::OfWorld(world), start) << "a child moved";
    gun.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Moving everything back must give the first value again: the fingerprint depends on the
    // state, not on how it was reached. It is an ASSERT because the comparisons below would prove
    // nothing otherwise.
    ASSERT_EQ(StateHash::OfWorld(world), start);

    gun.SetActive(false);
    EXPECT_NE(StateHash::OfWorld(world), start) << "a gun put away";
    gun.SetActive(true);

    panel.GetTransform().SetPosition({300.0f, 200.0f, 0.0f});
    EXPECT_EQ(StateHash::OfWorld(world), start) << "the interface's layout follows the window";

    // Comes last because it is not undone.
    world.CreateObject("Bullet");
    EXPECT_NE(StateHash::OfWorld(world), start) << "a new object";
}

TEST(StateHashWorld, TheWorldsSavesCountWithTheWorldsKey)
{
    support::GameTestWorld game;
    engine::World& world = game.World();
    support::ContentFolder data;
    // Set before the first hash, and to an empty folder, so the only record that can appear is the
    // one stored below.
    world.Services().Get<engine::DataFolder>().SetPath(data.Root());
    const std::string fresh = StateHash::OfWorld(world);

    Tallowgate::PlayerSaveData player;
    player.Money = 1234;
    const Tallowgate::SaveSettings settings = Tallowgate::SaveSettings::LoadFromFile(
        Tallowgate::GameSession::DefaultAssetsFolder() / Tallowgate::SaveManager::k_SettingsFile);
    // Written straight to the folder without going through the world. Nothing in the scene changes
    // between the two hashes, so the difference has to come from the saved file.
    Tallowgate::SaveStore(data.Root(), settings).Store(&player);
    const std::string saved = StateHash::OfWorld(world);
    EXPECT_NE(saved, fresh);
    EXPECT_EQ(StateHash::OfSaves(data.Root(), Tallowgate::GameSession::DefaultAssetsFolder()).size(), 16u);
}

}  // namespace
