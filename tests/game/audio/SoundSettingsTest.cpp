/*
 * Checks how SoundSettings turns JSON into a start volume and a mute flag: from parsed JSON, from
 * a damaged file and from the shipped one. Bad input is not fatal: a wrong value falls back to its
 * default and leaves a line in the caller's problems vector, which the tests read together with
 * the resulting values.
 */
#include "game/audio/SoundSettings.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Tallowgate::SoundSettings;

struct SettingsCase {
    const char* json;
    float volume;
    bool muted;
    const char* problem;  // a part of the one problem expected; empty: none
};

TEST(SoundSettings, ReadsTheStartValuesAndNamesTheKeyOfEachWrongOne)
{
    const float fallback = SoundSettings::k_DefaultMasterVolume;
    // Both ends of the range, 0 and 1, are accepted. The row with 1.5 and muted true shows that a
    // wrong volume does not discard the good flag next to it. Its text spells out 0.8, so that row
    // has to change along with k_DefaultMasterVolume.
    const SettingsCase cases[] = {
        {R"({"SaveKey": "k"})", fallback, false, ""},
        {R"({"masterVolume": 0.25, "muted": true})", 0.25f, true, ""},
        {R"({"masterVolume": 0, "muted": false})", 0.0f, false, ""},
        {R"({"masterVolume": 1})", 1.0f, false, ""},
        {R"({"masterVolume": 1.5, "muted": true})", fallback, true,
         "config/Settings.json: /masterVolume: expected a number from 0 to 1, found 1.5; using 0.8"},
        {R"({"masterVolume": -0.1})", fallback, false, "/masterVolume: expected a number from 0 to 1, found -0.1"},
        {R"({"masterVolume": "loud"})", fallback, false, "/masterVolume: expected a number from 0 to 1, found \"loud\""},
        {R"({"masterVolume": null})", fallback, false, "/masterVolume"},
        {R"({"masterVolume": 0.5, "muted": "yes"})", 0.5f, false,
         "config/Settings.json: /muted: expected true or false, found \"yes\"; using false"},
        {R"({"muted": 1})", fallback, false, "/muted: expected true or false, found 1"},
        {R"([0.5, true])", fallback, false, "config/Settings.json: expected an object"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> problems;
        const SoundSettings settings =
            SoundSettings::FromJson(engine::Json::parse(c.json), "config/Settings.json", problems);
        EXPECT_FLOAT_EQ(settings.MasterVolume, c.volume);
        EXPECT_EQ(settings.Muted, c.muted);
        if (std::string(c.problem).empty()) {
            // The streamed front() is evaluated only when the expectation fails, that is when the
            // list is not empty.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        }
    }
}

TEST(SoundSettings, AFileThatDoesNotParseGivesTheDefaultsAndSaysWhere)
{
    const std::filesystem::path dir = support::MakeTempDir("tg-sound-settings-");
    const std::filesystem::path path = dir / "Settings.json";
    // The text stops after the comma, so the 0.3 must not be taken over. The temporary stream
    // closes at the end of the statement, before FromFile reads the file.
    std::ofstream(path) << R"({"masterVolume": 0.3,)";
    std::vector<std::string> problems;
    const SoundSettings settings = SoundSettings::FromFile(path, "config/Settings.json", problems);
    // Removed before the checks, because a failing ASSERT_EQ leaves the test at once.
    std::filesystem::remove_all(dir);
    EXPECT_FLOAT_EQ(settings.MasterVolume, SoundSettings::k_DefaultMasterVolume);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("config/Settings.json"), std::string::npos) << problems.front();
    EXPECT_NE(problems.front().find("defaults"), std::string::npos) << problems.front();
}

TEST(SoundSettings, TheShippedSettingsHoldUsableStartValues)
{
    std::vector<std::string> problems;
    const SoundSettings settings = SoundSettings::FromFile(std::filesystem::path(TG_SOURCE_ASSETS) / "config/Settings.json",
                                                           "config/Settings.json", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    // A volume of 0 would be valid but silent, so the shipped value has to be above it.
    EXPECT_GT(settings.MasterVolume, 0.0f);
    EXPECT_FALSE(settings.Muted);
}

}  // namespace
