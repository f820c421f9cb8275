// Content the game cannot start without stops headless play with exit code 1 and a line
// naming the file, instead of idling or playing on with an empty table.
#include "game/core/GameSession.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Replaces the whole file with the given text. Binary mode keeps the bytes as written, and the
// temporary stream closes at the end of the statement, so the text is on disk before the app
// starts.
void Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// One way to spoil a content folder, with the error text that must follow from it.
struct BrokenContent {
    const char* What;
    // Gets the root of a throwaway copy of the assets and changes it in place, before the app is
    // launched on it.
    std::function<void(const fs::path&)> Damage;
    const char* Expected;  // part of the error line, naming the file
};

// Each row damages a single file, so the error can be traced to that one change. Paths are
// relative to the copied root.
const BrokenContent k_Cases[] = {
    {"a table missing", [](const fs::path& a) { fs::remove(a / "GameData/Guns.csv"); },
     "GameData/Guns.csv: the table did not load"},
    {"a table that does not parse",
     [](const fs::path& a) { Write(a / "GameData/Crates.csv", "Level,Name\nfirst,Crate1\n"); },
     "GameData/Crates.csv: the table did not load"},
    {"GameMain's template missing", [](const fs::path& a) { fs::remove(a / "templates/core/GameMain.json"); },
     "scenes/Main.json: /objects/0: unknown template \"GameMain\""},
    {"a preloaded manager that cannot be built",
     [](const fs::path& a) {
         // This is still well-formed JSON: the number 7 stands where the component's config field
         // is read, so the expected message points at the field by its path inside the file.
         Write(a / "templates/data/DataManager.json",
               R"({ "name": "DataManager", "components": [ { "type": "DataManager", "m_GunsConfig": 7 } ] })");
     },
     "templates/data/DataManager.json: /components/0/m_GunsConfig"},
    {"a first scene without GameMain", [](const fs::path& a) { Write(a / "scenes/Main.json", R"({"objects": []})"); },
     "scenes/Main.json: no GameMain in the scene"},
    {"Settings.json malformed", [](const fs::path& a) { Write(a / "config/Settings.json", "{ \"SaveKey\": "); },
     "config/Settings.json is not valid JSON"},
    {"a save IV of the wrong length",
     [](const fs::path& a) {
         // "fifteen-chars.." is 7 + 1 + 5 + 2 = 15 characters, one short of the 16 the message
         // asks for.
         Write(a / "config/Settings.json",
               R"({"SaveKey": "3jQvhzysc8IkDA9wLoAqk37qAX5IwRFT", "SaveIV": "fifteen-chars.."})");
     },
     "config/Settings.json: SaveIV has 15 characters, expected 16"},
};

TEST(BrokenContentApp, HeadlessPlayStopsWithAnErrorNamingTheFile)
{
    for (const BrokenContent& c : k_Cases) {
        SCOPED_TRACE(c.What);
        // A fresh copy for each case keeps one case's damage out of the next and leaves the source
        // assets untouched.
        const std::string assets =
            support::CopyToTempDir(Tallowgate::GameSession::DefaultAssetsFolder().string(), "tg-broken-");
        const std::string data = support::MakeTempDir("tg-broken-data-");
        c.Damage(assets);
        const support::AppResult run =
            support::RunApp({"--headless", "--frames", "600", "--assets", assets, "--data-dir", data});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.Expected), std::string::npos) << run.output;
        // It stops at once: the workshop never opens and the frames are not run out.
        EXPECT_EQ(run.output.find("GameMain: state GunBuild"), std::string::npos) << run.output;
        // The 600 frames also bound the run: an app that played on despite the damage would end
        // there and be caught here.
        EXPECT_EQ(run.output.find("Ran 600 frames"), std::string::npos) << run.output;
        fs::remove_all(assets);
        fs::remove_all(data);
    }
}

// The counterpart to the damaged cases: with no --assets option and nothing altered, the same kind
// of run must finish its 30 frames and log no error.
TEST(BrokenContentApp, TheShippedContentPlaysOn)
{
    const std::string data = support::MakeTempDir("tg-broken-data-");
    const support::AppResult run = support::RunApp({"--headless", "--frames", "30", "--data-dir", data});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Ran 30 frames headless"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    fs::remove_all(data);
}

}  // namespace
