// The save store of the game: the single instance through which every component reads the
// shared progress records and through which each record's Save() writes its file.
#pragma once

#include "game/data/GunBuildSaveData.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveStore.h"
#include "game/data/SupplySaveData.h"

#include <filesystem>
#include <spdlog/spdlog.h>

namespace Tallowgate {

class SaveManager {
public:
    // Registers itself as the instance (a later instance simply replaces an earlier one).
    explicit SaveManager(std::filesystem::path dataFolder);
    ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    // The registered store, or null when none exists.
    [[nodiscard]] static SaveManager* Instance();

    // The cached record of type T, loading it on first use.
    template <class T>
    [[nodiscard]] T& GetSaveData()
    {
        return m_SaveDatas.Get<T>();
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

    // A record's Save(): hands it to the instance, or logs that no store exists.
    template <class T>
    static void SaveThroughInstance(const T* record)
    {
        if (s_Instance == nullptr) {
            spdlog::error("{}.Save: no save store exists; the change stays in memory", T::k_SaveName);
            return;
        }
        s_Instance->SaveStoredData(record);
    }

    // The folder the save files live in.
    [[nodiscard]] const std::filesystem::path& DataFolder() const { return m_SaveDatas.Folder(); }

private:
    static SaveManager* s_Instance;

    SaveStore m_SaveDatas;
};

}  // namespace Tallowgate
