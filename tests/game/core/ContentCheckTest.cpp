#include "game/core/ContentCheck.h"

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
#include <string>

namespace {

TEST(ContentCheck, TheShippedContentIsClean)
{
    const auto problems = Tallowgate::CheckContent(Tallowgate::GameSession::DefaultAssetsFolder());
    for (const auto& p : problems) {
        ADD_FAILURE() << p;
    }
}

TEST(ContentCheck, ListsEveryBadTemplateWithFileAndPlace)
{
    support::RegisterTestComponents();
    const auto problems = Tallowgate::CheckContent(TG_TEST_DATA "/content");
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
    std::string deep;
    for (int i = 0; i < 50000; ++i) {
        deep += R"({"children": [)";
    }
    for (int i = 0; i < 50000; ++i) {
        deep += "]}";
    }
    support::ContentFolder folder;
    folder.Write("templates/Huge.json", R"({"components": [{"type": "X", "m_Speed": 1e400}]})")
        .Write("templates/Deep.json", deep)
        .MakeFifo("templates/Pipe.json")
        .MakeFolder("scenes/Main.json")
        .Write("scenes/Level.json", R"({"objects": [{"template": "T3"}, {"template": "T8"}]})");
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

void Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string ShippedSettingsWith(const std::string& key, const std::string& iv)
{
    return R"({"SaveKey": ")" + key + R"(", "SaveIV": ")" + iv + R"("})";
}

struct Damage {
    const char* What;
    std::function<void(const fs::path&)> Apply;
    const char* Expected;  // the line the check lists, file first
};

TEST(ContentCheck, TheCommandListsEachDamageOfAShippedCopyWithItsFile)
{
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
             fs::resize_file(icon, fs::file_size(icon) / 2);
         },
         "sprites/icons/Pistol.png: cannot decode"},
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
        EXPECT_NE(run.output.find(": 1 problem\n"), std::string::npos) << "only the damage is listed\n" << run.output;
        fs::remove_all(assets);
    }
}

}  // namespace
