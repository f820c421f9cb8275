// The game installed into a prefix of its own plays from there: its content comes from the
// prefix's share/tallowgate (not the source tree beside the build), and the desktop entry and
// icon sit where desktops look for them.
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(InstalledGameApp, RunsFromItsPrefixWithTheContentInstalledBesideIt)
{
    const fs::path prefix = support::MakeTempDir("tg-install-");
    ASSERT_FALSE(prefix.empty());
    const support::AppResult install =
        support::RunProgram(TG_CMAKE_COMMAND, {"--install", TG_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.exitCode, 0) << install.output;

    const fs::path game = prefix / "bin/tallowgate";
    const fs::path content = prefix / "share/tallowgate";
    EXPECT_TRUE(fs::is_regular_file(game));
    EXPECT_TRUE(fs::is_regular_file(content / "config/Settings.json"));
    EXPECT_TRUE(fs::is_regular_file(content / "GameData/Guns.csv"));
    const std::string desktop = ReadFile(prefix / "share/applications/tallowgate.desktop");
    EXPECT_NE(desktop.find("Exec=tallowgate"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=tallowgate"), std::string::npos) << desktop;
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/tallowgate.svg"));

    const support::AppResult check = support::RunProgram(game.string(), {"--check-content"});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find(content.string() + ": 0 problems"), std::string::npos) << check.output;

    // Sanitizer builds: the leak checker's pass at exit is the in-process tests' job.
    const support::AppResult play = support::RunProgram(
        game.string(), {"--headless", "--autoplay", "--runs", "1", "--data-dir", (prefix / "data").string()},
        {{"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_NE(play.output.find("loaded from " + content.string()), std::string::npos) << play.output;
    EXPECT_TRUE(fs::is_regular_file(prefix / "data/PlayerSettings.json")) << "the first start writes the defaults";
    fs::remove_all(prefix);
}

}  // namespace
