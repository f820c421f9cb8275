/*
 * Runs the content check over shipped, fixture and deliberately damaged asset folders and compares
 * the problems it lists with the expected ones. Some tests call CheckContent in their own process
 * and look at the returned list; others use RunApp with --check-content to see the exit code and
 * the printed output. Damage is done to a temporary copy or a small built folder, so the shipped
 * assets stay as they are. The helpers Write and Replace make most of the changes, and the Damage
 * and Lack tables pair each change with the lines it has to cause.
 */
#include "game/core/ContentCheck.h"

#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "game/core/GameSession.h"
#include "support/ContentFolder.h"
#include "support/HookRecorder.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
#include <string>

namespace {

TEST(ContentCheck, TheShippedContentIsClean)
{
    const auto problems = Tallowgate::CheckContent(Tallowgate::GameSession::DefaultAssetsFolder());
    for (const auto& p : problems) {
        ADD_FAILURE() << p;
    }
}

// The check builds templates and levels with the sprites the game loads: a sprite that is there
// is found without a word, one that is missing is still named.
TEST(ContentCheck, FindsTheSpritesTheGameLoadsAndStillNamesAMissingOne)
{
    {
        engine::LogCapture log;
        EXPECT_TRUE(Tallowgate::CheckContent(Tallowgate::GameSession::DefaultAssetsFolder()).empty());
        for (const std::string& warning : log.Warnings()) {
            EXPECT_EQ(warning.find("no sprite named"), std::string::npos) << warning;
        }
    }
    const std::string assets =
        support::CopyToTempDir(Tallowgate::GameSession::DefaultAssetsFolder().string(), "tg-check-");
    std::filesystem::remove(std::filesystem::path(assets) / "sprites/icons/Split.png");  // the split gate's icon
    {
        engine::LogCapture log;
        (void)Tallowgate::CheckContent(assets);
        // The two counts work together: the first proves that the removed icon is named, the
        // second that no other sprite is reported. The returned problems are ignored because this
        // block is about the log.
        EXPECT_EQ(log.Count("no sprite named \"icons/Split\""), 1);
        EXPECT_EQ(log.Count("no sprite named"), 1) << "only the missing one";
    }
    std::filesystem::remove_all(assets);
}

TEST(ContentCheck, ListsEveryBadTemplateWithFileAndPlace)
{
    support::RegisterTestComponents();
    const auto problems = Tallowgate::CheckContent(TG_TEST_DATA "/content");
    // Looks for the text anywhere in any one problem, so neither the order of the list nor further
    // problems affect the result.
    const auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("templates/test/BadType.json: /children/0/components/0: unknown component type \"NoSuchComponent\""));
    EXPECT_TRUE(has("templates/test/BadPath.json"));
    EXPECT_TRUE(has("templates/test/Loop.json"));
    EXPECT_TRUE(has("GameData/Guns.csv")) << "the fixture folder has no tables";
    EXPECT_FALSE(has("templates/test/Gun.json")) << "a good template is not listed";
}

TEST(ContentCheck, TheCommandExitsNonZeroOnProblems)
{
    const support::AppResult good = support::RunApp({"--check-content"});
    EXPECT_EQ(good.exitCode, 0) << good.output;
    const support::AppResult bad = support::RunApp({"--check-content", "--assets", TG_TEST_DATA "/csv/faulty"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("GameData/BonusObstacleConfig.csv: line 3, column Value"), std::string::npos) << bad.output;
}

TEST(ContentCheck, TheCommandReportsDamagedContentInsteadOfCrashing)
{
    // Every repetition opens an object and an array, so 50000 of them nest 100000 levels deep. The
    // second loop closes them again, which leaves depth as the sole trouble with this JSON.
    // Objects sit on the odd levels, so level 257, the first above the limit of 256, is an object
    // and the reported place ends in /children/0.
    std::string deep;
    for (int i = 0; i < 50000; ++i) {
        deep += R"({"children": [)";
    }
    for (int i = 0; i < 50000; ++i) {
        deep += "]}";
    }
    support::ContentFolder folder;
    // 1e400 is beyond the range of a double, about 1.8e308; it fills columns 42 to 46, and the
    // message gives the last one. The FIFO has no writer, so a check that simply opened it for
    // reading would block; it has to look at the kind of file first.
    folder.Write("templates/Huge.json", R"({"components": [{"type": "X", "m_Speed": 1e400}]})")
        .Write("templates/Deep.json", deep)
        .MakeFifo("templates/Pipe.json")
        .MakeFolder("scenes/Main.json")
        .Write("scenes/Level.json", R"({"objects": [{"template": "T3"}, {"template": "T8"}]})");
    // Going by that count, each step is ten times the one before plus one: T4 makes 11,111 objects
    // and T5 111,111. T5 has to be reported and T4 not, so the test holds while the cap lies from
    // 11,111 to 111,110.
    support::WriteTenfoldTemplates(folder, 8);  // T8 would make 111,111,111 objects

    const support::AppResult result = support::RunApp({"--check-content", "--assets", folder.Root().string()});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const std::string cap = " makes more than " + std::to_string(engine::k_MaxObjectsPerInstantiation) + " objects";
    for (const std::string& expected : {
             std::string("templates/Huge.json: /components/0/m_Speed (line 1, column 46): number 1e400 is out of range"),
             std::string("templates/Deep.json: .../"),
             std::string("/children/0: objects and arrays nested deeper than 256 levels"),
             std::string("templates/Pipe.json: is a FIFO, not a regular file"),
             std::string("scenes/Main.json: is a folder, not a file"),
             "template \"T5\"" + cap,
             "template \"T8\"" + cap,
             "scene file \"scenes/Level.json\"" + cap,
         }) {
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
    }
    EXPECT_EQ(result.output.find("template \"T4\""), std::string::npos) << "T4 is below the cap";
}

TEST(ContentCheck, TheCommandNamesATableThatIsAFolderAndExitsNonZero)
{
    namespace fs = std::filesystem;
    const fs::path root = support::MakeTempDir("tg-check-");
    fs::copy(TG_TEST_DATA "/runner/gun", root, fs::copy_options::recursive);
    // create_directory cannot replace a file, so the table is removed first. The name stays the
    // same, so a check that merely asks whether the path exists would be satisfied.
    fs::remove(root / "GameData" / "Crates.csv");
    fs::create_directory(root / "GameData" / "Crates.csv");
    const support::AppResult result = support::RunApp({"--check-content", "--assets", root.string()});
    fs::remove_all(root);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("GameData/Crates.csv: cannot read the table file: " +
                                 (root / "GameData" / "Crates.csv").string() + " is a folder, not a regular file"),
              std::string::npos)
        << result.output;
}

namespace fs = std::filesystem;

// Replaces the whole file or makes it when it is not there, but does not make its folder. The
// stream closes before the function returns, so a check run afterwards reads the full text. Binary
// mode keeps line ends as given.
void Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the first `from` in `file` with `to`; the test fails when `from` is not there.
void Replace(const fs::path& file, const std::string& from, const std::string& to)
{
    std::ifstream in(file, std::ios::binary);
    // The whole file is in memory before Write empties it. The extra parentheses keep the line
    // from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    // ASSERT_NE leaves this helper only, not the test that called it: the test is marked as
    // failed, yet it goes on with the file unchanged and is likely to add a second failure about
    // the problem that did not appear.
    ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
    text.replace(at, from.size(), to);
    Write(file, text);
}

// Pastes both values between quotes without escaping, so they must not contain a quote or a
// backslash.
std::string ShippedSettingsWith(const std::string& key, const std::string& iv)
{
    return R"({"SaveKey": ")" + key + R"(", "SaveIV": ")" + iv + R"("})";
}

// One way to spoil a copy of the shipped assets. Apply gets the root of the copy; Expected need
// only be part of the printed output.
struct Damage {
    const char* What;
    std::function<void(const fs::path&)> Apply;
    const char* Expected;  // the line the check lists, file first
};

TEST(ContentCheck, TheCommandListsEachDamageOfAShippedCopyWithItsFile)
{
    // The right lengths are 32 and 16. Two cases below miss them by one, substr(1) giving 31 and
    // the added x giving 17, while the other value keeps its proper length so that a single
    // problem is listed.
    const std::string key32 = "3jQvhzysc8IkDA9wLoAqk37qAX5IwRFT";
    const std::string iv16 = "nvHN5OMsxDgewmn3";
    const Damage cases[] = {
        {"the first scene missing", [](const fs::path& a) { fs::remove(a / "scenes/Main.json"); },
         "scenes/Main.json: missing (the game starts from it)"},
        {"the first scene placing an unknown template",
         [](const fs::path& a) { Write(a / "scenes/Main.json", R"({"objects": [{"template": "Nobody"}]})"); },
         "scenes/Main.json: /objects/0: unknown template \"Nobody\""},
        {"the settings missing", [](const fs::path& a) { fs::remove(a / "config/Settings.json"); },
         "config/Settings.json: cannot be read"},
        {"the settings malformed", [](const fs::path& a) { Write(a / "config/Settings.json", "{\"SaveKey\": 1,"); },
         "config/Settings.json is not valid JSON"},
        {"a save key of 31 characters",
         [&](const fs::path& a) { Write(a / "config/Settings.json", ShippedSettingsWith(key32.substr(1), iv16)); },
         "config/Settings.json: SaveKey has 31 characters, expected 32"},
        {"a save IV of 17 characters",
         [&](const fs::path& a) { Write(a / "config/Settings.json", ShippedSettingsWith(key32, iv16 + "x")); },
         "config/Settings.json: SaveIV has 17 characters, expected 16"},
        {"a sprite cut short",
         [](const fs::path& a) {
             const fs::path icon = a / "sprites/icons/Pistol.png";
             // Half of the bytes remain, so the file is there and begins like a PNG; finding the
             // problem takes a real decode.
             fs::resize_file(icon, fs::file_size(icon) / 2);
         },
         "sprites/icons/Pistol.png: cannot decode"},
        {"a gun shown at no size on the turntable",
         [](const fs::path& a) {
             Replace(a / "templates/runner/guns/Pistol.json", "\"m_WorkshopScale\": 3.404", "\"m_WorkshopScale\": 0");
         },
         "templates/runner/guns/Pistol.json: the GunBuilder's m_WorkshopScale 0 is not above 0"},
        {"a PNG outside sprites/ that is not an image",
         [](const fs::path& a) { Write(a / "config/Notes.png", "not a picture"); },
         "config/Notes.png: cannot decode"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string assets =
            support::CopyToTempDir(Tallowgate::GameSession::DefaultAssetsFolder().string(), "tg-check-");
        c.Apply(assets);
        const support::AppResult run = support::RunApp({"--check-content", "--assets", assets});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.Expected), std::string::npos) << run.output;
        // The colon in front rules out counts such as 11, and the line end directly after the word
        // rules out the plural.
        EXPECT_NE(run.output.find(": 1 problem\n"), std::string::npos) << "only the damage is listed\n" << run.output;
        fs::remove_all(assets);
    }
}

// Stricter than Damage: the returned list is compared as a whole, so an additional line or another
// order fails too.
struct Lack {
    const char* What;
    std::function<void(const fs::path&)> Apply;
    std::vector<std::string> Expected;  // every line the check lists, in order
};

// The shipped content without one thing the code asks for by name: each copy lists what it
// lacks, and nothing else.
TEST(ContentCheck, NamesEachThingTheCodeUsesThatACopyLacks)
{
    const std::string poolFile = "templates/core/PoolManager.json";
    const std::string pools = poolFile + ": /components/0/m_EntityGroups";
    const Lack cases[] = {
        {"the money pool",
         [&](const fs::path& a) {
             // The entry goes together with its trailing comma, so the remaining list is still
             // valid JSON and the check gets as far as looking for the pool by name.
             Replace(a / poolFile, R"({ "Name": "Money", "Template": { "template": "Money" }, "Capacity": 96 },)", "");
         },
         {pools + ": expected a pool named \"Money\" (the game draws objects from it by that name)"}},
        {"the incendiary bullet pool",
         [&](const fs::path& a) { Replace(a / poolFile, R"("Name": "IncendiaryBullet")", R"("Name": "FireBullet")"); },
         {pools + ": expected a pool named \"IncendiaryBullet\" (the game draws objects from it by that name)"}},
        {"the money pool's template",
         [&](const fs::path& a) { Replace(a / poolFile, R"("Template": { "template": "Money" })", R"("Template": null)"); },
         {pools + "/0: the pool \"Money\" has no Template to make its objects from"}},
        {"the pool manager",
         [](const fs::path& a) { Write(a / "templates/core/PoolManager.json", R"({"name": "PoolManager"})"); },
         {"templates: no template holds a PoolManager (the game draws money and bullets from its pools)"}},
        {"the crate configuration",
         [](const fs::path& a) { fs::remove(a / "config/CratesConfig.json"); },
         {"templates/data/DataManager.json: /components/0/m_CratesConfig: asset \"CratesConfig\": "
          "config/CratesConfig.json: cannot be read (No such file or directory)",
          "config/CratesConfig.json: missing (the game loads the crates' templates and sprites from it)"}},
        {"the gun configuration",
         [](const fs::path& a) { fs::remove(a / "config/GunsConfig.json"); },
         {"templates/data/DataManager.json: /components/0/m_GunsConfig: asset \"GunsConfig\": "
          "config/GunsConfig.json: cannot be read (No such file or directory)",
          "config/GunsConfig.json: missing (the game loads the guns' templates, previews and icons from it)"}},
        {"the light and sky",
         [](const fs::path& a) { fs::remove(a / "config/Environment.json"); },
         {"config/Environment.json: missing (the game loads the light and sky of every scene from it)"}},
        {"the light and sky written as another type",
         [](const fs::path& a) { Replace(a / "config/Environment.json", R"("RenderEnvironment")", R"("GunsConfig")"); },
         {"config/Environment.json: /: expected \"type\": \"RenderEnvironment\""}},
        {"a configuration of a type the game does not know",
         [](const fs::path& a) { Write(a / "config/Weather.json", R"({"type": "WeatherConfig", "Rain": 1})"); },
         {"config/Weather.json: /type: expected one of the configuration types RenderEnvironment, GunsConfig, "
          "CratesConfig, found \"WeatherConfig\""}},
        {"the data manager's crate configuration",
         [](const fs::path& a) {
             Replace(a / "templates/data/DataManager.json", R"(, "m_CratesConfig": { "asset": "CratesConfig" })", "");
         },
         {"templates/data/DataManager.json: /components/0/m_CratesConfig: expected {\"asset\":\"CratesConfig\"}, "
          "found nothing"}},
        {"a crate sprite",
         [](const fs::path& a) { fs::remove(a / "sprites/crates/Crate3.png"); },
         {"config/CratesConfig.json: column m_CrateSprites: expected the sprite file sprites/crates/Crate3.png"}},
        {"a crate sprite's listing",
         [](const fs::path& a) { Replace(a / "config/CratesConfig.json", R"("crates/Crate5",)", ""); },
         {"GameData/Crates.csv: line 6, column Name: expected a crate sprite named Crate5 in config/CratesConfig.json"}},
        {"a gun icon",
         [](const fs::path& a) { fs::remove(a / "sprites/icons/Uzi.png"); },
         {"config/GunsConfig.json: column m_IconSprites: expected the sprite file sprites/icons/Uzi.png"}},
        {"a crate template",
         [](const fs::path& a) { fs::remove(a / "templates/crates/Crate8.json"); },
         {"templates/data/DataManager.json: /components/0/m_CratesConfig: asset \"CratesConfig\": "
          "config/CratesConfig.json: /m_Templates/7: unknown template \"Crate8\"",
          "config/CratesConfig.json: /m_Templates/7: unknown template \"Crate8\""}},
    };
    for (const Lack& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string assets =
            support::CopyToTempDir(Tallowgate::GameSession::DefaultAssetsFolder().string(), "tg-check-");
        c.Apply(assets);
        EXPECT_EQ(Tallowgate::CheckContent(assets), c.Expected);
        fs::remove_all(assets);
    }
}

// A small content folder of levels: each is read as the level loader reads it, every
// template a level names is listed when missing, and a level that does not parse is named
// with its place.
TEST(ContentCheck, ReadsEveryLevelAndListsWhatEachLacks)
{
    support::ContentFolder folder;
    // Level01 is the good one: its template exists, so it must add no line. The others carry
    // different faults: unknown templates, a syntax error, a text where a number belongs, and no
    // type.
    folder.Write("templates/Gate.json", R"({"name": "Gate"})")
        .Write("levels/Level01.json",
               R"({"type": "LevelDefinition", "EndTemplate": {"template": "Gate"},
                   "Spawnables": [{"SpawnableTemplate": {"template": "Gate"}, "Position": [0, 0, 20]}]})")
        .Write("levels/themed/Themed01.json",
               R"({"type": "LevelDefinition", "EndTemplate": {"template": "Finish"},
                   "Spawnables": [{"SpawnableTemplate": {"template": "Gate"}},
                                  {"SpawnableTemplate": {"template": "Barrel"}}]})")
        .Write("levels/themed/Themed02.json", "{\"type\": \"LevelDefinition\",\n \"LevelLength\": 8,,")
        .Write("levels/Level02.json", R"({"type": "LevelDefinition", "LevelLength": "far"})")
        .Write("levels/Level03.json", R"({"LevelLength": 80})");
    std::vector<std::string> levelProblems;
    for (const std::string& problem : Tallowgate::CheckContent(folder.Root())) {
        // rfind with position 0 matches only at the start of the line. The check may list problems
        // of other folders too, and those are left out here.
        if (problem.rfind("levels/", 0) == 0) {
            levelProblems.push_back(problem);
        }
    }
    // The parser's own words follow the place; the place is what the author needs.
    const std::string cut = "levels/themed/Themed02.json: /LevelLength (line 2, column 19): syntax error";
    // Has to stop the test when it fails, since back() below may not be called on an empty vector.
    ASSERT_FALSE(levelProblems.empty());
    EXPECT_EQ(levelProblems.back().substr(0, cut.size()), cut) << levelProblems.back();
    levelProblems.back() = levelProblems.back().substr(0, cut.size());
    // The lines come in path order, not in the order the files were written: Level02, Level03,
    // then the themed folder. Both unknown templates of Themed01 are listed, so the check does not
    // stop at a level's first fault.
    EXPECT_EQ(levelProblems,
              (std::vector<std::string>{
                  "levels/Level02.json: /LevelLength: expected a number, found \"far\"",
                  "levels/Level03.json: /: expected an object with \"type\": \"LevelDefinition\"",
                  "levels/themed/Themed01.json: /EndTemplate: unknown template \"Finish\"",
                  "levels/themed/Themed01.json: /Spawnables/1/SpawnableTemplate: unknown template \"Barrel\"",
                  cut,
              }));
}

}  // namespace

namespace {

// A placed object's stored value that does not read is named with the level, the object and
// the key: the loader would build that object with its template's values instead.
TEST(ContentCheck, AStoredValueThatDoesNotReadIsNamedWithLevelObjectAndKey)
{
    // 4,5 begins with a valid number, so a reader that stops at the comma would accept it as 4;
    // the value has to be read to its end. abc fails from the first character.
    for (const std::string bad : {"4,5", "abc"}) {
        SCOPED_TRACE(bad);
        const std::string assets =
            support::CopyToTempDir(Tallowgate::GameSession::DefaultAssetsFolder().string(), "tg-check-level-");
        const fs::path level = fs::path(assets) / "levels/Level01.json";
        std::ifstream in(level);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The raw string contains a line break and the indentation after it, so the layout of
        // Level01.json is part of the match. find returns the first place, the gate at
        // /Spawnables/0 named in the expected problem.
        const std::string good = R"("Key": "Value",
          "Value": "2")";
        const std::size_t at = text.find(good);
        ASSERT_NE(at, std::string::npos) << "the first gate of level 1 adds 2";
        text.replace(at, good.size(), R"("Key": "Value",
          "Value": ")" + bad + "\"");
        Write(level, text);

        const std::vector<std::string> problems = Tallowgate::CheckContent(assets);
        // This message is also built when the list is empty, so front() needs the guard.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.front());
        EXPECT_EQ(problems.front().rfind("levels/Level01.json: /Spawnables/0 (\"Gate\"): stored value Value = \"" + bad +
                                              "\" does not read",
                                          0),
                  0u)
            << problems.front();
        fs::remove_all(assets);
    }
}

}  // namespace

// A small content folder of three crate levels whose table names crates the configuration
// lacks: each missing name is listed with the table's line, as a template and as a sprite,
// and the names that are there are not; the command fails on them.
TEST(ContentCheck, NamesEveryCrateTheTableGivesThatTheCrateConfigurationLacks)
{
    support::ContentFolder folder;
    folder.Write("templates/crates/Crate1.json", R"({"name": "Crate1"})")
        .Write("templates/crates/Crate2.json", R"({"name": "Crate2"})")
        .Write("templates/crates/Crate3.json", R"({"name": "Crate3"})")
        .Write("config/CratesConfig.json",
               R"({"type": "CratesConfig",
                   "m_Templates": [{"template": "Crate1"}, {"template": "Crate2"}, {"template": "Crate3"}],
                   "m_CrateSprites": ["crates/Crate1", "crates/Crate2", "crates/Crate3"]})")
        .Write("GameData/Crates.csv", "Level,Name\n1,Crate1\n2,crate2\n3,Crate 3\n");
    std::vector<std::string> crateProblems;
    for (const std::string& problem : Tallowgate::CheckContent(folder.Root())) {
        if (problem.rfind("GameData/Crates.csv", 0) == 0) {
            crateProblems.push_back(problem);
        }
    }
    const std::string config = " in config/CratesConfig.json";
    EXPECT_EQ(crateProblems,
              (std::vector<std::string>{
                  "GameData/Crates.csv: line 3, column Name: expected a crate template named crate2" + config,
                  "GameData/Crates.csv: line 3, column Name: expected a crate sprite named crate2" + config,
                  "GameData/Crates.csv: line 4, column Name: expected a crate template named Crate 3" + config,
                  "GameData/Crates.csv: line 4, column Name: expected a crate sprite named Crate 3" + config,
              }))
        << "names are matched exactly, case and spaces included";

    const support::AppResult run = support::RunApp({"--check-content", "--assets", folder.Root().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The comparison above does not stop the test when it fails, so the list may be empty here;
    // the question mark avoids calling front() on it.
    EXPECT_NE(run.output.find(crateProblems.empty() ? "?" : crateProblems.front()), std::string::npos) << run.output;
}
