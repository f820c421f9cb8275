// Crash-safe file writing on POSIX: write(2) loops, fsync(2) of the file and of its folder,
// rename(2) for the atomic switch and link(2) to keep copies without overwriting anything.
#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>       // Required for: open()
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>      // Required for: write(), fsync(), close(), link(), unlink()

namespace engine {

namespace {

// The error of the last failed system call, as a sentence ending with the path.
FileResult SystemFailure(std::string_view what, const std::filesystem::path& path)
{
    const std::string reason = std::system_category().message(errno);
    return FileResult::Failure(std::string(what) + " '" + path.string() + "': " + reason);
}

// A file system without hard links (some removable media) makes link() fail with these.
bool LinksUnsupported(int error)
{
    return error == EPERM || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix)
{
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

}  // namespace

FileResult AtomicFile::ReadAll(const std::filesystem::path& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return SystemFailure("cannot open", path);
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return SystemFailure("cannot read", path);
    }
    content = std::move(buffer).str();
    return {};
}

FileResult AtomicFile::Write(const std::filesystem::path& path, std::string_view content)
{
    const std::filesystem::path temp = WithSuffix(path, k_TempSuffix);
    if (FileResult written = WriteAndSync(temp, content); !written.Ok) {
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
    const std::filesystem::path temp = WithSuffix(copy, k_TempSuffix);
    ::unlink(temp.c_str());
    if (::link(original.c_str(), temp.c_str()) != 0) {
        if (!LinksUnsupported(errno)) {
            return SystemFailure("cannot link a copy of", original);
        }
        std::string content;
        if (FileResult read = ReadAll(original, content); !read.Ok) {
            return read;
        }
        return Write(copy, content);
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
        if (!LinksUnsupported(errno)) {
            return SystemFailure("cannot move aside", path);
        }
        std::error_code ignored;
        if (std::filesystem::exists(candidate, ignored)) {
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

FileResult AtomicFile::WriteAndSync(const std::filesystem::path& path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return SystemFailure("cannot create", path);
    }
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, data, left);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            FileResult failure = SystemFailure("cannot write", path);
            ::close(fd);
            return failure;
        }
        data += done;
        left -= static_cast<std::size_t>(done);
    }
    if (::fsync(fd) != 0) {
        FileResult failure = SystemFailure("cannot flush to disk", path);
        ::close(fd);
        return failure;
    }
    if (::close(fd) != 0) {
        return SystemFailure("cannot close", path);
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
