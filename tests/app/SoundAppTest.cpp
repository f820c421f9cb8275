// The game's sound from the outside: headless it makes none and costs nothing, a window
// without a usable audio device plays on silent after one line, and a window with a device
// (SDL's disk driver, which writes the output to a file) really sounds.
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns whole lines in output order, with the part matched anywhere in the line, so tests can
// check how often something was said as well as what.
std::vector<std::string> LinesWith(const std::string& output, const std::string& part)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

bool HasDisplay()
{
    return std::getenv("DISPLAY") != nullptr;
}

TEST(SoundApp, HeadlessMakesNoSoundAndOpensNoDevice)
{
    const std::string dir = support::MakeTempDir("tg-sound-app-");
    // In a window this same driver produces a "Sound:" line, as the next test shows, so its
    // absence here comes from running headless.
    const support::AppResult run = support::RunApp(
        {"--headless", "--autoplay", "--frames", "900", "--data-dir", dir + "/data"}, {{"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(LinesWith(run.output, "Sound:").empty()) << run.output;
    fs::remove_all(dir);
}

TEST(SoundApp, AWindowWithTheDummyDriverSaysSoOnceAndPlaysOn)
{
    if (!HasDisplay()) {
        GTEST_SKIP() << "no display (the test command runs the tests under xvfb-run)";
    }
    const std::string dir = support::MakeTempDir("tg-sound-app-");
    const support::AppResult run = support::RunApp({"--autoplay", "--frames", "60", "--data-dir", dir + "/data"},
                                                   {{"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = LinesWith(run.output, "Sound:");
    // Fatal, because front() on an empty vector is undefined. Exactly one line also means that the
    // message isn't repeated each frame.
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_NE(lines.front().find("dummy"), std::string::npos) << lines.front();
    fs::remove_all(dir);
}

TEST(SoundApp, AWindowWithADeviceSoundsThePlay)
{
    if (!HasDisplay()) {
        GTEST_SKIP() << "no display (the test command runs the tests under xvfb-run)";
    }
    const std::string dir = support::MakeTempDir("tg-sound-app-");
    const std::string raw = dir + "/out.raw";
    // SDL's disk driver writes the mixed output to the path in SDL_DISKAUDIOFILE instead of
    // playing it, so the test can measure the sound without any hardware.
    const support::AppResult run =
        support::RunApp({"--autoplay", "--frames", "240", "--data-dir", dir + "/data"},
                        {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LinesWith(run.output, "Sound: 10 effects made").size(), 1u) << run.output;
    std::ifstream in(raw, std::ios::binary);
    // The raw file has no header and is read as plain floats; the division drops an incomplete
    // sample at the end. If the file doesn't exist, file_size throws and the test fails.
    std::vector<float> samples(fs::file_size(raw) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    float peak = 0.0f;
    for (const float sample : samples) {
        // Checked before the peak is updated, because std::max(peak, NaN) returns peak and a NaN
        // would go unnoticed.
        ASSERT_TRUE(std::isfinite(sample));
        peak = std::max(peak, std::abs(sample));
    }
    // The lower bound proves that something audible was mixed, and the upper one that no sample
    // goes beyond full scale, which is 1.0 for float audio.
    EXPECT_GT(peak, 0.05f) << samples.size() << " samples, all near silence";
    EXPECT_LE(peak, 1.0f);
    fs::remove_all(dir);
}

}  // namespace
