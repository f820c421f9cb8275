/*
 * Runs the game's data component inside a small test world and checks both what it loads and what
 * it builds from the loaded rows: crates, gun previews, sprites and player guns. The tables are
 * read while the component is being created, so a test puts the content folder on the world first
 * and creates the component after it. Lookups then join a table row with a template or sprite of
 * the same name, and a test for a null result breaks one link of that chain. Destroyed objects
 * stay in the world until the next tick, which is why some tests tick once before looking again.
 */
#include "game/data/DataManager.h"

#include "game/core/GameTypes.h"
#include "game/runner/PlayerGun.h"

#include "support/RunApp.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/core/SpriteLibrary.h"
#include "engine/render/TextLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Tallowgate::DataManager;

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is what a template file uses to ask for this component, so it has to be
        // registered before a template is instantiated. The registry outlives the test, so this
        // runs again under the same name for each test of the fixture.
        engine::ComponentRegistry::Instance().Register<DataManager>("DataManager");
        world.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/csv/content"));
    }

    // The world owns the object, so the reference is good until that object is destroyed. The
    // component pointer is dereferenced unchecked: the named template must carry a DataManager.
    DataManager& Create(const char* templateName = "DataManager")
    {
        return *engine::Instantiate(world, templateName).GetComponent<DataManager>();
    }

    // Declared before the world, so it is built first and destroyed last, and messages logged
    // while the world is torn down still have a capture to go to.
    engine::LogCapture log;
    engine::World world;
};

TEST_F(DataManagerTest, LoadsEveryTableWhenCreatedAndLeavesABadOneEmpty)
{
    DataManager& data = Create();
    EXPECT_EQ(DataManager::Instance(), &data);
    EXPECT_EQ(data.AllGunIds(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(data.FindGunData(2).has_value());
    EXPECT_EQ(data.FindGunData(2)->Name, "Uzi");
    EXPECT_EQ(data.CrateUnlockRequireCount(3), 12);
    EXPECT_EQ(data.CrateUnlockRequireCount(4), 5);
    // The bonus table has a bad cell: it is empty, the error names file, line, column and type.
    EXPECT_FALSE(data.GetBonusObstacleData(1).has_value());
    // The count of exactly one also shows that the lookups above do not log the load error again.
    EXPECT_EQ(log.Count("DataManager: the table stays empty: GameData/BonusObstacleConfig.csv: line 3, column "
                        "Money (3): expected a 32-bit float, found 'oops'"),
              1);
}

TEST_F(DataManagerTest, SaysWhichTablesFailedToLoadAndWhy)
{
    DataManager& data = Create();
    EXPECT_FALSE(data.AllTablesLoaded());
    ASSERT_EQ(data.LoadErrors().size(), 1u);
    EXPECT_EQ(data.LoadErrors()[0].ToString(), "GameData/BonusObstacleConfig.csv: line 3, column Money (3): expected a "
                                               "32-bit float, found 'oops'");
    // One bad table leaves the load state of the others alone, so a caller can ask about a single
    // table even when AllTablesLoaded is false.
    EXPECT_TRUE(data.Tables().IsLoaded(Tallowgate::GameDataTables::Table::Guns));
}

TEST_F(DataManagerTest, ATableThatIsAFolderIsReportedWithItsPathAndPlayGoesOnWithoutIt)
{
    namespace fs = std::filesystem;
    // The damage is done to a temporary copy, because the fixture's own content folder is shared
    // with other tests.
    const fs::path root = support::MakeTempDir("tg-datamanager-");
    fs::copy(TG_TEST_DATA "/csv/content", root, fs::copy_options::recursive);
    // The file has to go first: a directory cannot be created under a name that a regular file
    // still holds.
    fs::remove(root / "GameData" / "Guns.csv");
    fs::create_directory(root / "GameData" / "Guns.csv");
    // Replaces the content set in SetUp. This must come before Create, which reads the tables
    // straight away.
    world.SetContent(std::make_shared<engine::Content>(root));

    DataManager& data = Create();
    const std::string error = "GameData/Guns.csv: cannot read the table file: " + (root / "GameData" / "Guns.csv").string() +
                              " is a folder, not a regular file";
    EXPECT_EQ(log.Count("DataManager: the table stays empty: " + error), 1);
    ASSERT_EQ(data.LoadErrors().size(), 2u);  // the folder, and the fixture's bad bonus cell
    // Errors come in table order, not in order of severity, so the gun table's error precedes the
    // bonus table's.
    EXPECT_EQ(data.LoadErrors()[0].ToString(), error);
    EXPECT_TRUE(data.AllGunIds().empty());
    EXPECT_FALSE(data.FindGunData(1).has_value());
    EXPECT_EQ(data.CrateUnlockRequireCount(3), 12) << "the tables after it still load";
    fs::remove_all(root);
}

TEST_F(DataManagerTest, WithoutAContentFolderEveryTableIsAnError)
{
    // A second world that never gets a content folder. The component is added by hand because
    // there is no content to take a template from.
    engine::World bare;
    DataManager& data = bare.CreateObject("DataManager").AddComponent<DataManager>();
    EXPECT_FALSE(data.AllTablesLoaded());
    // One error for each of the four tables: the first failure does not stop the load from trying
    // the rest.
    ASSERT_EQ(data.LoadErrors().size(), 4u);
    EXPECT_EQ(data.LoadErrors()[0].ToString(), "GameData/Guns.csv: no content folder to read the table from");
    EXPECT_EQ(log.Count("no content folder"), 4);
}

TEST_F(DataManagerTest, SecondInstanceRemovesItsOwnObject)
{
    DataManager& first = Create();
    // A Ref is held instead of a reference because it turns false once the object is gone, whereas
    // a plain reference would dangle after the tick.
    engine::Ref<engine::SceneObject> second = &engine::Instantiate(world, "DataManager");
    world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(second) << "the newcomer is destroyed at the end of the frame";
    EXPECT_EQ(DataManager::Instance(), &first);
}

TEST_F(DataManagerTest, NewInstanceTakesOverOnceTheOldOneIsGone)
{
    DataManager& first = Create();
    // Destroy only marks the object. The tick below carries it out, and after that Instance is
    // null and free for the next component.
    world.Destroy(first.GetObject());
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(DataManager::Instance(), nullptr);
    DataManager& next = Create();
    EXPECT_EQ(DataManager::Instance(), &next);
}

TEST_F(DataManagerTest, CratesWrapRoundTheTemplatesOfTheConfiguration)
{
    DataManager& data = Create();
    // With four templates the row key is (level - 1) % 4 + 1: level 5 gives 4 % 4 + 1 = 1 and
    // level 7 gives 6 % 4 + 1 = 3. Levels 4 and 8 both reach row 4, which has no template. Level 0
    // gives -1 + 1 = 0, a key without a row.
    struct Case {
        int Level;
        const char* Template;  // null: no crate
    };
    // Four crate templates; the table's level 4 names a template that does not exist.
    for (const Case& c : {Case{1, "Crate1"}, Case{2, "Crate2"}, Case{5, "Crate1"}, Case{7, "Crate3"},
                          Case{4, nullptr}, Case{8, nullptr}, Case{0, nullptr}}) {
        engine::SceneObject* crate = data.InstantiateCrate(c.Level);
        if (c.Template == nullptr) {
            EXPECT_EQ(crate, nullptr) << "level " << c.Level;
            continue;
        }
        ASSERT_NE(crate, nullptr) << "level " << c.Level;
        EXPECT_EQ(crate->Name(), c.Template);
        EXPECT_EQ(crate->Parent(), nullptr);
        EXPECT_FLOAT_EQ(crate->GetTransform().LocalPosition().z, 3.0f) << "placed at the template's pose";
    }
    // The row lookup wraps in the same way as the instantiation: (6 - 1) % 4 + 1 = 2.
    EXPECT_EQ(data.FindCrateData(6)->Level, 2);
}

TEST_F(DataManagerTest, GunPreviewIsTheTemplateNamedAfterTheGunWithPreview)
{
    DataManager& data = Create();
    // The name searched for is the gun's name from its row plus "_Preview", compared whole, so
    // both the row and the template must exist.
    engine::SceneObject* preview = data.InstantiateGunPreview(1);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Name(), "Pistol_Preview") << "not the plain Pistol listed first";
    EXPECT_EQ(data.InstantiateGunPreview(2), nullptr) << "Uzi has no preview template";
    EXPECT_EQ(data.InstantiateGunPreview(3), nullptr) << "no gun 3";
}

TEST_F(DataManagerTest, SpritesAreFoundByTheExactNameOfTheGunOrCrate)
{
    auto& sprites = world.Services().Get<engine::SpriteLibrary>();
    const engine::Image pixel = engine::Image::Filled(2, 2, {255, 255, 255, 255});
    // The handle returned by Add is kept so that the checks below compare identity: all the
    // sprites share one image, and their pixels could not tell them apart.
    const auto pistol = sprites.Add("test/icons/Pistol", pixel);
    sprites.Add("test/icons/Pistol_Big", pixel);
    const auto crate3 = sprites.Add("test/crates/Crate3", pixel);
    DataManager& data = Create();
    EXPECT_EQ(data.GetGunSprite(1), pistol) << "not the Pistol_Big listed first";
    EXPECT_EQ(data.GetGunSprite(2), nullptr) << "Uzi has no icon";
    EXPECT_EQ(data.GetGunSprite(9), nullptr) << "no gun 9";
    EXPECT_EQ(data.GetCrateSprite(3), crate3);
    // Level 7 maps to (7 - 1) % 4 + 1 = 3, so both levels end at the same sprite.
    EXPECT_EQ(data.GetCrateSprite(7), crate3) << "levels wrap as for templates";
    EXPECT_EQ(data.GetCrateSprite(1), nullptr) << "listed, but the library has no such sprite";
    EXPECT_EQ(data.GetCrateSprite(2), nullptr) << "not listed";
}

TEST_F(DataManagerTest, WithoutConfigurationsCrateLevelsDoNotWrap)
{
    DataManager& data = Create("BareDataManager");
    // With no crate templates to wrap round, the level is used as the row key unchanged: 3 finds
    // row 3, and 5 finds nothing where four templates would have led to row 1.
    EXPECT_EQ(data.FindCrateData(3)->Level, 3);
    EXPECT_FALSE(data.FindCrateData(5).has_value());
    // Row 1 exists, but without a configuration there is no template to build from, so a row alone
    // gives null.
    EXPECT_EQ(data.InstantiateCrate(1), nullptr);
    EXPECT_EQ(data.InstantiateGunPreview(1), nullptr);
}

TEST_F(DataManagerTest, ShippedTablesLoadWithoutAnError)
{
    world.SetContent(std::make_shared<engine::Content>(TG_SOURCE_ASSETS));
    // Added directly to an object instead of through the shipped template, so this checks the
    // tables apart from any configuration.
    DataManager& data = world.CreateObject("DataManager").AddComponent<DataManager>();
    EXPECT_EQ(log.Count("DataManager"), 0);
    EXPECT_EQ(log.Count("CsvUtil"), 0);
    EXPECT_TRUE(data.AllTablesLoaded());
    EXPECT_GE(data.AllGunIds().size(), 6u);
}

// The shipped data manager builds a crate for every level, wrapping after the eighth, and
// each crate carries its own level number on it.
TEST(DataManagerShippedCrates, EveryLevelHasACrateShowingItsNumberAndLevelsWrapAfterTheLast)
{
    // The full set of types is registered because the shipped templates are built here with their
    // labels.
    Tallowgate::RegisterGameTypes();
    engine::LogCapture log;
    engine::World world;
    world.SetContent(std::make_shared<engine::Content>(TG_SOURCE_ASSETS));
    DataManager& data = *engine::Instantiate(world, "DataManager").GetComponent<DataManager>();
    struct Case {
        int Level;
        std::string Shown;  // the number written on the crate
    };
    // Eight templates: level 9 gives 8 % 8 + 1 = 1, level 16 gives 15 % 8 + 1 = 8 and level 19
    // gives 18 % 8 + 1 = 3.
    for (const Case& c : {Case{1, "1"}, Case{4, "4"}, Case{8, "8"}, Case{9, "1"}, Case{16, "8"}, Case{19, "3"}}) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        engine::SceneObject* crate = data.InstantiateCrate(c.Level);
        ASSERT_NE(crate, nullptr);
        std::vector<engine::TextLabel*> labels;
        crate->GetComponentsInChildren(labels);
        // Without this the loop below would pass on a crate that has no label at all.
        ASSERT_FALSE(labels.empty());
        for (const engine::TextLabel* label : labels) {
            EXPECT_EQ(label->GetText(), c.Shown);
        }
        EXPECT_NE(data.FindCrateData(c.Level), std::nullopt);
        world.Destroy(*crate);
    }
    EXPECT_EQ(log.Count("DataManager"), 0);
}

// ---- Player guns ----------------------------------------------------------------------------

class DataManagerGunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tallowgate::RegisterGameTypes();
        world.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/runner/gun"));
        data = engine::Instantiate(world, "GunDataManager").GetComponent<DataManager>();
    }

    engine::LogCapture log;
    engine::World world;
    // Not owned: it points into the world and is set in SetUp, after the content is in place.
    DataManager* data = nullptr;
};

TEST_F(DataManagerGunTest, PlayerGunStartsAtItsRowsBaseValues)
{
    Tallowgate::PlayerGun* gun = Tallowgate::PlayerGun::Instantiate(*data, 1);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetObject().Name(), "TestGun");
    EXPECT_EQ(gun->GetObject().Parent(), nullptr) << "a root object";
    EXPECT_EQ(gun->GetGunData().Id, 1);
    EXPECT_FLOAT_EQ(gun->Damage(), 2);
    EXPECT_FLOAT_EQ(gun->FireRate(), 10);
    EXPECT_FLOAT_EQ(gun->Range(), 12);
    // The interval is the inverse of the shots per second, 1 + 0.08 x fire rate: at fire rate 10
    // that is 1.8 shots.
    EXPECT_FLOAT_EQ(gun->ShootInterval(), 1.0f / 1.8f);
}

TEST_F(DataManagerGunTest, NoGunWithoutRowTemplateOrPlayerGun)
{
    EXPECT_EQ(Tallowgate::PlayerGun::Instantiate(*data, 9), nullptr) << "no such id";
    EXPECT_EQ(Tallowgate::PlayerGun::Instantiate(*data, 3), nullptr) << "no template of that name";
    EXPECT_EQ(Tallowgate::PlayerGun::Instantiate(*data, 2), nullptr) << "a template without a PlayerGun";
    EXPECT_EQ(log.Count("DataManager: the template 'NoShooter' (templates/NoShooter.json) of gun 2 has no PlayerGun; "
                        "no gun is made"),
              1);
    // The template is instantiated before its lack of a PlayerGun is noticed, so the object is
    // still in the world here and leaves it at the tick.
    ASSERT_NE(world.FindRoot("NoShooter"), nullptr);
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(world.FindRoot("NoShooter"), nullptr) << "the instance is destroyed";
}

}  // namespace
