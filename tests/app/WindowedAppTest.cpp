/*
 * Starts the game as a child process and judges it from outside, by its exit code, its log and the
 * files it leaves. Most runs end by themselves after a set number of frames or on an error; the
 * placement test instead keeps the process alive, waits for the first frame, sends SIGTERM and
 * reads what was stored. Tests that open a window are skipped without a display and work in
 * temporary folders that they remove at the end.
 */
#include "engine/platform/WindowPlacement.h"
#include "game/core/GameSession.h"
#include "support/AppProcess.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(WindowedApp, WritesAScreenshotOfTheWindow)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (the test command runs the tests under xvfb-run)";
    }
    const std::string dir = support::MakeTempDir("tg-window-");
    const std::string png = dir + "/window.png";
    // The GL driver's threads outlive main(); the leak checker's stop-the-world pass can trip
    // over them in sanitizer builds, so leaks are checked in-process by the other tests instead.
    const support::AppResult run = support::RunApp({"--frames", "3", "--screenshot", png, "--data-dir", dir + "/data"},
                                                   {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(png, std::ios::binary);
    // Zeroed first, so a missing or short file leaves bytes that fail the comparison. In a PNG
    // signature the letters are the second to fourth bytes, hence magic + 1.
    char magic[8] = {};
    in.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    std::filesystem::remove_all(dir);
}

TEST(WindowedApp, AWindowSizeOfTheWrongTypeFallsBackToTheDefault)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (the test command runs the tests under xvfb-run)";
    }
    const std::string dir = support::MakeTempDir("tg-window-");
    const std::filesystem::path assets = std::filesystem::path(dir) / "assets";
    // The settings are edited below, so the whole assets folder is copied and the shared one stays
    // as it was.
    std::filesystem::copy(Tallowgate::GameSession::DefaultAssetsFolder(), assets, std::filesystem::copy_options::recursive);
    std::ifstream settingsIn(assets / "config/Settings.json");
    std::stringstream settings;
    settings << settingsIn.rdbuf();
    std::string text = settings.str();
    const std::size_t window = text.find("\"Window\"");
    ASSERT_NE(window, std::string::npos);
    // Replaces the text from the key up to and including the first closing brace after it. This
    // works only while the Window object holds no nested object, whose brace would end the cut too
    // soon.
    text.replace(window, text.find('}', window) + 1 - window, R"("Window": { "Width": "wide", "Height": 480 })");
    // The temporary stream closes with this statement, so the game finds the complete file.
    std::ofstream(assets / "config/Settings.json") << text;

    const std::string png = dir + "/window.png";
    const support::AppResult run = support::RunApp(
        {"--assets", assets.string(), "--frames", "1", "--screenshot", png, "--data-dir", dir + "/data"},
        {{"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The warning names the file, the path inside it and the value used instead. Only the bad
    // width falls back; the height beside it still applies.
    EXPECT_NE(run.output.find("config/Settings.json: /Window/Width: expected a whole number from 1 to 16384; using 540"),
              std::string::npos)
        << run.output;
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // Bytes 20 to 23 of a PNG hold the image height, highest byte first, after the signature, the
    // chunk's length and type, and the width. For 480 they are 0, 0, 1 and 224, and 256 + 224 =
    // 480.
    EXPECT_EQ(header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23], 480) << "the good height is kept";
    std::filesystem::remove_all(dir);
}

TEST(WindowedApp, ATableThatDidNotLoadClosesTheWindowWithAnError)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (the test command runs the tests under xvfb-run)";
    }
    const std::string assets = support::CopyToTempDir(TG_SOURCE_ASSETS, "tg-window-broken-");
    // One table is removed from the private copy while the rest stays valid, so the error can only
    // be about this file.
    std::filesystem::remove(std::filesystem::path(assets) / "GameData/Guns.csv");
    const std::string png = assets + "/never.png";
    const support::AppResult run = support::RunApp(
        {"--frames", "600", "--screenshot", png, "--assets", assets, "--data-dir", assets + "/data"},
        {{"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("GameData/Guns.csv: the table did not load"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(png)) << "it stopped before the last frame";
    std::filesystem::remove_all(assets);
}

TEST(WindowedApp, AScreenshotNeedsAWindow)
{
    // No display is needed here: the options contradict each other, and the run ends with exit
    // code 2 for a refused command line.
    const support::AppResult run = support::RunApp({"--headless", "--frames", "1", "--screenshot", "/tmp/never.png"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--screenshot needs a window"), std::string::npos) << run.output;
}

TEST(WindowedApp, ThePlayersWindowOpensWhereItWasLeftAndABadPlaceIsNotUsed)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (the test command runs the tests under xvfb-run)";
    }
    // The first placement is good and must come back unchanged. The others are dropped as a whole,
    // even where some fields are good, and the window is centred at the default size. The centred
    // position depends on the display: (370, 32) fits one of 1280 x 1024, as (1280 - 540) / 2 =
    // 370 and (1024 - 960) / 2 = 32.
    const struct {
        const char* Stored;
        const char* Logged;    // a line the start must log
        glm::ivec2 Size;       // the window it opens
        glm::ivec2 Position;   // where it is stored at quitting
    } cases[] = {
        {R"({"X": 100, "Y": 50, "Width": 400, "Height": 700, "Fullscreen": false})", "Window: 400 x 700", {400, 700},
         {100, 50}},
        {R"({"X": 90000, "Y": 50, "Width": 400, "Height": 700})", "lies off every display; the window opens centred at 540 x 960",
         {540, 960}, {370, 32}},
        {R"({"X": 100, "Y": 50, "Width": "big", "Height": 700})", "Width: expected a whole number from 1 to 16384",
         {540, 960}, {370, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // The data folder sits one level below the temporary one, which is why the cleanup removes
        // its parent.
        const std::filesystem::path data = std::filesystem::path(support::MakeTempDir("tg-window-")) / "data";
        std::filesystem::create_directories(data);
        std::ofstream(data / engine::WindowPlacement::k_FileName) << c.Stored;

        // No --frames is given, so the game runs until it is told to stop, as it does for a
        // player.
        support::AppProcess game({"--data-dir", data.string()});
        // Waiting for the first frame makes sure that the window is open before the signal is
        // sent. The Finish call in the message runs only on failure, to collect the output so far.
        ASSERT_TRUE(game.WaitFor("First frame shown", std::chrono::seconds(60))) << game.Finish(std::chrono::seconds(1)).output;
        game.Signal(SIGTERM);  // as the desktop closes it
        // The game stores its placement while closing, so the file may be read only after Finish
        // has returned the exit code.
        const support::AppResult run = game.Finish(std::chrono::seconds(30));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.Logged), std::string::npos) << run.output;
        const glm::ivec2 size = c.Size;
        EXPECT_NE(run.output.find("Window: " + std::to_string(size.x) + " x " + std::to_string(size.y)), std::string::npos)
            << run.output;

        std::ifstream in(data / engine::WindowPlacement::k_FileName);
        std::stringstream text;
        text << in.rdbuf();
        std::string problem;
        const std::optional<engine::WindowPlacement> stored = engine::WindowPlacement::Parse(text.str(), problem);
        // Fatal, because the optional is dereferenced below. The parser's own complaint and the
        // stored text are printed to explain a failure.
        ASSERT_TRUE(stored.has_value()) << problem << "\n" << text.str();
        EXPECT_EQ(stored->Size, c.Size);
        EXPECT_EQ(stored->Position, c.Position);
        // (Whether there was progress to save by then depends on where the shared test display
        // put the focus; the loop's own test shows the progress saved on quitting.)
        std::filesystem::remove_all(data.parent_path());
    }
}

}  // namespace
