// The save store's file layer: one record per type, read from "<folder>/<Name>.json" the
// first time it is asked for and then shared; every save rewrites the whole file safely.
// Nothing the player owns is lost: a write replaces the file atomically and keeps the
// previous good file as "<Name>.json.bak"; a file that cannot be read, decoded, deciphered or
// parsed (or is no file at all: a folder, a FIFO, a device) is moved aside as
// "<Name>.json.damaged-N" (never overwritten) and the backup, else the first-launch
// defaults, is loaded. A missing or empty file with a good backup loads the backup too, and
// whatever came from the backup is written back as the file at once, so the next start and
// the next save build on it. A failed write keeps the record in memory. Loading the supply or
// the gun record loads the other too and settles a move between the grid and a gun that a
// kill cut short (see SupplySaveData.h): the gun record takes the supply record's pending
// slot levels, then the pending fit is cleared.
#pragma once

#include "game/data/GunBuildSaveData.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveJson.h"
#include "game/data/SimpleAESEncryption.h"
#include "game/data/SupplySaveData.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Tallowgate {

class SaveStore {
public:
    static constexpr std::string_view k_FileExtension = ".json";
    static constexpr std::string_view k_BackupSuffix = ".bak";
    static constexpr std::string_view k_DamagedSuffix = ".damaged";

    // A store over `folder` (created on the first write when missing) whose files use the
    // key and IV of `settings`; without them no file is read or written.
    SaveStore(std::filesystem::path folder, SaveSettings settings);

    // The key and IV for the records not yet loaded; a record read without them stays unsaved.
    void UseSettings(SaveSettings settings) { m_Settings = std::move(settings); }
    [[nodiscard]] bool HasSettings() const { return !m_Settings.SaveKey.empty(); }

    // The cached record of type T, loaded (or recovered, or defaulted) on first use. The
    // reference stays valid for the life of the store.
    template <class T>
    [[nodiscard]] T& Get()
    {
        Slot<T>& slot = SlotOf<T>();
        if (!slot.Record) {
            LoadSlot(slot);
            if constexpr (std::is_same_v<T, SupplySaveData> || std::is_same_v<T, GunBuildSaveData>) {
                SettlePendingFit();
            }
        }
        return *slot.Record;
    }

    // Makes `data` the cached record of type T (copying it into the cached object when it
    // is another one, so every holder sees it) and writes the file. Null is ignored.
    // True when the file now holds the record.
    template <class T>
    bool Store(const T* data)
    {
        if (data == nullptr) {
            LogStoreWithoutRecord(T::k_SaveName);
            return false;
        }
        Slot<T>& slot = SlotOf<T>();
        if (slot.ReadWithoutKey) {
            LogNotWrittenUnread(T::k_SaveName);
            return false;
        }
        if (!slot.Record) {
            RemoveLeftovers(T::k_SaveName);
            slot.Record = std::make_unique<T>(*data);
        } else if (slot.Record.get() != data) {
            *slot.Record = *data;
        }
        return Write(T::k_SaveName, *slot.Record, slot.MainFileGood);
    }

    // The path of the file of a record type's short name.
    [[nodiscard]] std::filesystem::path PathOf(std::string_view saveName) const;

    // The folder the files live in.
    [[nodiscard]] const std::filesystem::path& Folder() const { return m_Folder; }

    // The file text of a record: its JSON, enciphered with `settings`, as Base64.
    template <class T>
    [[nodiscard]] static std::string EncodeRecord(const T& record, const SaveSettings& settings)
    {
        return SimpleAESEncryption::AESEncryption(SaveJson::Dump(record.ToJson()), settings);
    }

    // The record of a file's text; throws SaveFormatError (or a JSON error) saying what failed.
    // Values read into their range add a warning to `warnings` (when given).
    template <class T>
    [[nodiscard]] static T DecodeRecord(std::string_view fileText, const SaveSettings& settings,
                                        SaveWarnings* warnings = nullptr)
    {
        return T::FromJson(SaveJson::Parse(DecodeText(fileText, settings), warnings), warnings);
    }

    // The JSON text of a file's text (byte-order mark dropped, Base64 decoded, deciphered)
    // with the key and IV of `settings`.
    [[nodiscard]] static std::string DecodeText(std::string_view fileText, const SaveSettings& settings);

private:
    enum class LoadSource { Defaults, MainFile, Backup };
    using Decoder = std::function<void(std::string_view fileText, SaveWarnings& warnings)>;

    template <class T>
    struct Slot {
        std::unique_ptr<T> Record;
        bool MainFileGood = false;    // the file on disk is known to hold a good save
        bool ReadWithoutKey = false;  // defaulted because the cipher had no key: never written
    };

    template <class T>
    [[nodiscard]] Slot<T>& SlotOf()
    {
        return std::get<Slot<T>>(m_SaveDatas);
    }

    template <class T>
    void LoadSlot(Slot<T>& slot)
    {
        RemoveLeftovers(T::k_SaveName);
        slot.Record = std::make_unique<T>();
        if (!HasSettings()) {
            // Without the key every file would look damaged; leave them all alone instead.
            LogNotReadWithoutKey(T::k_SaveName);
            slot.ReadWithoutKey = true;
            return;
        }
        T& record = *slot.Record;
        std::string backupText;
        const LoadSource source = Load(
            T::k_SaveName,
            [this, &record](std::string_view text, SaveWarnings& warnings) {
                record = DecodeRecord<T>(text, m_Settings, &warnings);
            },
            backupText);
        slot.MainFileGood = source == LoadSource::MainFile;
        if (source == LoadSource::Backup) {
            slot.MainFileGood = RestoreFromBackup(T::k_SaveName, backupText);
        }
    }

    template <class T>
    bool Write(std::string_view saveName, const T& record, bool& mainFileGood)
    {
        std::string fileText;
        try {
            fileText = EncodeRecord(record, m_Settings);
        } catch (const std::exception& error) {
            LogNotWritten(saveName, error.what());
            return false;
        }
        return WriteFile(saveName, fileText, mainFileGood, [this](std::string_view text, SaveWarnings& warnings) {
            (void)DecodeRecord<T>(text, m_Settings, &warnings);
        });
    }

    // The log lines of the record templates above, written once in SaveStore.cpp.
    static void LogStoreWithoutRecord(std::string_view saveName);
    void LogNotWrittenUnread(std::string_view saveName) const;
    void LogNotReadWithoutKey(std::string_view saveName) const;
    void LogNotWritten(std::string_view saveName, std::string_view reason) const;

    void SettlePendingFit();
    [[nodiscard]] LoadSource Load(std::string_view saveName, const Decoder& decode, std::string& backupText);
    [[nodiscard]] bool TryDecodeFile(const std::filesystem::path& path, const Decoder& decode, bool& empty,
                                     std::string* text = nullptr);
    [[nodiscard]] LoadSource LoadBackup(std::string_view saveName, const Decoder& decode, std::string& backupText);
    [[nodiscard]] bool RestoreFromBackup(std::string_view saveName, const std::string& backupText);
    void SetAside(const std::filesystem::path& path);
    void RemoveLeftovers(std::string_view saveName) const;
    [[nodiscard]] bool MakeRoomForWrite(const std::filesystem::path& path, const Decoder& check, bool& mainFileGood);
    bool WriteFile(std::string_view saveName, const std::string& fileText, bool& mainFileGood, const Decoder& check);

    std::filesystem::path m_Folder;
    SaveSettings m_Settings;
    std::tuple<Slot<PlayerSaveData>, Slot<GunBuildSaveData>, Slot<SupplySaveData>> m_SaveDatas;
};

}  // namespace Tallowgate
