// Registration of the single save store and its cipher settings.
#include "game/data/SaveManager.h"

#include "engine/core/Application.h"
#include "engine/scene/Content.h"
#include "engine/scene/World.h"

namespace Tallowgate {

engine::Ref<SaveManager> SaveManager::s_Instance;

SaveManager::SaveManager() : SaveManager(engine::Application::PersistentDataPath()) {}

SaveManager::SaveManager(std::filesystem::path dataFolder) : m_SaveDatas(std::move(dataFolder)) {}

SaveManager* SaveManager::Instance()
{
    return s_Instance.Get();
}

void SaveManager::Awake()
{
    s_Instance = this;
    if (DataFolder().empty()) {
        spdlog::warn("SaveManager: the application has no data folder; save files go to the working folder");
    }
    if (!SimpleAESEncryption::IsConfigured()) {
        ConfigureCipherFromContent();
    }
}

void SaveManager::OnEnable()
{
    EventManager::Instance().Subscribe<CrateLevelUpEvent>(this);
}

void SaveManager::OnDisable()
{
    EventManager::Instance().Unsubscribe<CrateLevelUpEvent>(this);
}

void SaveManager::OnEvent(CrateLevelUpEvent eventInstance)
{
    GetPlayerSaveData().CheckMaxCrateLevel(eventInstance.Level);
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
