// The save store of the game: the single-instance component through which every component
// reads the shared progress records and through which each record's Save() writes its file.
// It belongs to the objects made once at start and lives for the whole game; the records it
// hands out live as long as it does.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveStore.h"
#include "game/data/SupplySaveData.h"

#include <filesystem>
#include <type_traits>

namespace Tallowgate {

class SaveManager : public engine::Component, public IEventListener<CrateLevelUpEvent> {
public:
    // The path of the settings file below the content folder, holding "SaveKey" and "SaveIV".
    static constexpr std::string_view k_SettingsFile = "config/Settings.json";

    // A store over its world's data folder.
    SaveManager() = default;
    // A store over `dataFolder` (tools and tests).
    explicit SaveManager(std::filesystem::path dataFolder);

    // The registered store, or null when none is alive.
    [[nodiscard]] static SaveManager* Instance();

    // Registers this store (a later store simply replaces an earlier one) and takes the key
    // and IV of its world, reading them from the content's settings file when the world has none.
    void Awake() override;
    // Listens for merged crates while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // The cached record of type T, loading it on first use. The gun record's current gun is
    // checked against the guns table the first time both are there.
    template <class T>
    [[nodiscard]] T& GetSaveData()
    {
        T& record = m_SaveDatas.Get<T>();
        if constexpr (std::is_same_v<T, GunBuildSaveData>) {
            CheckGunIds(record);
        }
        return record;
    }

    // Makes `data` the cached record of type T and writes its file; null is ignored.
    template <class T>
    void SaveStoredData(const T* data)
    {
        m_SaveDatas.Store(data);
    }

    [[nodiscard]] PlayerSaveData& GetPlayerSaveData() { return GetSaveData<PlayerSaveData>(); }
    void SavePlayerSaveData(const PlayerSaveData* data) { SaveStoredData(data); }
    [[nodiscard]] GunBuildSaveData& GetGunBuildSaveData() { return GetSaveData<GunBuildSaveData>(); }
    void SaveGunBuildSaveData(const GunBuildSaveData* data) { SaveStoredData(data); }
    [[nodiscard]] SupplySaveData& GetSupplySaveData() { return GetSaveData<SupplySaveData>(); }
    void SaveSupplySaveData(const SupplySaveData* data) { SaveStoredData(data); }

    // A crate was merged up: the player's highest crate level follows it (saved when it rises).
    void OnEvent(CrateLevelUpEvent eventInstance) override;

    // A record's Save(): hands it to the instance, or logs that no store exists.
    template <class T>
    static void SaveThroughInstance(const T* record)
    {
        SaveManager* instance = Instance();
        if (instance == nullptr) {
            LogNoStore(T::k_SaveName);
            return;
        }
        instance->SaveStoredData(record);
    }

    // The folder the save files live in.
    [[nodiscard]] const std::filesystem::path& DataFolder() const { return m_SaveDatas.Folder(); }

private:
    // SaveThroughInstance's log line, written once in SaveManager.cpp.
    static void LogNoStore(std::string_view saveName);
    void CheckGunIds(GunBuildSaveData& record);
    // The world's save settings, loaded from the content on first use.
    [[nodiscard]] const SaveSettings& WorldSettings();

    static engine::InstanceSlot<SaveManager> s_Instance;

    SaveStore m_SaveDatas{{}, {}};  // its folder and key are the world's, set once awake
    bool m_GunIdsChecked = false;
};

}  // namespace Tallowgate
