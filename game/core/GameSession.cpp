/*
 * Boots one game world from a content folder, steps it frame by frame and passes on the reason
 * when the game cannot start. Boot puts types, random seed and save folder in place before it
 * loads sprites and the scene, because the scene load builds on them. Frame then ticks the world
 * and watches GameMain for a start-up failure, which it keeps for the app to read.
 */
#include "game/core/GameSession.h"

#include "engine/platform/AssetLocator.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneFile.h"
#include "engine/core/SpriteLibrary.h"
#include "game/audio/SoundPlayer.h"
#include "game/core/GameMain.h"
#include "game/core/GameTypes.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

namespace fs = std::filesystem;

GameSession::GameSession(SessionOptions options) : m_Options(std::move(options))
{
    if (m_Options.assets.empty()) {
        m_Options.assets = DefaultAssetsFolder();
    }
}

GameSession::~GameSession() = default;

fs::path GameSession::DefaultAssetsFolder()
{
#ifdef TG_SOURCE_ASSETS
    const fs::path source = TG_SOURCE_ASSETS;
#else
    const fs::path source;
#endif
    return engine::AssetLocator::Find(engine::AssetLocator::ExecutableFolder(), source);
}

void GameSession::LoadSprites(const engine::Content& content, engine::SpriteLibrary& sprites)
{
    // With the error code overload a missing sprites folder reads as false instead of throwing, so
    // content without one still loads.
    std::error_code ec;
    const fs::path folder = content.Resolve("sprites");
    if (fs::is_directory(folder, ec)) {
        const int count = sprites.AddFolder(folder);
        spdlog::info("Sprites: {} loaded from {}", count, folder.string());
    }
}

void GameSession::Frame(float dt)
{
    m_World.Tick(dt);
    // The first failure is kept and never overwritten, which limits the log to one line. The check
    // follows the tick, so a failure raised during this frame is seen in the same frame.
    if (m_Failure.empty()) {
        const GameMain* game = GameMain::Existing();
        if (game != nullptr && !game->StartupFailure().empty()) {
            m_Failure = game->StartupFailure();
            spdlog::error("Content \"{}\": {}", m_Options.assets.string(), m_Failure);
        }
    }
}

void GameSession::SaveProgress()
{
    SaveManager* saves = SaveManager::Instance();
    if (saves == nullptr) {
        return;
    }
    saves->SavePlayerSaveData(&saves->GetPlayerSaveData());
    saves->SaveGunBuildSaveData(&saves->GetGunBuildSaveData());
    saves->SaveSupplySaveData(&saves->GetSupplySaveData());
}

void GameSession::StartSound()
{
    const std::string file(SaveManager::k_SettingsFile);
    std::vector<std::string> problems;
    // Problems in the settings are only warnings here; the sound still opens with whatever
    // settings came back.
    const SoundSettings settings = SoundSettings::FromFile(m_Options.assets / file, file, problems);
    for (const std::string& problem : problems) {
        spdlog::warn("Settings: {}", problem);
    }
    m_World.Services().Get<SoundPlayer>().Open(settings, m_Options.seed);
}

bool GameSession::Boot()
{
    RegisterGameTypes();
    // Seeded before the scene loads, so random draws made during the load already follow the
    // session's seed.
    m_World.GetRandom().Seed(m_Options.seed);

    const auto data = engine::DataFolder::Resolve(m_Options.dataDir);
    if (!data) {
        return false;
    }
    m_World.Services().Get<engine::DataFolder>().SetPath(*data);
    spdlog::info("Data folder: {}", data->string());

    // Only content errors become a logged false; any other exception passes through to the caller.
    try {
        auto content = std::make_shared<engine::Content>(m_Options.assets);
        m_World.SetContent(content);
        LoadSprites(*content, m_World.Services().Get<engine::SpriteLibrary>());
        engine::LoadSceneFile(m_World, *content, m_Options.firstScene, m_World.ActiveScene());
        // Asked after the load, since the scene itself is what brings GameMain into being.
        if (m_Options.needsGameMain && GameMain::Existing() == nullptr) {
            throw engine::ContentError("scenes/" + m_Options.firstScene +
                                       ".json: no GameMain in the scene; nothing would start the game");
        }
        // Checked before the first frame reads a save: without a usable key and IV the game
        // would silently neither read nor write them.
        const std::string settingsFile(SaveManager::k_SettingsFile);
        if (const std::string problem = SaveSettings::CheckFile(content->Resolve(settingsFile), settingsFile);
            !problem.empty()) {
            throw engine::ContentError(problem);
        }
    } catch (const engine::ContentError& e) {
        spdlog::error("Content \"{}\": {}", m_Options.assets.string(), e.what());
        return false;
    }
    spdlog::info("Scene \"{}\" loaded from {}", m_Options.firstScene, m_Options.assets.string());
    return true;
}

}  // namespace Tallowgate
