// Registration of the single save store and its cipher settings.
#include "game/data/SaveManager.h"

#include "engine/scene/Content.h"
#include "engine/scene/World.h"

namespace Tallowgate {

engine::Ref<SaveManager> SaveManager::s_Instance;
std::filesystem::path SaveManager::s_DataFolder;

SaveManager::SaveManager() : SaveManager(s_DataFolder) {}

SaveManager::SaveManager(std::filesystem::path dataFolder) : m_SaveDatas(std::move(dataFolder)) {}

void SaveManager::SetDataFolder(std::filesystem::path dataFolder)
{
    s_DataFolder = std::move(dataFolder);
}

SaveManager* SaveManager::Instance()
{
    return s_Instance.Get();
}

void SaveManager::Awake()
{
    s_Instance = this;
    if (DataFolder().empty()) {
        spdlog::warn("SaveManager: no data folder was set; save files go to the working folder");
    }
    if (!SimpleAESEncryption::IsConfigured()) {
        ConfigureCipherFromContent();
    }
}

void SaveManager::OnCrateLevelUp(int level)
{
    GetPlayerSaveData().CheckMaxCrateLevel(level);
}

void SaveManager::ConfigureCipherFromContent()
{
    if (!GetWorld().HasContent()) {
        spdlog::error("SaveManager: no content folder, so no save key and IV; saves are neither read nor written");
        return;
    }
    const std::filesystem::path settings = GetWorld().GetContent().Resolve(k_SettingsFile);
    try {
        SimpleAESEncryption::Configure(SaveSettings::LoadFromFile(settings));
    } catch (const SaveFormatError& error) {
        spdlog::error("SaveManager: {}; saves are neither read nor written", error.what());
    }
}

}  // namespace Tallowgate
