// Whole play-throughs in child processes: a seeded game ends on the same state hash every
// time and on another one from another seed; a play-through recorded in the window replays
// headless to the same end; a replay tells when its content or its starting saves are not
// the recording's; a broken replay file is refused before anything plays.
#include "game/core/GameSession.h"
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

// The hash of the "state hash: <hex>" line, or empty when there is none or more than one.
std::string StateHashOf(const std::string& output)
{
    // Only lines that begin with the prefix count, since rfind with position 0 tries no later
    // column. The prefix is 12 characters long, so substr(12) leaves just the hash.
    std::istringstream in(output);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("state hash: ", 0) == 0) {
            found.push_back(line.substr(12));
        }
    }
    // Two hash lines are as ambiguous as none, so both give an empty string, which callers reject
    // by checking the size or emptiness before they rely on the hash.
    return found.size() == 1 ? found.front() : std::string();
}

// Binary mode keeps each byte as it was written, so offsets and line counts taken from the text
// fit the file.
std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test as many fresh folders as it asks for and keeps their paths for removal.
// Play-throughs share no saves unless a test passes the same folder twice on purpose.
class ReplayAppTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // GoogleTest runs this even when an ASSERT ends the test early, so the folders go away on
        // failure too.
        for (const std::string& folder : m_Folders) {
            fs::remove_all(folder);
        }
    }
    // The path is stored for removal and returned as a copy, so it stays good when a later call
    // makes the vector reallocate.
    std::string Folder() { return m_Folders.emplace_back(support::MakeTempDir("tg-replay-")); }
    // A private copy lets a test change the content without touching the source assets that other
    // tests read.
    std::string Assets() { return m_Folders.emplace_back(support::CopyToTempDir(TG_SOURCE_ASSETS, "tg-replay-assets-")); }

    // A short headless play-through by the bot, recorded from a fresh data folder.
    std::string RecordHeadless(int frames)
    {
        // The replay file and the saves get separate folders, so the recording starts from an
        // empty data folder that doesn't hold its own output.
        const std::string file = Folder() + "/play.replay";
        const support::AppResult run = support::RunApp({"--headless", "--autoplay", "--frames", std::to_string(frames),
                                                        "--record", file, "--data-dir", Folder()});
        // These checks are EXPECT because GoogleTest's fatal assertions compile only in functions
        // that return void, and this one returns the path. A failed recording therefore marks the
        // test failed but lets it go on.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        m_RecordedHash = StateHashOf(run.output);
        EXPECT_FALSE(m_RecordedHash.empty()) << run.output;
        return file;
    }

    // Set by RecordHeadless and empty until then. It holds the end state of the latest recording,
    // to compare with what a replay prints.
    std::string m_RecordedHash;

private:
    std::vector<std::string> m_Folders;
};

TEST_F(ReplayAppTest, ASeededGameEndsOnTheSameStateEveryTimeAndAnotherSeedElsewhere)
{
    // The bound is an option name, --runs or --frames, and count is its value. Each call takes a
    // new data folder; with a shared one the second play would start from the first one's saves
    // and could end elsewhere with the same seed.
    const auto play = [this](const char* seed, const char* bound, const char* count) {
        const support::AppResult run =
            support::RunApp({"--headless", "--autoplay", bound, count, "--seed", seed, "--data-dir", Folder()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return StateHashOf(run.output);
    };
    const std::string first = play("11", "--runs", "3");
    // Sixteen digits is the full hash. The check also stops an empty result here, which would
    // otherwise equal another empty result below.
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(play("11", "--runs", "3"), first) << "the same seed and input end on the same state";
    // Three whole runs can end alike whatever the bot's timing (the same crates bought, the
    // same rewards); in the middle of a run the seed's timing shows in where things stand.
    const std::string midRun = play("11", "--frames", "1500");
    EXPECT_EQ(play("11", "--frames", "1500"), midRun);
    EXPECT_NE(play("12", "--frames", "1500"), midRun) << "another seed plays another game";
}

TEST_F(ReplayAppTest, APlayThroughRecordedInTheWindowReplaysHeadlessToTheSameEnd)
{
    // A window needs an X display, so without one the test is skipped, not failed.
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (the test command runs the tests under xvfb-run)";
    }
    const std::string file = Folder() + "/window.replay";
    // Each play starts from fresh saves of its own: the window saves the progress as it closes.
    const std::string recordFolder = Folder() + "/recorded";
    const std::string replayFolder = Folder() + "/replayed";
    // The leak check is switched off because a leak report at exit would change the exit code that
    // is checked next.
    const support::AppResult recorded =
        support::RunApp({"--autoplay", "--frames", "900", "--record", file, "--data-dir", recordFolder},
                        {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string windowHash = StateHashOf(recorded.output);
    ASSERT_FALSE(windowHash.empty()) << recorded.output;
    const std::string text = FileText(file);
    // The leading newline ties the match to the start of a line, so this is an event of frame 1
    // and not the tail of a larger frame number such as 11.
    EXPECT_NE(text.find("\n1 screen "), std::string::npos) << "the window's size is part of the input";
    EXPECT_NE(text.find(" down "), std::string::npos) << "the bot's presses are recorded";
    EXPECT_NE(text.find(" move "), std::string::npos) << "and its steering in the run";
    EXPECT_NE(text.find("\nend "), std::string::npos);

    // Neither --autoplay nor --frames is given: the input and the length come from the file alone,
    // and both options are refused beside --replay.
    const support::AppResult replayed =
        support::RunApp({"--headless", "--replay", file, "--data-dir", replayFolder});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(StateHashOf(replayed.output), windowHash) << replayed.output;
    EXPECT_NE(replayed.output.find("ended on the recorded state " + windowHash), std::string::npos) << replayed.output;
    EXPECT_EQ(replayed.output.find("[warning]"), std::string::npos) << "same content, same fresh saves";
}

TEST_F(ReplayAppTest, AReplayTellsWhenItsContentIsNotTheRecordingsAndStillPlays)
{
    const std::string file = RecordHeadless(240);
    const std::string assets = Assets();
    {
        // Appending a newline changes the file's bytes but not the JSON's meaning, so the content
        // hash differs while the game plays the same. The temporary stream closes at the end of
        // the statement, before the child process reads the file.
        std::ofstream(fs::path(assets) / "config/Settings.json", std::ios::app) << "\n";
    }
    const support::AppResult replayed =
        support::RunApp({"--headless", "--replay", file, "--assets", assets, "--data-dir", Folder()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    const std::size_t warning = replayed.output.find("recorded with content ");
    // This has to be fatal, because the offset is used in substr below, which throws when given
    // npos.
    ASSERT_NE(warning, std::string::npos) << replayed.output;
    // Cuts out the rest of the warning's line, so the check for the playing content can't be met
    // by text on some other line.
    const std::string line = replayed.output.substr(warning, replayed.output.find('\n', warning) - warning);
    EXPECT_NE(line.find(", playing content "), std::string::npos) << line;
    EXPECT_LT(warning, replayed.output.find("GameMain: state Init")) << "told before anything plays";
    EXPECT_EQ(StateHashOf(replayed.output), m_RecordedHash) << "a blank line changes nothing in the game";
}

TEST_F(ReplayAppTest, AReplayFromOtherSavesTellsSoAndThatItEndedElsewhere)
{
    const std::string file = RecordHeadless(240);
    const std::string played = Folder();
    // One whole run leaves progress in the played folder. Replaying there starts from other saves
    // than the recording, which began in an empty folder.
    const support::AppResult earlier =
        support::RunApp({"--headless", "--autoplay", "--runs", "1", "--data-dir", played});
    ASSERT_EQ(earlier.exitCode, 0) << earlier.output;

    const support::AppResult replayed = support::RunApp({"--headless", "--replay", file, "--data-dir", played});
    EXPECT_NE(replayed.output.find("recorded from saves "), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("the data folder " + played + " holds saves "), std::string::npos) << replayed.output;
    // Other content alone still exits with 0 when the end state matches, as in the test above;
    // here the replay ends on another state, and that makes the exit code 1.
    EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("the recording ended on " + m_RecordedHash + " after 240"), std::string::npos)
        << replayed.output;
}

TEST_F(ReplayAppTest, ABrokenReplayFileIsRefusedWithItsLineBeforeAnythingPlays)
{
    const std::string file = RecordHeadless(60);
    std::string text = FileText(file);
    // Finds the newline before the end line, so end + 1 is where that line starts.
    const std::size_t end = text.find("\nend ");
    ASSERT_NE(end, std::string::npos) << text;
    // Gives the 1-based number of the end line, which the inserted line takes over. In "a\nb\nend"
    // the match is at offset 3 with one newline before it, and 1 + 2 = 3 is the line of "end".
    const int endLine = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n')) + 2;
    text.insert(end + 1, "61 press 1 2\n");
    // The temporary stream is closed by the end of this statement, so the whole text is on disk
    // before the child opens it.
    std::ofstream(file, std::ios::binary) << text;

    const std::string data = Folder();
    const support::AppResult replayed = support::RunApp({"--headless", "--replay", file, "--data-dir", data});
    EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
    EXPECT_NE(replayed.output.find(file + ":" + std::to_string(endLine) + ": unknown event \"press\""), std::string::npos)
        << replayed.output;
    EXPECT_EQ(replayed.output.find("GameMain"), std::string::npos) << "nothing played";
    // The folder was created empty for this replay, so a single file in it would mean that the
    // game had started on its saves before the refusal.
    EXPECT_TRUE(fs::is_empty(data)) << "no save was touched";
}

TEST_F(ReplayAppTest, RecordAndReplayNeedADataFolderAndTakeNothingTheRecordingFixes)
{
    // The recording is a good one, so each refusal below comes from the options and not from the
    // file.
    const std::string file = RecordHeadless(30);
    // Each case breaks one rule: the first two leave out the data folder, and the other three add
    // an option that would compete with the seed, input or length held in the recording.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } k_Cases[] = {
        {{"--headless", "--replay", file}, "--replay requires --data-dir"},
        {{"--headless", "--record", Folder() + "/x.replay"}, "--record requires --data-dir"},
        {{"--headless", "--replay", file, "--data-dir", Folder(), "--seed", "3"}, "--seed excludes --replay"},
        {{"--headless", "--replay", file, "--data-dir", Folder(), "--autoplay"}, "--autoplay excludes --replay"},
        {{"--headless", "--replay", file, "--data-dir", Folder(), "--frames", "9"}, "--frames excludes --replay"},
    };
    for (const auto& c : k_Cases) {
        const support::AppResult run = support::RunApp(c.args);
        // Exit code 2 marks a command line that is refused, as against 1 for a replay file that is
        // refused or ends on another state.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
