// The publisher SDK stand-in: ready on the next frame of its own world, reports appended to
// analytics.jsonl in that world's data folder.
#include "engine/platform/HarborlightSdk.h"

#include "engine/platform/DataFolder.h"
#include "engine/scene/World.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A file that can't be opened gives an empty list, so callers check the size before they index.
std::vector<std::string> ReportLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Both folders are made with the fixture, before the test body runs. The worlds are locals of the
// test bodies, so they are gone before TearDown removes the folders they report into.
class HarborlightSdkTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        std::filesystem::remove_all(m_FolderA);
        std::filesystem::remove_all(m_FolderB);
    }

    std::filesystem::path m_FolderA = support::MakeTempDir("tg-sdk-a-");
    std::filesystem::path m_FolderB = support::MakeTempDir("tg-sdk-b-");
};

TEST_F(HarborlightSdkTest, TwoWorldsReportIntoTheirOwnDataFolders)
{
    engine::World a;
    engine::World b;
    a.Services().Get<engine::DataFolder>().SetPath(m_FolderA);
    b.Services().Get<engine::DataFolder>().SetPath(m_FolderB);
    auto& sdkA = a.Services().Get<engine::HarborlightSdk>();
    auto& sdkB = b.Services().Get<engine::HarborlightSdk>();

    // Reports go out without Initialize having been called. The uneven counts, one for a and two
    // for b, would show a shared file or a swapped folder.
    sdkA.LevelStarted(3);
    sdkB.LevelStarted(8);
    sdkB.LevelCompleted(8);

    EXPECT_EQ(sdkA.ReportFile(), m_FolderA / "analytics.jsonl");
    const auto linesA = ReportLines(m_FolderA / "analytics.jsonl");
    const auto linesB = ReportLines(m_FolderB / "analytics.jsonl");
    ASSERT_EQ(linesA.size(), 1u);
    ASSERT_EQ(linesB.size(), 2u);
    // Only the event and level are matched here; the start of the whole line is checked in a later
    // test.
    EXPECT_NE(linesA[0].find(R"("event":"level_started","level":3)"), std::string::npos) << linesA[0];
    EXPECT_NE(linesB[1].find(R"("event":"level_completed","level":8)"), std::string::npos) << linesB[1];
}

TEST_F(HarborlightSdkTest, ReadyComesOnTheNextFrameOfItsOwnWorldOnly)
{
    engine::World a;
    engine::World b;
    int readyA = 0;
    int readyB = 0;
    auto& sdkA = a.Services().Get<engine::HarborlightSdk>();
    sdkA.AddReadyListener([&readyA] { ++readyA; });
    b.Services().Get<engine::HarborlightSdk>().AddReadyListener([&readyB] { ++readyB; });
    sdkA.Initialize();
    sdkA.Initialize();  // ignored while pending
    EXPECT_EQ(readyA, 0) << "not before the next frame";
    b.Tick(1.0f / 60.0f);
    EXPECT_EQ(readyA, 0) << "another world's frame does not count";
    // Two frames but one call expected: the listener fires once, neither again on the second frame
    // nor twice for the doubled Initialize.
    a.Tick(1.0f / 60.0f);
    a.Tick(1.0f / 60.0f);
    EXPECT_EQ(readyA, 1);
    EXPECT_EQ(readyB, 0) << "the other world's SDK was never started";
    // This SDK is built directly on world a, whose data folder has not been set in this test.
    EXPECT_TRUE(engine::HarborlightSdk(a).ReportFile().empty()) << "without a data folder reports are only logged";
}

TEST_F(HarborlightSdkTest, EachLineNamesTheEventTheLevelAndTheRunsResult)
{
    engine::World world;
    world.Services().Get<engine::DataFolder>().SetPath(m_FolderA);
    auto& sdk = world.Services().Get<engine::HarborlightSdk>();
    sdk.LevelStarted(4);
    // The given result replaces the default "completed" and adds a reward field; the next call
    // passes none, so its line has no reward at all.
    sdk.LevelCompleted(4, {"prize", 1290});
    sdk.LevelCompleted(5);

    const auto lines = ReportLines(m_FolderA / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[] = {
        R"({"event":"level_started","level":4,"result":"started","unix_ms":)",
        R"({"event":"level_completed","level":4,"result":"prize","reward":1290,"unix_ms":)",
        R"({"event":"level_completed","level":5,"result":"completed","unix_ms":)",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // rfind from position 0 can match only at the very start, so this is a prefix test. The
        // expected texts stop at unix_ms because the time differs on each run.
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].back(), '}') << "one whole object per line";
    }
}

}  // namespace
