#include "game/core/GameSession.h"

#include "engine/core/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HarborlightSdk.h"
#include "engine/scene/SceneFile.h"
#include "engine/core/SpriteLibrary.h"
#include "game/core/GameTypes.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

namespace fs = std::filesystem;

GameSession::GameSession(SessionOptions options) : m_Options(std::move(options))
{
    if (m_Options.assets.empty()) {
        m_Options.assets = DefaultAssetsFolder();
    }
}

GameSession::~GameSession()
{
    engine::HarborlightSdk::Instance().Reset();
}

fs::path GameSession::DefaultAssetsFolder()
{
    std::error_code ec;
#ifdef TG_SOURCE_ASSETS
    if (fs::is_directory(TG_SOURCE_ASSETS, ec)) {
        return TG_SOURCE_ASSETS;
    }
#endif
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("assets") : exe.parent_path() / "assets";
}

void GameSession::LoadSprites(const engine::Content& content)
{
    std::error_code ec;
    const fs::path folder = content.Resolve("sprites");
    if (fs::is_directory(folder, ec)) {
        const int count = engine::SpriteLibrary::Instance().AddFolder(folder);
        spdlog::info("Sprites: {} loaded from {}", count, folder.string());
    }
}

bool GameSession::Boot()
{
    RegisterGameTypes();
    m_World.GetRandom().Seed(m_Options.seed);

    const auto data = engine::ResolveDataFolder(m_Options.dataDir);
    if (!data) {
        return false;
    }
    m_DataFolder = *data;
    engine::Application::SetPersistentDataPath(m_DataFolder);
    engine::HarborlightSdk::Instance().Reset();
    engine::HarborlightSdk::Instance().SetDataFolder(m_DataFolder);
    spdlog::info("Data folder: {}", m_DataFolder.string());

    try {
        auto content = std::make_shared<engine::Content>(m_Options.assets);
        m_World.SetContent(content);
        LoadSprites(*content);
        engine::LoadSceneFile(m_World, *content, m_Options.firstScene, m_World.ActiveScene());
    } catch (const engine::ContentError& e) {
        spdlog::error("Content \"{}\": {}", m_Options.assets.string(), e.what());
        return false;
    }
    spdlog::info("Scene \"{}\" loaded from {}", m_Options.firstScene, m_Options.assets.string());
    return true;
}

}  // namespace Tallowgate
