// The bot playing the whole game headless in a child process: the runs it completes, the
// reports and the save it leaves, the same game again from the same seed, and a clear line
// when a run cannot finish.
#include "support/RunApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> Reports(const fs::path& data)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line of `output` that starts with `prefix`, or empty.
std::string LineStarting(const std::string& output, const std::string& prefix)
{
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return line;
        }
    }
    return {};
}

nlohmann::json DecodedPlayerSave(const fs::path& data)
{
    const support::AppResult decoded = support::RunApp({"--decode-save", (data / "PlayerSaveData.json").string()});
    EXPECT_EQ(decoded.exitCode, 0) << decoded.output;
    return nlohmann::json::parse(decoded.output, nullptr, false);
}

class AutoPlayAppTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& folder : m_Folders) {
            fs::remove_all(folder);
        }
    }
    std::string Folder() { return m_Folders.emplace_back(support::MakeTempDir("tg-autoplay-")); }

private:
    std::vector<std::string> m_Folders;
};

TEST_F(AutoPlayAppTest, ThreeSeededRunsReportEachLevelAndSaveTheClaimedRewardsTheSameEachTime)
{
    const std::string first = Folder();
    const std::string second = Folder();
    const support::AppResult a =
        support::RunApp({"--headless", "--autoplay", "--runs", "3", "--seed", "7", "--data-dir", first});
    const support::AppResult b =
        support::RunApp({"--headless", "--autoplay", "--runs", "3", "--seed", "7", "--data-dir", second});
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;

    const auto reports = Reports(first);
    ASSERT_EQ(reports.size(), 6u);
    std::int64_t rewards = 0;
    for (std::size_t run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const nlohmann::json& started = reports[2 * run];
        const nlohmann::json& completed = reports[2 * run + 1];
        EXPECT_EQ(started["event"], "level_started");
        EXPECT_EQ(completed["event"], "level_completed");
        EXPECT_EQ(started["level"], static_cast<int>(run) + 1);
        EXPECT_EQ(completed["level"], static_cast<int>(run) + 1);
        rewards += completed["reward"].get<std::int64_t>();
    }
    EXPECT_EQ(reports[1]["reward"], 527) << "the first level pays its fixed reward";

    const nlohmann::json save = DecodedPlayerSave(first);
    EXPECT_EQ(save["Money"], rewards) << "the balance is the sum of the claimed rewards";
    EXPECT_EQ(save["GameLevel"], 4);

    const std::string finalLine = LineStarting(a.output, "autoplay: 3 levels played, money " + std::to_string(rewards));
    EXPECT_FALSE(finalLine.empty()) << a.output;
    EXPECT_EQ(LineStarting(b.output, "autoplay: 3 levels played"), finalLine) << "the same seed plays the same game";
    EXPECT_EQ(FileBytes(fs::path(first) / "PlayerSaveData.json"), FileBytes(fs::path(second) / "PlayerSaveData.json"));
}

TEST_F(AutoPlayAppTest, ThirteenRunsPlayTheRegularLevelsThenLoopBackToTheFourth)
{
    const std::string data = Folder();
    const support::AppResult run = support::RunApp({"--headless", "--autoplay", "--runs", "13", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const char* levels[] = {"Level01", "Level02", "Level03", "Level04", "Level05", "Level06", "Level07",
                            "Level08", "Level09", "Level10", "Level04", "Level05", "Level06"};
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string claimed = "autoplay: run " + std::to_string(i + 1) + " (" + levels[i] + ") claimed ";
        EXPECT_NE(run.output.find(claimed), std::string::npos) << "every run is finished and claimed";
    }
    EXPECT_EQ(Reports(data).size(), 26u);
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_FALSE(LineStarting(run.output, "autoplay: 13 levels played").empty()) << run.output;
    EXPECT_EQ(DecodedPlayerSave(data)["GameLevel"], 14);
}

TEST_F(AutoPlayAppTest, ARunThatCannotFinishWithinItsBudgetFailsNamingTheRun)
{
    const std::string data = Folder();
    const support::AppResult run =
        support::RunApp({"--headless", "--autoplay", "--runs", "2", "--run-budget", "300", "--data-dir", data});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("autoplay: run 1 (Level01) did not finish within 300 frames (5 s of game time); the runner "
                              "stood at z "),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(LineStarting(run.output, "autoplay: 0 levels played").empty()) << "the closing line still comes";
}

}  // namespace
