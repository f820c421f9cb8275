/*
 * Runs the app without a window and judges it by its exit code and printed log. One test follows
 * the order of the start-up messages, the other checks that a bad option and an empty assets
 * folder each end in failure with a message that names the cause.
 */
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(HeadlessApp, StartsTheGameAfterTheSdkIsReady)
{
    const std::string data = support::MakeTempDir("tg-headless-");
    const support::AppResult run = support::RunApp({"--headless", "--frames", "5", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Gives the offset of a text's first appearance, so comparing two offsets compares the order
    // in which the lines were logged.
    const auto at = [&](const char* text) { return run.output.find(text); };
    EXPECT_NE(at("Harborlight: ready"), std::string::npos) << run.output;
    EXPECT_LT(at("Harborlight: ready"), at("GameMain: state Init"));
    EXPECT_LT(at("GameMain: state Init"), at("GameMain: state Loading"));
    EXPECT_LT(at("GameMain: state Loading"), at("GameMain: state GunBuild"));
    // The first and last appearance share an offset unless the line was logged again.
    EXPECT_EQ(run.output.find("preloaded set instantiated"), run.output.rfind("preloaded set instantiated"))
        << "the preloaded set is built once";
    std::filesystem::remove_all(data);
}

TEST(HeadlessApp, BadArgumentsAndBadContentFailWithAMessage)
{
    const support::AppResult badFrames = support::RunApp({"--headless", "--frames", "-3"});
    EXPECT_NE(badFrames.exitCode, 0);
    EXPECT_NE(badFrames.output.find("--frames"), std::string::npos) << badFrames.output;

    // An existing but empty folder: the first scene is the file the error must name.
    const std::string empty = support::MakeTempDir("tg-assets-");
    const std::string data = support::MakeTempDir("tg-data-");
    const support::AppResult noContent = support::RunApp({"--headless", "--frames", "1", "--assets", empty, "--data-dir", data});
    EXPECT_EQ(noContent.exitCode, 1);
    EXPECT_NE(noContent.output.find("scenes/Main.json: cannot be read"), std::string::npos) << noContent.output;
    std::filesystem::remove_all(empty);
    std::filesystem::remove_all(data);
}

}  // namespace
