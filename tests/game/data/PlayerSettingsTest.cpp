// The player's settings file: what each value reads as, what a bad one falls back to and how
// it is reported, and that the game writes the file only when it is missing.
#include "game/data/PlayerSettings.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Tallowgate::PlayerSettings;

// Returns the whole file as one string. A file that can't be opened gives an empty string, not an
// error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlayerSettings, EachBadValueKeepsItsDefaultAndIsNamedWithTheFileAndKey)
{
    // The defaults are full volume, not muted and haptics on, as the expected values below spell
    // out.
    const PlayerSettings defaults;
    // A bad value costs only itself: with volume 1.5 and muted true, volume falls back to 1.0 and
    // muted stays true. Both ends of the range, 0 and 1, are accepted. Text that isn't a JSON
    // object gives all the defaults and a single problem for the file as a whole.
    const struct {
        const char* Text;
        PlayerSettings Expected;
        const char* Problem;  // empty: none expected
    } cases[] = {
        {R"({"volume": 0.25, "muted": true, "haptics": false})", {0.25f, true, false}, ""},
        {R"({"volume": 0, "muted": false, "haptics": true})", {0.0f, false, true}, ""},
        {R"({"volume": 1})", {1.0f, false, true}, ""},
        {R"({})", defaults, ""},
        {R"({"volume": 1.5, "muted": true})", {1.0f, true, true},
         "settings.json: \"volume\": expected a number from 0 to 1, found 1.5; using 1.0"},
        {R"({"volume": -0.1})", defaults, "\"volume\": expected a number from 0 to 1, found -0.1"},
        {R"({"volume": "loud", "haptics": false})", {1.0f, false, false}, "\"volume\": expected a number from 0 to 1, found \"loud\""},
        {R"({"volume": null})", defaults, "\"volume\": expected a number from 0 to 1, found null"},
        {R"({"muted": "yes", "volume": 0.5})", {0.5f, false, true},
         "settings.json: \"muted\": expected true or false, found \"yes\"; using false"},
        {R"({"haptics": 0})", defaults, "\"haptics\": expected true or false, found 0; using true"},
        {R"({"volume": 0.5, "colour": "red"})", {0.5f, false, true}, "\"colour\" is not a setting the game knows"},
        {R"([0.5, true, true])", defaults, "settings.json: not a JSON object"},
        {R"({"volume": 0.5,)", defaults, "settings.json: not a JSON object"},
        {"", defaults, "settings.json: not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<std::string> problems;
        const PlayerSettings read = PlayerSettings::Parse(c.Text, "settings.json", problems);
        // Compared one by one so that a failure shows which setting is off.
        EXPECT_EQ(read.Volume, c.Expected.Volume);
        EXPECT_EQ(read.Muted, c.Expected.Muted);
        EXPECT_EQ(read.Haptics, c.Expected.Haptics);
        if (std::string(c.Problem).empty()) {
            // The streamed message is evaluated only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // Has to be an ASSERT: it leaves the test before front() is called on an empty list.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems.front().find(c.Problem), std::string::npos) << problems.front();
        }
    }
}

TEST(PlayerSettings, TheFirstStartWritesTheDefaultsThatReadBackAsTheDefaults)
{
    support::ContentFolder folder;
    // The folder is still empty here, so this call has to create the file as well as return the
    // defaults.
    const PlayerSettings created = PlayerSettings::LoadOrCreate(folder.Root());
    EXPECT_EQ(created, PlayerSettings{});
    const std::filesystem::path file = folder.Root() / PlayerSettings::k_FileName;
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    std::vector<std::string> problems;
    // Goes through Parse and not LoadOrCreate, since only Parse hands back the problems it found.
    EXPECT_EQ(PlayerSettings::Parse(ReadFile(file), "file", problems), PlayerSettings{});
    EXPECT_TRUE(problems.empty());
    for (const char* key : {"\"volume\"", "\"muted\"", "\"haptics\""}) {
        EXPECT_NE(ReadFile(file).find(key), std::string::npos) << key << " is there for the player to edit";
    }

    // 0.3 has no exact binary form, so the equality below holds only if ToText writes enough
    // digits to get the same float back.
    const PlayerSettings written{0.3f, true, false};
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadOrCreate reads it.
    std::ofstream(file) << written.ToText();
    EXPECT_EQ(PlayerSettings::LoadOrCreate(folder.Root()), written);
}

TEST(PlayerSettings, AFileWithBadValuesIsLeftAsThePlayerWroteIt)
{
    // One text with a value out of range, one that isn't JSON and one with a value of the wrong
    // type. Writing the defaults over any of them would lose what the player typed, such as the
    // valid muted in the first.
    for (const char* text : {R"({"volume": 7, "muted": true})", "not json at all", R"({"haptics": "off"})"}) {
        SCOPED_TRACE(text);
        support::ContentFolder folder;
        folder.Write(std::string(PlayerSettings::k_FileName), text);
        (void)PlayerSettings::LoadOrCreate(folder.Root());
        EXPECT_EQ(ReadFile(folder.Root() / PlayerSettings::k_FileName), text);
    }
    support::ContentFolder folder;
    // A folder under the file's name can be neither read nor replaced as a file, and the load
    // still has to return usable settings.
    folder.MakeFolder(std::string(PlayerSettings::k_FileName));
    EXPECT_EQ(PlayerSettings::LoadOrCreate(folder.Root()), PlayerSettings{}) << "a folder in its place: the defaults";
    EXPECT_TRUE(std::filesystem::is_directory(folder.Root() / PlayerSettings::k_FileName)) << "and it stays";
}

}  // namespace
