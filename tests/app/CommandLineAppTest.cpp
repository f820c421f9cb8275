// A wrong command line is refused before the game starts: exit code 2 and one line that
// names the option and what it needs.
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A command line and the refusal it must get.
struct Refused {
    std::vector<std::string> Args;
    // Held without the line break, which the comparison adds.
    std::string Message;  // the whole line printed
};

// Runs the app once per row and compares its complete output, so a changed wording in the option
// parser has to be changed in this table too.
TEST(CommandLineApp, RefusesEachWrongArgumentListWithOneLine)
{
    // The rows cover empty values, options that need or exclude one another, and numbers outside
    // their range. For --frames, 2147483648 is one past the largest 32-bit signed value, while
    // 99999999999999999999 does not fit in 64 bits either, so both sizes of overflow must end in
    // the same message, quoting the text as typed.
    const Refused cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a folder; leave the option out to use the platform's data folder"},
        {{"--screenshot", ""}, "--screenshot needs the name of the PNG file to write"},
        {{"--at-frame", "5"}, "--at-frame requires --screenshot"},
        {{"--frames", "3", "--screenshot", "shot.png", "--at-frame", "4"},
         "--at-frame 4 is after the last frame (--frames 3); the screenshot would never be taken"},
        {{"--headless", "--screenshot", "shot.png"},
         "--screenshot needs a window; leave out --headless (use xvfb-run where there is no display)"},
        // Every numeric option reads its range as a person writes it, at both ends and past them.
        {{"--frames", "0"}, "--frames must be a whole number from 1 to 2147483647, not \"0\""},
        {{"--frames", "-3"}, "--frames must be a whole number from 1 to 2147483647, not \"-3\""},
        {{"--frames", "2147483648"}, "--frames must be a whole number from 1 to 2147483647, not \"2147483648\""},
        {{"--frames", "99999999999999999999"},
         "--frames must be a whole number from 1 to 2147483647, not \"99999999999999999999\""},
        {{"--frames", "2.5"}, "--frames must be a whole number from 1 to 2147483647, not \"2.5\""},
        {{"--frames", "ten"}, "--frames must be a whole number from 1 to 2147483647, not \"ten\""},
        {{"--at-frame", "0", "--screenshot", "shot.png"},
         "--at-frame must be a whole number from 1 to 2147483647, not \"0\""},
        {{"--seed", "-1"}, "--seed must be a whole number from 0 to 4294967295, not \"-1\""},
        {{"--seed", "4294967296"}, "--seed must be a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--runs", "3"}, "--runs requires --autoplay"},
        {{"--run-budget", "100"}, "--run-budget requires --autoplay"},
        {{"--autoplay", "--runs", "0"}, "--runs must be a whole number from 1 to 2147483647, not \"0\""},
        {{"--autoplay", "--runs", "2", "--frames", "5"}, "--runs ends the game after its runs; leave out --frames"},
        {{"--autoplay", "--level-test", "2", "--runs", "1"},
         "--runs counts claimed runs and the level test claims none; use --frames"},
    };
    for (const Refused& c : cases) {
        const support::AppResult run = support::RunApp(c.Args);
        // Adds the argument list to any failure below, since the rows share the same two checks.
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        // Code 2 sets a wrong command line apart from code 1, which the app gives for content it
        // cannot load.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        // Equality rather than a search: a second line, or any log output from a game that had
        // begun to start, would fail here.
        EXPECT_EQ(run.output, c.Message + "\n");
    }
}

// Values on the edge of a range must pass where the table above shows their neighbours refused:
// seed 4294967295 runs while 4294967296 does not, and seed 0 runs while -1 does not. One frame is
// the lower end of --frames and keeps both runs short.
TEST(CommandLineApp, TheEndsOfEachRangeAreAccepted)
{
    const std::string data = support::MakeTempDir("tg-cli-");
    const support::AppResult run =
        support::RunApp({"--headless", "--frames", "1", "--seed", "4294967295", "--data-dir", data});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Uses the same data folder again, so this run starts on whatever the first one left there.
    const support::AppResult zeroSeed = support::RunApp({"--headless", "--frames", "1", "--seed", "0", "--data-dir", data});
    EXPECT_EQ(zeroSeed.exitCode, 0) << zeroSeed.output;
    std::filesystem::remove_all(data);

    const support::AppResult help = support::RunApp({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("2 a wrong command line"), std::string::npos) << "the exit codes are documented";
}

}  // namespace
