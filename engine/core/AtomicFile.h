// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the
// same folder, is flushed to the disk and renamed over the old file, so a crash or a kill at
// any moment leaves either the old or the new content, never a mix or a cut-short file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Outcome of a file operation: `Ok`, or what went wrong (with the path) in `Error`.
struct FileResult {
    bool Ok = true;
    std::string Error;

    [[nodiscard]] static FileResult Failure(std::string error) { return {false, std::move(error)}; }
};

class AtomicFile {
public:
    // Suffix of the temporary file a write goes through before it is renamed into place.
    static constexpr std::string_view k_TempSuffix = ".tmp";

    // Reads the whole file into `content`.
    [[nodiscard]] static FileResult ReadAll(const std::filesystem::path& path, std::string& content);

    // Replaces `path` with `content`: temporary file, fsync, rename, fsync of the folder.
    // On failure the old file is untouched and the temporary file is removed.
    [[nodiscard]] static FileResult Write(const std::filesystem::path& path, std::string_view content);

    // Makes `copy` hold the current content of `original` (which stays in place), replacing
    // any earlier `copy` in one step. Uses a hard link where the file system allows one.
    [[nodiscard]] static FileResult KeepCopy(const std::filesystem::path& original,
                                             const std::filesystem::path& copy);

    // Renames `path` to `path` + `suffix` + "-N" with the first N that names no file, so
    // nothing is ever overwritten. Returns the new path in `movedTo`.
    [[nodiscard]] static FileResult MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                              std::filesystem::path& movedTo);

private:
    [[nodiscard]] static FileResult WriteAndSync(const std::filesystem::path& path, std::string_view content);
    [[nodiscard]] static FileResult SyncFolder(const std::filesystem::path& path);
};

}  // namespace engine
