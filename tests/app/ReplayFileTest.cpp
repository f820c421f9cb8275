// The replay file: what --record writes reads back to the same play-through, every pointer
// position comes back to the very pixel it was recorded at, and a file that is not a whole
// replay is refused naming its line.
#include "ReplayFile.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using app::Replay;
using app::ReplayEvent;
using app::ReplayFile;

// The three hashes differ from each other, so a reader that swapped two fields would be caught.
const char* const k_Content = "0123456789abcdef";
const char* const k_Saves = "fedcba9876543210";
const char* const k_State = "00112233aabbccdd";

Replay Start()
{
    Replay start;
    // Above 2147483647, the largest signed 32-bit value, but within unsigned range, so a seed that
    // passed through a signed int would not come back the same.
    start.Seed = 4000000000u;
    start.ContentHash = k_Content;
    start.SavesHash = k_Saves;
    return start;
}

// Sends text through a real file, because Read takes a path and its error messages begin with that
// path; File() gives tests the same path to compare.
class ReplayFileTest : public ::testing::Test {
protected:
    Replay ReadText(const std::string& text)
    {
        m_Folder.Write("play.replay", text);
        return ReplayFile::Read(File());
    }
    [[nodiscard]] std::string File() const { return (m_Folder.Root() / "play.replay").string(); }

    support::ContentFolder m_Folder;
};

TEST_F(ReplayFileTest, WhatIsWrittenReadsBackAsTheSamePlayThrough)
{
    // The screen, pointer and end functions return a line without its newline, which the caller
    // adds; Header already ends its own last line. Down and Move share frame 3, so several events
    // in one frame must keep their order.
    const std::string text = ReplayFile::Header(Start()) + ReplayFile::ScreenLine(1, {540, 960}) + "\n" +
                             ReplayFile::PointerLine(3, ReplayEvent::Kind::Down, {270.0f, 720.0f}, {540, 960}) + "\n" +
                             ReplayFile::PointerLine(3, ReplayEvent::Kind::Move, {271.5f, 719.0f}, {540, 960}) + "\n" +
                             ReplayFile::PointerLine(9, ReplayEvent::Kind::Up, {300.0f, 700.0f}, {540, 960}) + "\n" +
                             ReplayFile::EndLine(12, k_State) + "\n";
    const Replay replay = ReadText(text);
    EXPECT_EQ(replay.Seed, 4000000000u);
    EXPECT_EQ(replay.ContentHash, k_Content);
    EXPECT_EQ(replay.SavesHash, k_Saves);
    EXPECT_EQ(replay.Frames, 12);
    EXPECT_EQ(replay.EndState, k_State);
    ASSERT_EQ(replay.Events.size(), 4u);
    EXPECT_EQ(replay.Events[0].Type, ReplayEvent::Kind::Screen);
    EXPECT_EQ(replay.Events[0].Size, glm::ivec2(540, 960));
    EXPECT_EQ(replay.Events[1].Type, ReplayEvent::Kind::Down);
    EXPECT_EQ(replay.Events[1].Frame, 3);
    // The window is 540 x 960, half of the stored screen on both axes: 270 * 1080 / 540 = 540 and
    // 720 * 1920 / 960 = 1440.
    EXPECT_EQ(replay.Events[1].Position, glm::dvec2(540.0, 1440.0)) << "kept in the 1080 x 1920 screen";
    EXPECT_EQ(replay.Events[2].Type, ReplayEvent::Kind::Move);
    EXPECT_EQ(replay.Events[3].Type, ReplayEvent::Kind::Up);
    EXPECT_EQ(replay.Events[3].Frame, 9);
    EXPECT_NE(text.find("\n3 down 540 1440\n"), std::string::npos) << "short where the numbers are round:\n" << text;
}

TEST_F(ReplayFileTest, EveryPositionComesBackToTheSamePixelInTheWindowItWasRecordedIn)
{
    // The sizes cover a factor of exactly two, no scaling, other proportions such as 777 x 1333
    // whose factors are not finite decimals, and the extremes of 1 and 16384 pixels.
    const glm::ivec2 k_Screens[] = {{540, 960}, {1080, 1920}, {600, 1000}, {777, 1333}, {1, 1}, {16384, 9}};
    // A fixed seed gives the same positions on every run with the same library, so a failure can
    // be repeated.
    std::mt19937 random(5);
    for (const glm::ivec2 screen : k_Screens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        // Edge positions come before the random ones: both corners, a value near zero, a negative
        // one outside the window, and negative zero, which compares equal to zero.
        std::vector<glm::vec2> positions = {{0.0f, 0.0f}, {static_cast<float>(screen.x), static_cast<float>(screen.y)},
                                            {0.1f, 1e-7f}, {-3.25f, -0.0f}};
        std::uniform_real_distribution<float> x(0.0f, static_cast<float>(screen.x));
        std::uniform_real_distribution<float> y(0.0f, static_cast<float>(screen.y));
        for (int i = 0; i < 200; ++i) {
            positions.emplace_back(x(random), y(random));
        }
        std::string text = ReplayFile::Header(Start());
        for (const glm::vec2 p : positions) {
            // All the moves lie on frame 1, which is allowed because frames may repeat but not go
            // backwards.
            text += ReplayFile::PointerLine(1, ReplayEvent::Kind::Move, p, screen) + "\n";
        }
        const Replay replay = ReadText(text + ReplayFile::EndLine(1, k_State) + "\n");
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(replay.Events.size(), positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const glm::vec2 back = ReplayFile::ToPixels(replay.Events[i].Position, screen);
            // The comparison is exact, with no tolerance. Scaling to the stored screen, printing,
            // parsing and scaling back must together land on the same float, or a replayed press
            // could differ from the recorded one.
            EXPECT_EQ(back.x, positions[i].x) << i;
            EXPECT_EQ(back.y, positions[i].y) << i;
        }
    }
}

TEST_F(ReplayFileTest, AFileThatIsNoWholeReplayIsRefusedNamingItsLine)
{
    const std::string head = "tallowgate replay 1\nseed 11\ncontent 0123456789abcdef\nsaves fedcba9876543210\n";
    const std::string end = "end 100 00112233aabbccdd\n";
    const struct {
        std::string text;
        int line;
        const char* says;
    } k_Cases[] = {
        {"", 1, "this is not a replay written by --record"},
        {"tallowgate replay 2\n" + end, 1, "expected \"tallowgate replay 1\""},
        {head + "12 down 540\n" + end, 5, "expected \"FRAME down|up|move X Y\", found \"12 down 540\""},
        {head + "12 tap 540 900\n" + end, 5, "unknown event \"tap\""},
        {head + "12 down 540 nine\n" + end, 5, "position \"nine\" is not a number"},
        {head + "12 down 540 nan\n" + end, 5, "position \"nan\" is not a number"},
        {head + "0 down 540 900\n" + end, 5, "frame \"0\" is not a whole number from 1 to"},
        {head + "# a note\n\n40 down 1 1\n12 up 1 1\n" + end, 8, "frame 12 comes after frame 40"},
        {head + "12 screen 0 960\n" + end, 5, "width \"0\" is not a whole number from 1 to 16384"},
        {head + "12 down 1 1\n", 6, "the recording was cut short"},
        {head + "120 down 1 1\n" + end, 6, "ends at frame 100, before its event at frame 120"},
        {head + end + "101 up 1 1\n", 6, "\"101 up 1 1\" follows the \"end\" line"},
        {head + "end 100 xyz\n", 5, "state \"xyz\" is not a hash of 16 hexadecimal digits"},
        {"tallowgate replay 1\nseed 11\n1 down 1 1\n" + end, 3, "an event before the content line"},
        {head + "1 down 1 1\nseed 12\n" + end, 6, "\"seed\" belongs before the first event"},
        {"tallowgate replay 1\nseed -1\n", 2, "seed \"-1\" is not a whole number"},
    };
    for (const auto& c : k_Cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)ReadText(c.text);
            // This failure is not fatal, so the remaining cases still run. An exception of another
            // type isn't caught below and fails the test.
            ADD_FAILURE() << "read without complaint";
        } catch (const app::ReplayFileError& e) {
            const std::string message = e.what();
            // rfind with position 0 requires the message to begin with path, line number and
            // colon, so a right explanation on the wrong line still fails.
            EXPECT_EQ(message.rfind(File() + ":" + std::to_string(c.line) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

}  // namespace
