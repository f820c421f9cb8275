// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the
// same folder, is flushed to the disk and renamed over the old file, so a crash or a kill at
// any moment leaves either the old or the new content, never a mix or a cut-short file.
// Only regular files are read (a FIFO, a device or a folder is an error, never a hang), and
// no write ever goes through a symbolic link: temporary files are always created new.
#pragma once

#include <cstddef>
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
    // Suffix of the temporary files a write goes through before it is renamed into place;
    // each temporary file gets a name of its own: path + ".tmp-<process>-<n>".
    static constexpr std::string_view k_TempSuffix = ".tmp";
    // Whole-file reads are for small files (saves, settings): anything larger is refused
    // before a byte of it is read.
    static constexpr std::size_t k_MaxReadBytes = std::size_t{4} << 20;

    // Reads the whole regular file into `content`; fails without blocking on anything else,
    // and on a file larger than `maxBytes`.
    [[nodiscard]] static FileResult ReadAll(const std::filesystem::path& path, std::string& content,
                                            std::size_t maxBytes = k_MaxReadBytes);

    // Replaces `path` with `content`: new temporary file, fsync, rename, fsync of the folder.
    // On failure the old file is untouched and the temporary file is removed. A write that
    // meets the file-size limit fails like a full disk instead of ending the process.
    [[nodiscard]] static FileResult Write(const std::filesystem::path& path, std::string_view content);

    // Makes `copy` hold the current content of `original` (which stays in place), replacing
    // any earlier `copy` in one step. Uses a hard link where the file system allows one, and
    // writes a copy of the bytes where it refuses links (a browser's has none).
    [[nodiscard]] static FileResult KeepCopy(const std::filesystem::path& original,
                                             const std::filesystem::path& copy);

    // Renames `path` to `path` + `suffix` + "-N" with the first N that names no file, so
    // nothing is ever overwritten. Returns the new path in `movedTo`.
    [[nodiscard]] static FileResult MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                              std::filesystem::path& movedTo);

    // Removes the temporary files that writes of `path` interrupted by a crash or a kill left
    // behind (files and links only; a folder of that name is left alone). Returns how many.
    static int RemoveLeftovers(const std::filesystem::path& path);

private:
    [[nodiscard]] static FileResult CreateTemporary(const std::filesystem::path& path, int& fd,
                                                    std::filesystem::path& temp);
    [[nodiscard]] static FileResult LinkTemporary(const std::filesystem::path& original,
                                                  const std::filesystem::path& copy, std::filesystem::path& temp,
                                                  bool& linkRefused);
    [[nodiscard]] static FileResult WriteAndSync(int fd, const std::filesystem::path& temp, std::string_view content);
    [[nodiscard]] static FileResult SyncFolder(const std::filesystem::path& path);
};

}  // namespace engine
