/*
 * Checks the --decode-save option against a save made by the game itself. An in-process session
 * boots, changes the player's money and saves; the app is then run as a separate program on the
 * resulting file and must print the value in readable form. A JSON file the game did not write
 * must be refused with an error.
 */
#include "game/core/GameSession.h"
#include "game/data/SaveManager.h"
#include "support/RunApp.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(DecodeSaveApp, PrintsASaveTheGameWroteAndRefusesOtherFiles)
{
    const std::string data = support::MakeTempDir("tg-decode-");
    {
        engine::LogCapture quiet;
        // The session lives in this inner block, so it is gone before the app opens the file it
        // wrote.
        Tallowgate::GameSession session({{}, data, 1});
        ASSERT_TRUE(session.Boot());
        session.Frame(1.0f / 60.0f);  // the SDK's ready call builds the save store
        Tallowgate::SaveManager* saves = Tallowgate::SaveManager::Instance();
        ASSERT_NE(saves, nullptr);
        Tallowgate::PlayerSaveData& player = saves->GetPlayerSaveData();
        player.Money = 1234;
        player.Save();
    }
    const std::string file = data + "/PlayerSaveData.json";
    const support::AppResult decoded = support::RunApp({"--decode-save", file});
    EXPECT_EQ(decoded.exitCode, 0) << decoded.output;
    EXPECT_NE(decoded.output.find("\"Money\": 1234"), std::string::npos) << decoded.output;

    const std::string notASave = data + "/notes.json";
    std::ofstream(notASave) << "{\"hello\": 1}";
    const support::AppResult refused = support::RunApp({"--decode-save", notASave});
    // The file exists and can be read, so the refusal rests on its content.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("is not a save file"), std::string::npos) << refused.output;
    std::filesystem::remove_all(data);
}

}  // namespace
