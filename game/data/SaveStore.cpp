// Loading with recovery and crash-safe writing of the save files.
#include "game/data/SaveStore.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/PersistentFiles.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

namespace {

constexpr std::string_view k_Utf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text)
{
    // A file holding just the three mark bytes becomes empty here, so TryDecodeFile and
    // RestoreFromBackup treat it as an empty file.
    return text.starts_with(k_Utf8ByteOrderMark) ? text.substr(k_Utf8ByteOrderMark.size()) : text;
}

bool FileExists(const std::filesystem::path& path)
{
    // The overload with an error code reports a failed lookup here instead of throwing out of a
    // load or save.
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // A file that cannot even be looked at counts as present, so it goes the damaged-file way.
    return exists || static_cast<bool>(error);
}

std::filesystem::path BackupOf(const std::filesystem::path& path)
{
    std::filesystem::path backup = path;
    // += extends the file name itself, so "A.json" becomes "A.json.bak"; /= would make the suffix
    // a name inside a folder.
    backup += std::string(SaveStore::k_BackupSuffix);
    return backup;
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder, SaveSettings settings)
    : m_Folder(std::move(folder)), m_Settings(std::move(settings))
{
}

std::filesystem::path SaveStore::PathOf(std::string_view saveName) const
{
    return m_Folder / (std::string(saveName) + std::string(k_FileExtension));
}

std::string SaveStore::DecodeText(std::string_view fileText, const SaveSettings& settings)
{
    // The mark has to go before decoding, because its bytes are outside the Base64 alphabet and
    // the decoder would refuse the whole text.
    return SimpleAESEncryption::AESDecryption(WithoutByteOrderMark(fileText), settings);
}

// ---------------------------------------------------------------------------------------
// Log lines of the record templates

void SaveStore::LogStoreWithoutRecord(std::string_view saveName)
{
    spdlog::warn("Save of {} ignored: no record given; the cached record is unchanged", saveName);
}

void SaveStore::LogNotWrittenUnread(std::string_view saveName) const
{
    spdlog::error("Save file '{}' not written: it was never read, and first-launch values must not "
                  "replace the player's progress", PathOf(saveName).string());
}

void SaveStore::LogNotReadWithoutKey(std::string_view saveName) const
{
    spdlog::error("Save file '{}' not read: the save cipher has no key and IV; starting from the "
                  "first-launch values", PathOf(saveName).string());
}

void SaveStore::LogNotWritten(std::string_view saveName, std::string_view reason) const
{
    spdlog::error("Save file '{}' not written: {}; the progress stays in memory", PathOf(saveName).string(), reason);
}

// ---------------------------------------------------------------------------------------
// Loading

SaveStore::LoadSource SaveStore::Load(std::string_view saveName, const Decoder& decode, std::string& backupText)
{
    const std::filesystem::path path = PathOf(saveName);
    if (!FileExists(path)) {
        // A start cut short between moving a damaged file aside and writing the backup back
        // leaves only the backup: it holds the progress, the first-launch values do not.
        if (!FileExists(BackupOf(path))) {
            return LoadSource::Defaults;
        }
        spdlog::warn("Save file '{}' is missing; trying its backup", path.string());
        return LoadBackup(saveName, decode, backupText);
    }
    bool empty = false;
    if (TryDecodeFile(path, decode, empty)) {
        return LoadSource::MainFile;
    }
    if (empty) {
        // An empty file holds nothing to keep; a good backup beats the first-launch values.
        if (!FileExists(BackupOf(path))) {
            return LoadSource::Defaults;
        }
        spdlog::warn("Save file '{}' is empty; trying its backup", path.string());
        return LoadBackup(saveName, decode, backupText);
    }
    // Unreadable and undecodable files both come here. Moving the file away first leaves its path
    // free for RestoreFromBackup, which refuses to write over a file that is not empty.
    SetAside(path);
    return LoadBackup(saveName, decode, backupText);
}

// There are three outcomes: true for a good file, false with `empty` set for one with no content,
// and false with `empty` clear for one that is unreadable or damaged. Callers use `empty` to
// decide whether the file must be moved aside.
bool SaveStore::TryDecodeFile(const std::filesystem::path& path, const Decoder& decode, bool& empty,
                              std::string* textOut)
{
    empty = false;
    std::string text;
    if (const engine::FileResult read = engine::AtomicFile::ReadAll(path, text); !read.Ok) {
        spdlog::error("Save file '{}' cannot be read: {}", path.string(), read.Error);
        return false;
    }
    // This comes before decoding because an empty text has no cipher blocks: the decoder would
    // throw and the file would count as damaged.
    if (WithoutByteOrderMark(text).empty()) {
        empty = true;
        return false;
    }
    SaveWarnings warnings;
    try {
        // The decoder that LoadSlot passes assigns the record once the whole text has decoded, so
        // a throw leaves the record at its defaults, ready for the backup or a first launch.
        decode(text, warnings);
    } catch (const std::exception& error) {
        spdlog::error("Save file '{}' is damaged: {}", path.string(), error.what());
        return false;
    }
    // Warnings are logged after the decode has succeeded; those gathered from a file that then
    // proves damaged are dropped with it.
    for (const std::string& warning : warnings) {
        spdlog::warn("Save file '{}': {}", path.string(), warning);
    }
    // The caller gets the file text as it was read, not the decoded JSON, so RestoreFromBackup can
    // write it back without enciphering it again.
    if (textOut != nullptr) {
        *textOut = std::move(text);
    }
    return true;
}

SaveStore::LoadSource SaveStore::LoadBackup(std::string_view saveName, const Decoder& decode, std::string& backupText)
{
    const std::filesystem::path backup = BackupOf(PathOf(saveName));
    bool empty = false;
    if (FileExists(backup) && TryDecodeFile(backup, decode, empty, &backupText)) {
        spdlog::warn("Loaded {} from its backup '{}'", saveName, backup.string());
        return LoadSource::Backup;
    }
    // An empty backup stays where it is, as it holds nothing to keep. A damaged one is moved away
    // because WriteFile later puts its copy of the main file at this path.
    if (FileExists(backup) && !empty) {
        SetAside(backup);
    }
    spdlog::error("No good save of {} in '{}'; starting from the first-launch values", saveName, m_Folder.string());
    return LoadSource::Defaults;
}

// The result becomes the slot's MainFileGood. After false, the next save checks the main file
// again before copying it over the backup, so the good backup is not replaced by a damaged file.
bool SaveStore::RestoreFromBackup(std::string_view saveName, const std::string& backupText)
{
    // The recovered progress becomes the file again at once: otherwise the next start finds
    // no file, and the next save would rotate something older over the only good copy.
    const std::filesystem::path path = PathOf(saveName);
    bool empty = false;
    if (FileExists(path)) {
        std::string text;
        // The read must succeed before the file counts as empty; a failed read also may leave no
        // text, but says nothing about what the file holds.
        empty = engine::AtomicFile::ReadAll(path, text).Ok && WithoutByteOrderMark(text).empty();
        if (!empty) {
            spdlog::error("Save file '{}' not restored from its backup: the damaged file is still in the way",
                          path.string());
            return false;
        }
    }
    if (const engine::FileResult written = engine::AtomicFile::Write(path, backupText); !written.Ok) {
        spdlog::error("Save file '{}' not restored from its backup: {}; the backup stays as it is", path.string(),
                      written.Error);
        return false;
    }
    spdlog::info("Save file '{}' restored from its backup", path.string());
    engine::PersistentFiles::Sync();
    return true;
}

void SaveStore::SetAside(const std::filesystem::path& path)
{
    std::filesystem::path movedTo;
    // A failed move is logged and not returned, so callers that need the path free look at the
    // disk again, as MakeRoomForWrite and RestoreFromBackup do.
    if (const engine::FileResult moved = engine::AtomicFile::MoveAside(path, k_DamagedSuffix, movedTo); !moved.Ok) {
        spdlog::error("Damaged save file '{}' could not be moved aside: {}", path.string(), moved.Error);
        return;
    }
    spdlog::error("Damaged save file '{}' kept as '{}'", path.string(), movedTo.string());
}

void SaveStore::RemoveLeftovers(std::string_view saveName) const
{
    const std::filesystem::path path = PathOf(saveName);
    // Both paths are covered because a save writes to both: the new text to the main file and the
    // previous one to the backup.
    for (const std::filesystem::path& file : {path, BackupOf(path)}) {
        if (const int removed = engine::AtomicFile::RemoveLeftovers(file); removed > 0) {
            spdlog::debug("Removed {} temporary file(s) of '{}' left by an interrupted save", removed, file.string());
        }
    }
}

// Get calls this after loading either the supply or the gun record. It loads the other one through
// LoadSlot, not Get, which would call back into this method.
void SaveStore::SettlePendingFit()
{
    Slot<SupplySaveData>& supply = SlotOf<SupplySaveData>();
    Slot<GunBuildSaveData>& guns = SlotOf<GunBuildSaveData>();
    if (!supply.Record) {
        LoadSlot(supply);
    }
    if (!supply.Record->HasPendingFit()) {
        return;
    }
    if (!guns.Record) {
        LoadSlot(guns);
    }
    const int gunId = supply.Record->PendingGunId;
    // When this returns false, the gun file is not written and the fit is just cleared from the
    // supply record below.
    if (supply.Record->ApplyPendingFit(*guns.Record)) {
        spdlog::warn("Save file '{}' lacked the last move of gun {}'s crates (the game stopped while saving it); "
                     "the slot levels kept in '{}' are written into it",
                     PathOf(GunBuildSaveData::k_SaveName).string(), gunId, PathOf(SupplySaveData::k_SaveName).string());
        // The pointer is the cached record itself, so Store skips its copy step and goes on to
        // write the file.
        if (!Store(guns.Record.get())) {
            return;  // the pending fit stays in the file until the gun record can take it
        }
    }
    // The fit is cleared after the gun file has been written. If the game stops between the two
    // writes, the supply file still holds the fit and the next load settles it again; the other
    // order could lose the slot levels.
    supply.Record->ClearPendingFit();
    (void)Store(supply.Record.get());
}

// ---------------------------------------------------------------------------------------
// Writing

bool SaveStore::MakeRoomForWrite(const std::filesystem::path& path, const Decoder& check, bool& mainFileGood)
{
    // Once the file is known to be good, later saves skip reading and deciphering it.
    if (mainFileGood || !FileExists(path)) {
        return true;
    }
    // A file this process has not read yet is checked first: a good one becomes the backup,
    // an empty one may be replaced, a damaged one is moved aside rather than overwritten.
    bool empty = false;
    // The check decodes into a temporary record, so the cached one about to be saved is not
    // touched. Setting the flag tells WriteFile to keep this file as the backup.
    if (TryDecodeFile(path, check, empty)) {
        mainFileGood = true;
        return true;
    }
    // The flag stays false here, so WriteFile does not copy an empty file over a good backup.
    if (empty) {
        return true;
    }
    SetAside(path);
    // The disk is asked again because SetAside may have failed; false then stops the write and the
    // damaged file survives.
    return !FileExists(path);
}

bool SaveStore::WriteFile(std::string_view saveName, const std::string& fileText, bool& mainFileGood,
                          const Decoder& check)
{
    const std::filesystem::path path = PathOf(saveName);
    std::error_code folderError;
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    std::filesystem::create_directories(m_Folder, folderError);
    if (folderError) {
        spdlog::error("Save file '{}' not written: cannot create the folder: {}; the progress stays in memory",
                      path.string(), folderError.message());
        return false;
    }
    if (!MakeRoomForWrite(path, check, mainFileGood)) {
        spdlog::error("Save file '{}' not written: the damaged file is still in the way; the progress stays in memory",
                      path.string());
        return false;
    }
    // This must follow MakeRoomForWrite, which may have just set the flag. A main file not known
    // to be good is not copied, since the backup may be the better of the two.
    if (mainFileGood) {
        // A failed copy costs a warning and no more; the new record is still written.
        if (const engine::FileResult kept = engine::AtomicFile::KeepCopy(path, BackupOf(path)); !kept.Ok) {
            spdlog::warn("No backup of save file '{}' made: {}", path.string(), kept.Error);
        }
    }
    if (const engine::FileResult written = engine::AtomicFile::Write(path, fileText); !written.Ok) {
        spdlog::error("Save file '{}' not written: {}; the progress stays in memory for the next save",
                      path.string(), written.Error);
        return false;
    }
    // The file now holds text encoded from the record, so the next save can back it up without
    // checking it.
    mainFileGood = true;
    engine::PersistentFiles::Sync();  // a browser keeps it only once it is copied to its storage
    return true;
}

}  // namespace Tallowgate
