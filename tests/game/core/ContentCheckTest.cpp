#include "game/core/ContentCheck.h"

#include "engine/scene/Instantiate.h"
#include "game/core/GameSession.h"
#include "support/ContentFolder.h"
#include "support/HookRecorder.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

}  // namespace
