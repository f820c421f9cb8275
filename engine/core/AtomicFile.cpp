// Crash-safe file writing on POSIX: write(2) loops, fsync(2) of the file and of its folder,
// rename(2) for the atomic switch and link(2) to keep copies without overwriting anything.
// Reads go through ReadRegularFile.
#include "engine/core/AtomicFile.h"

#include "engine/core/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>       // Required for: signal(), SIGXFSZ
#include <fcntl.h>       // Required for: open(), O_EXCL, O_NOFOLLOW
#include <system_error>
#include <unistd.h>      // Required for: write(), fsync(), close(), link(), unlink(), getpid()

namespace engine {

namespace {

// How many names a write tries before it gives up finding a free temporary name.
constexpr int k_TempNameAttempts = 1000;

// The error of the last failed system call, as a sentence ending with the path.
FileResult SystemFailure(std::string_view what, const std::filesystem::path& path)
{
    const std::string reason = std::system_category().message(errno);
    return FileResult::Failure(std::string(what) + " '" + path.string() + "': " + reason);
}

// Whether a failed link() is the file system refusing hard links, so that a copy or a rename
// can do instead. File systems without them say so in many ways: EPERM or ENOTSUP on some
// removable media, EXDEV across mounts, "Too many links" (EMLINK) in a browser's, which has
// none at all. Only a taken name (the caller moves on to the next) and a missing file or
// folder (nothing else would do better) are not refusals.
bool LinkRefused(int error)
{
    return error != EEXIST && error != ENOENT && error != ENOTDIR;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix)
{
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// A temporary name no other write of this process has used: path.tmp-<pid>-<n>.
std::filesystem::path NextTemporaryName(const std::filesystem::path& path)
{
    static std::atomic<unsigned> s_Counter{0};
    const unsigned n = ++s_Counter;
    return WithSuffix(path, std::string(AtomicFile::k_TempSuffix) + "-" + std::to_string(::getpid()) + "-" +
                                std::to_string(n));
}

// Past the file-size limit the kernel sends SIGXFSZ, whose default ends the process. A save
// that meets the limit must fail like a full disk, so the signal is ignored, once per process.
void IgnoreFileSizeSignal()
{
    static const bool s_Ignored = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)s_Ignored;
}

// A refused read in the words the save store logs and shows.
std::string ReadFailure(const RegularFileError& error)
{
    const std::string quoted = "'" + error.Path().string() + "'";
    switch (error.Cause()) {
    case RegularFileError::Fault::Missing:
        return "cannot open " + quoted + ": " + error.Reason();
    case RegularFileError::Fault::Unreadable:
        return "cannot read " + quoted + ": " + error.Reason();
    case RegularFileError::Fault::TooLarge:
    case RegularFileError::Fault::GrewPastCap:
        return quoted + " is " + std::to_string(error.Size()) + " bytes, more than the " +
               std::to_string(error.Cap()) + " bytes such a file may have";
    default:
        return quoted + " is " + std::string(error.Kind()) + ", not a file that can be read";
    }
}

}  // namespace

FileResult AtomicFile::ReadAll(const std::filesystem::path& path, std::string& content, std::size_t maxBytes)
{
    try {
        content = ReadRegularFile(path, maxBytes);
    } catch (const RegularFileError& error) {
        return FileResult::Failure(ReadFailure(error));
    }
    return {};
}

FileResult AtomicFile::Write(const std::filesystem::path& path, std::string_view content)
{
    IgnoreFileSizeSignal();
    int fd = -1;
    std::filesystem::path temp;
    if (FileResult created = CreateTemporary(path, fd, temp); !created.Ok) {
        return created;
    }
    if (FileResult written = WriteAndSync(fd, temp, content); !written.Ok) {
        ::unlink(temp.c_str());
        return written;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        FileResult failure = SystemFailure("cannot rename the new content over", path);
        ::unlink(temp.c_str());
        return failure;
    }
    return SyncFolder(path);
}

FileResult AtomicFile::KeepCopy(const std::filesystem::path& original, const std::filesystem::path& copy)
{
    std::filesystem::path temp;
    bool linkRefused = false;
    if (FileResult linked = LinkTemporary(original, copy, temp, linkRefused); !linked.Ok) {
        if (!linkRefused) {
            return linked;
        }
        // A copy of the bytes, written as every file is: the backup exists where links do not.
        std::string content;
        if (FileResult read = ReadAll(original, content); !read.Ok) {
            return FileResult::Failure(linked.Error + ", nor copied: " + read.Error);
        }
        if (FileResult written = Write(copy, content); !written.Ok) {
            return FileResult::Failure(linked.Error + ", nor copied: " + written.Error);
        }
        return {};
    }
    if (::rename(temp.c_str(), copy.c_str()) != 0) {
        FileResult failure = SystemFailure("cannot rename the copy to", copy);
        ::unlink(temp.c_str());
        return failure;
    }
    return SyncFolder(copy);
}

FileResult AtomicFile::MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                 std::filesystem::path& movedTo)
{
    for (int n = 1; n < 10000; ++n) {
        const std::filesystem::path candidate = WithSuffix(path, std::string(suffix) + "-" + std::to_string(n));
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());
            movedTo = candidate;
            return SyncFolder(path);
        }
        if (errno == EEXIST) {
            continue;
        }
        if (!LinkRefused(errno)) {
            return SystemFailure("cannot move aside", path);
        }
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored))) {
            continue;
        }
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            return SystemFailure("cannot move aside", path);
        }
        movedTo = candidate;
        return SyncFolder(path);
    }
    return FileResult::Failure("no free name to move aside '" + path.string() + "'");
}

int AtomicFile::RemoveLeftovers(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string fixedName = path.filename().string() + std::string(k_TempSuffix);
    const std::string uniquePrefix = fixedName + "-";
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    int removed = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name != fixedName && !name.starts_with(uniquePrefix)) {
            continue;
        }
        std::error_code statusError;
        const std::filesystem::file_status status = entry.symlink_status(statusError);
        const bool fileOrLink =
            std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status);
        // unlink() removes a link itself, never what it points at.
        if (!statusError && fileOrLink && ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

FileResult AtomicFile::CreateTemporary(const std::filesystem::path& path, int& fd, std::filesystem::path& temp)
{
    // Always a new file: O_EXCL | O_NOFOLLOW never opens (or writes through) anything that
    // already has the name, a link planted there included; a taken name just moves on.
    for (int attempt = 0; attempt < k_TempNameAttempts; ++attempt) {
        temp = NextTemporaryName(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return {};
        }
        if (errno != EEXIST) {
            return SystemFailure("cannot create", temp);
        }
    }
    return FileResult::Failure("no free temporary name next to '" + path.string() + "'");
}

FileResult AtomicFile::LinkTemporary(const std::filesystem::path& original, const std::filesystem::path& copy,
                                     std::filesystem::path& temp, bool& linkRefused)
{
    for (int attempt = 0; attempt < k_TempNameAttempts; ++attempt) {
        temp = NextTemporaryName(copy);
        if (::link(original.c_str(), temp.c_str()) == 0) {
            return {};
        }
        if (errno != EEXIST) {
            linkRefused = LinkRefused(errno);
            return SystemFailure("cannot link a copy of", original);
        }
    }
    return FileResult::Failure("no free temporary name next to '" + copy.string() + "'");
}

FileResult AtomicFile::WriteAndSync(int fd, const std::filesystem::path& temp, std::string_view content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, data, left);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            FileResult failure = SystemFailure("cannot write", temp);
            ::close(fd);
            return failure;
        }
        data += done;
        left -= static_cast<std::size_t>(done);
    }
    if (::fsync(fd) != 0) {
        FileResult failure = SystemFailure("cannot flush to disk", temp);
        ::close(fd);
        return failure;
    }
    if (::close(fd) != 0) {
        return SystemFailure("cannot close", temp);
    }
    return {};
}

FileResult AtomicFile::SyncFolder(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return SystemFailure("cannot open the folder", folder);
    }
    // Some file systems refuse fsync on a folder; the rename itself has still happened.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    FileResult result = synced ? FileResult{} : SystemFailure("cannot flush the folder", folder);
    ::close(fd);
    return result;
}

}  // namespace engine
