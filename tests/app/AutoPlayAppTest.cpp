// The bot playing the whole game headless in a child process: the runs it completes, the
// reports and the save it leaves, the same game again from the same seed, a long game in
// which its workshop play (buying, merging, fitting, taking the guns it wins) ends in save
// files that agree with what it logged, a game whose drags all show and whose unlocks are
// each counted once, and a clear line when a run cannot finish.
#include "support/RunApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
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

// The lines of `output` that contain `text`.
std::vector<std::string> LinesWith(const std::string& output, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

nlohmann::json DecodedSave(const fs::path& data, const std::string& record)
{
    const support::AppResult decoded = support::RunApp({"--decode-save", (data / (record + ".json")).string()});
    EXPECT_EQ(decoded.exitCode, 0) << decoded.output;
    return nlohmann::json::parse(decoded.output, nullptr, false);
}

nlohmann::json DecodedPlayerSave(const fs::path& data)
{
    return DecodedSave(data, "PlayerSaveData");
}

// The sum of the numbers that follow `prefix` on the lines of `output` with `text` and `prefix`.
std::int64_t SumAfter(const std::string& output, const std::string& text, const std::string& prefix)
{
    std::int64_t sum = 0;
    for (const std::string& line : LinesWith(output, text)) {
        if (line.find(prefix) == std::string::npos) {
            continue;
        }
        sum += std::stoll(line.substr(line.find(prefix) + prefix.size()));
    }
    return sum;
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
    const std::int64_t spent = SumAfter(a.output, "autoplay: bought crate", " for ");
    EXPECT_FALSE(LinesWith(a.output, "autoplay: bought crate Lv.").empty()) << "the claimed money buys crates";
    EXPECT_EQ(save["Money"], rewards - spent) << "the balance is the claimed rewards less the crates bought";
    EXPECT_EQ(save["GameLevel"], 4);

    const std::string finalLine =
        LineStarting(a.output, "autoplay: 3 levels played, money " + std::to_string(rewards - spent) + ",");
    EXPECT_FALSE(finalLine.empty()) << a.output;
    EXPECT_EQ(LineStarting(b.output, "autoplay: 3 levels played"), finalLine) << "the same seed plays the same game";
    EXPECT_EQ(FileBytes(fs::path(first) / "PlayerSaveData.json"), FileBytes(fs::path(second) / "PlayerSaveData.json"));
}

// After each claim the bot says which gun the workshop set up, with its stats before any gate,
// and how far the run got. The first two levels end on a bonus block (their farthest rows are
// out of reach); the third has no bonus zone and ends at the prize with the Uzi.
TEST_F(AutoPlayAppTest, EachClaimedRunTellsTheWorkshopGunAndHowFarTheRunGot)
{
    const std::string data = Folder();
    const support::AppResult run =
        support::RunApp({"--headless", "--autoplay", "--runs", "3", "--seed", "7", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::regex outcome(R"(autoplay: run (\d+) gun (\w+) set up at damage ([\d.]+), fire rate ([\d.]+), range )"
                             R"(([\d.]+); ended with (\d+) guns?, (\d+) of (\d+) bonus rows passed, )"
                             R"((the prize reached|short of the prize)$)");
    const std::vector<std::string> lines = LinesWith(run.output, "bonus rows passed");
    ASSERT_EQ(lines.size(), 3u) << run.output;

    struct Expected {
        int Rows;
        bool Prize;
    };
    const Expected expected[] = {{20, false}, {20, false}, {0, true}};
    float previousDamage = 0.0f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(lines[i], m, outcome));
        EXPECT_EQ(std::stoi(m[1]), i + 1) << "one line per run, after its claim";
        EXPECT_EQ(m[2].str(), "Pistol");
        EXPECT_EQ(LinesWith(run.output, "workshop before run " + std::to_string(i + 1) + ": gun " + m[2].str() + ";")
                      .size(),
                  1u)
            << "the gun the workshop showed";
        // Fitted crates move the pistol (2 damage, fire rate 10, range 14 bare; 5, 25 and 20 at
        // most) above its base; gates do not count, so it never passes its maximum.
        const float damage = std::stof(m[3]);
        const float fireRate = std::stof(m[4]);
        const float range = std::stof(m[5]);
        EXPECT_GT(damage, 2.0f);
        EXPECT_LE(damage, 5.0f);
        EXPECT_GE(fireRate, 10.0f);
        EXPECT_LE(fireRate, 25.0f);
        EXPECT_GE(range, 14.0f);
        EXPECT_LE(range, 20.0f);
        EXPECT_GE(damage, previousDamage) << "crates are added, never taken away";
        previousDamage = damage;
        EXPECT_GE(std::stoi(m[6]), 1);
        EXPECT_LE(std::stoi(m[6]), 5);
        const int passed = std::stoi(m[7]);
        EXPECT_EQ(std::stoi(m[8]), expected[i].Rows);
        EXPECT_EQ(m[9] == "the prize reached", expected[i].Prize);
        if (expected[i].Rows > 0) {
            EXPECT_GT(passed, 0) << "the near rows are shot down";
            EXPECT_LT(passed, expected[i].Rows) << "the farthest rows stop the runner";
        } else {
            EXPECT_EQ(passed, 0);
        }
    }
    EXPECT_EQ(LinesWith(run.output, "autoplay: unlocked gun Uzi:").size(), 1u) << "the prize of the third level";
}

// The bot's first crate of level 8 comes in the sixth workshop: the seventh run is the first
// challenge level, whose gun unlock sends the game back to the regular list, which goes on
// past the seventh level and loops back to the fourth.
TEST_F(AutoPlayAppTest, ThirteenRunsPlayTheRegularLevelsWithAChallengeInPlaceOfTheSeventhThenLoopBackToTheFourth)
{
    const std::string data = Folder();
    const support::AppResult run = support::RunApp({"--headless", "--autoplay", "--runs", "13", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const char* levels[] = {"Level01", "Level02", "Level03", "Level04", "Level05", "Level06", "Challenge01",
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

// Forty runs from seed 7: the bot buys, merges and fits as it goes, makes a crate of level 8
// (the next run is a challenge level), wins at least two guns and takes the better ones. The
// save files, decoded, hold what its last look at the workshop and its lines said.
TEST_F(AutoPlayAppTest, FortyRunsBuildTheGunUpReachAChallengeAndUnlockGunsAsTheLogSays)
{
    const std::string data = Folder();
    const support::AppResult run =
        support::RunApp({"--headless", "--autoplay", "--runs", "40", "--seed", "7", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(LinesWith(run.output, "[error]").empty()) << run.output;
    EXPECT_TRUE(LinesWith(run.output, "did not take").empty()) << "every workshop action showed on the screen";
    ASSERT_FALSE(LineStarting(run.output, "autoplay: 40 levels played").empty()) << run.output;

    const std::vector<std::string> buys = LinesWith(run.output, "autoplay: bought crate Lv.");
    const std::vector<std::string> merges = LinesWith(run.output, "autoplay: merged ");
    EXPECT_GT(buys.size(), 40u);
    EXPECT_GT(merges.size(), 20u);
    EXPECT_GT(LinesWith(run.output, "autoplay: fitted Lv.").size(), 3u);
    EXPECT_FALSE(LinesWith(run.output, ") claimed").empty());
    EXPECT_FALSE(LinesWith(run.output, "(Challenge").empty()) << "a crate of level 8 leads to a challenge level";

    // Guns: the k-th unlock is gun k + 1; the current gun is the last one picked.
    const std::vector<std::string> unlocks = LinesWith(run.output, "autoplay: unlocked gun ");
    ASSERT_GE(unlocks.size(), 2u) << run.output;
    std::map<std::string, int> idOf;
    for (std::size_t k = 0; k < unlocks.size(); ++k) {
        const std::string& line = unlocks[k];
        const std::size_t at = line.find("unlocked gun ") + 13;
        idOf[line.substr(at, line.find(':', at) - at)] = static_cast<int>(k) + 2;
    }
    int current = 1;
    for (const std::string& line : LinesWith(run.output, "autoplay: picked gun ")) {
        const std::string name = line.substr(line.find("picked gun ") + 11);
        ASSERT_TRUE(idOf.count(name)) << "picked a gun it was not given: " << line;
        current = idOf[name];
    }
    EXPECT_GT(current, 1) << "a better gun was won and taken";

    const nlohmann::json guns = DecodedSave(data, "GunBuildSaveData");
    EXPECT_EQ(guns["CurrentGunId"], current);
    int unlocked = 0;
    for (const auto& [id, gun] : guns["GunSaveDatas"].items()) {
        unlocked += gun["Unlocked"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(unlocked, static_cast<int>(unlocks.size()) + 1) << "the first gun and every one won";

    // The last look: "gun Uzi; barrel Lv.3 of 1~4, sight MAX of 2~6, ...; grid Lv.2 Lv.5; money 340".
    const std::vector<std::string> ends = LinesWith(run.output, "autoplay: workshop at the end: ");
    ASSERT_EQ(ends.size(), 1u) << run.output;
    const std::string end = ends.front();
    const nlohmann::json& fitted = guns["GunSaveDatas"][std::to_string(current)]["Attachments"];
    const std::regex slot(R"(([a-z]+) (Lv\.(\d+)|MAX|empty) of (\d+)~(\d+))");
    int slots = 0;
    for (auto it = std::sregex_iterator(end.begin(), end.end(), slot); it != std::sregex_iterator(); ++it, ++slots) {
        SCOPED_TRACE((*it)[0].str());
        const std::string index = std::to_string(slots);
        const int saved = fitted.contains(index) ? fitted[index].get<int>() : 0;
        if ((*it)[2] == "empty") {
            EXPECT_EQ(saved, 0);
        } else if ((*it)[2] == "MAX") {
            EXPECT_GE(saved, std::stoi((*it)[5])) << "a badge reads MAX from the slot's top level on";
        } else {
            EXPECT_EQ(saved, std::stoi((*it)[3]));
        }
    }
    EXPECT_EQ(slots, 3) << end;

    std::vector<int> seen;
    const std::string grid = end.substr(end.find("; grid"), end.find("; money") - end.find("; grid"));
    const std::regex crate(R"(Lv\.(\d+))");
    for (auto it = std::sregex_iterator(grid.begin(), grid.end(), crate); it != std::sregex_iterator(); ++it) {
        seen.push_back(std::stoi((*it)[1]));
    }
    const nlohmann::json supply = DecodedSave(data, "SupplySaveData");
    std::vector<int> saved;
    for (const auto& [cell, record] : supply["GridAttachmentItems"].items()) {
        if (record.is_object() && record["Level"].get<int>() > 0) {
            saved.push_back(record["Level"].get<int>());
        }
    }
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, seen) << end;
    EXPECT_EQ(supply["BuyTimes"], static_cast<int>(buys.size())) << "every purchase logged once";

    const nlohmann::json player = DecodedPlayerSave(data);
    const std::int64_t money = std::stoll(end.substr(end.find("; money ") + 8));
    EXPECT_EQ(player["Money"], money);
    EXPECT_EQ(player["Money"], SumAfter(run.output, "autoplay: run ", ") claimed ") - SumAfter(run.output, "autoplay: bought crate", " for "))
        << "the claimed rewards less the crates bought";
    EXPECT_EQ(player["GameLevel"], 41);
    EXPECT_GE(player["MaxCrateLevel"], 8);
}

// Ten runs from seed 10: from the fourth workshop on, the Uzi's sight and grip have drop zones
// that overlap, so a crate dragged onto one can light the other; and the unlock screen of the
// tenth run still shows its claim button while it shrinks away after the claim. Every drag
// shows as meant, and each unlock is read once: the closing line counts the guns the game
// unlocked and saved.
TEST_F(AutoPlayAppTest, TenSeededRunsFitEveryCrateWhereItWasDraggedAndReadEachUnlockOnce)
{
    const std::string data = Folder();
    const support::AppResult run =
        support::RunApp({"--headless", "--autoplay", "--runs", "10", "--seed", "10", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(LinesWith(run.output, "[warning]").empty()) << run.output;
    EXPECT_EQ(LinesWith(run.output, "workshop before run 7: gun Uzi; barrel MAX of 1~4, sight MAX of 2~6, grip MAX of "
                                    "3~8;")
                  .size(),
              1u)
        << "the crates went up to the top of each slot";

    const std::size_t unlocked = LinesWith(run.output, "UIUnlockWeapon: gun ").size();
    ASSERT_EQ(unlocked, 3u) << "the Uzi, the Revolver (the challenge) and the Shotgun are won";
    EXPECT_EQ(LinesWith(run.output, "autoplay: unlocked gun ").size(), unlocked) << "one read per unlock screen";
    const std::string summary = LineStarting(run.output, "autoplay: 10 levels played");
    EXPECT_NE(summary.find(" of " + std::to_string(unlocked) + " unlocked guns picked"), std::string::npos) << summary;
    const nlohmann::json guns = DecodedSave(data, "GunBuildSaveData");
    int saved = 0;
    for (const auto& [id, gun] : guns["GunSaveDatas"].items()) {
        saved += gun["Unlocked"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(saved, static_cast<int>(unlocked) + 1) << "the first gun and every one won";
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
