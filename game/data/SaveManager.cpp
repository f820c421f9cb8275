// Registration of the single save store and its cipher settings.
#include "game/data/SaveManager.h"

#include "engine/platform/DataFolder.h"
#include "engine/scene/Content.h"
#include "engine/scene/World.h"
#include "game/data/DataManager.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

engine::InstanceSlot<SaveManager> SaveManager::s_Instance{engine::InstancePolicy::NewestWins};

// The store starts with default settings; Awake hands it the world's through UseSettings.
SaveManager::SaveManager(std::filesystem::path dataFolder) : m_SaveDatas(std::move(dataFolder), {}) {}

SaveManager* SaveManager::Instance()
{
    return s_Instance.Get();
}

void SaveManager::LogNoStore(std::string_view saveName)
{
    spdlog::error("{}.Save: no save store exists; the change stays in memory", saveName);
}

void SaveManager::Awake()
{
    (void)s_Instance.Claim(*this);
    // A folder given to the constructor is kept; only a store without one is replaced by a store
    // over the world's folder. This has to come before UseSettings, because the replacement starts
    // with default settings again.
    if (DataFolder().empty()) {
        m_SaveDatas = SaveStore(GetWorld().Services().Get<engine::DataFolder>().Path(), {});
    }
    // Tested a second time because the world's own path may be empty too.
    if (DataFolder().empty()) {
        spdlog::warn("SaveManager: the world has no data folder; save files go to the working folder");
    }
    m_SaveDatas.UseSettings(WorldSettings());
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
    // This goes through the cached record, so the first event may be what loads it.
    GetPlayerSaveData().CheckMaxCrateLevel(eventInstance.Level);
}

// GetSaveData calls this on every request for the gun record, so once the check has been done it
// returns at the flag.
void SaveManager::CheckGunIds(GunBuildSaveData& record)
{
    if (m_GunIdsChecked) {
        return;
    }
    const DataManager* tables = DataManager::Instance();
    const std::vector<int> gunIds = tables != nullptr ? tables->AllGunIds() : std::vector<int>{};
    if (gunIds.empty()) {
        return;  // no guns table yet: checked on a later request
    }
    // Set only when there are ids to compare with; a missing or empty table leaves it false and
    // the next request tries again.
    m_GunIdsChecked = true;
    SaveWarnings warnings;
    record.KeepCurrentGunKnown(gunIds, warnings);
    for (const std::string& warning : warnings) {
        spdlog::warn("Save file '{}': {}", m_SaveDatas.PathOf(GunBuildSaveData::k_SaveName).string(), warning);
    }
}

const SaveSettings& SaveManager::WorldSettings()
{
    // This refers to the world's shared settings, so what is loaded below stays there, and a later
    // store in the same world finds the key and returns early.
    SaveSettings& settings = GetWorld().Services().Get<SaveSettings>();
    if (!settings.SaveKey.empty()) {
        return settings;
    }
    if (!GetWorld().HasContent()) {
        spdlog::error("SaveManager: no content folder, so no save key and IV; saves are neither read nor written");
        return settings;
    }
    const std::filesystem::path file = GetWorld().GetContent().Resolve(k_SettingsFile);
    try {
        SaveSettings loaded = SaveSettings::LoadFromFile(file);
        // The key and IV are checked in a local copy before the move. If either step throws
        // SaveFormatError, the world's settings stay as they were, with no key, and the next call
        // reads the file again.
        SimpleAESEncryption::RequireUsable(loaded);
        settings = std::move(loaded);
    } catch (const SaveFormatError& error) {
        spdlog::error("SaveManager: {}; saves are neither read nor written", error.what());
    }
    return settings;
}

}  // namespace Tallowgate
