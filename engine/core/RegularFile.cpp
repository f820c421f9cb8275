// Whole-file reads on POSIX: stat(2) before open(2) so that no device is ever opened, open with
// O_NONBLOCK so that a FIFO swapped in meanwhile is not waited on, fstat(2) of what was opened,
// and read(2) up to one byte past the cap.
#include "engine/core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>     // Required for: open(), O_NONBLOCK, O_NOCTTY
#include <limits>
#include <sys/stat.h>  // Required for: stat(), fstat() and the file-type tests
#include <system_error>
#include <unistd.h>    // Required for: read(), close()

namespace engine {

namespace {

using Fault = RegularFileError::Fault;

std::string_view KindOf(Fault fault)
{
    switch (fault) {
    case Fault::Folder:
        return "a folder";
    case Fault::Fifo:
        return "a FIFO";
    case Fault::Device:
        return "a device";
    case Fault::Socket:
        return "a socket";
    default:
        return {};
    }
}

std::string DescribeFault(Fault fault, const std::filesystem::path& path, std::uint64_t size, std::size_t cap,
                          int systemError)
{
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    switch (fault) {
    case Fault::Missing:
        return quoted + " does not exist";
    case Fault::TooLarge:
        return quoted + " is " + std::to_string(size) + " bytes, more than the cap of " + std::to_string(cap);
    case Fault::GrewPastCap:
        return quoted + " grew past the cap of " + std::to_string(cap) + " bytes while it was read";
    case Fault::Unreadable:
        return quoted + " cannot be read: " + std::system_category().message(systemError);
    default:
        return quoted + " is " + std::string(KindOf(fault)) + ", not a regular file";
    }
}

[[noreturn]] void ThrowSystemFault(const std::filesystem::path& path, std::size_t cap, int error)
{
    const Fault fault = error == ENOENT ? Fault::Missing : Fault::Unreadable;
    throw RegularFileError(fault, path, 0, cap, error);
}

// Refuses what is not a regular file within the cap; `info` comes from stat or fstat.
void CheckRegular(const std::filesystem::path& path, const struct stat& info, std::size_t cap)
{
    const auto refuse = [&](Fault fault) { throw RegularFileError(fault, path, 0, cap, 0); };
    if (S_ISDIR(info.st_mode)) {
        refuse(Fault::Folder);
    }
    if (S_ISFIFO(info.st_mode)) {
        refuse(Fault::Fifo);
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        refuse(Fault::Device);
    }
    if (!S_ISREG(info.st_mode)) {
        refuse(Fault::Socket);  // the one kind left once stat has followed the links
    }
    if (static_cast<std::uint64_t>(info.st_size) > cap) {
        throw RegularFileError(Fault::TooLarge, path, static_cast<std::uint64_t>(info.st_size), cap, 0);
    }
}

// Closes the descriptor on every way out of the read.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor() { ::close(m_Fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int Get() const { return m_Fd; }

private:
    int m_Fd;
};

// Reads to the end of `fd`, expecting `expected` bytes but taking up to the cap: one byte more
// is asked for, so that a file that grew since fstat (or whose size fstat does not tell, as
// in /proc) is still refused at the cap.
std::string ReadToEnd(int fd, const std::filesystem::path& path, std::size_t expected, std::size_t cap)
{
    const std::size_t limit = cap == std::numeric_limits<std::size_t>::max() ? cap : cap + 1;
    std::string text(std::min(expected + 1, limit), '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (used > cap) {
                throw RegularFileError(Fault::GrewPastCap, path, used, cap, 0);
            }
            text.resize(std::min(std::max<std::size_t>(text.size() * 2, 4096), limit));
        }
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ThrowSystemFault(path, cap, errno);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    text.resize(used);
    return text;
}

}  // namespace

RegularFileError::RegularFileError(Fault fault, std::filesystem::path path, std::uint64_t size, std::size_t cap,
                                   int systemError)
    : std::runtime_error(DescribeFault(fault, path, size, cap, systemError)),
      m_Fault(fault),
      m_Path(std::move(path)),
      m_Size(size),
      m_Cap(cap),
      m_SystemError(systemError)
{
}

std::string RegularFileError::Reason() const
{
    return std::system_category().message(m_SystemError);
}

std::string_view RegularFileError::Kind() const
{
    return KindOf(m_Fault);
}

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    // Looked at before opening, so that no device is ever opened (opening one can act on it);
    // and again once open, in case the name was swapped in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        ThrowSystemFault(path, maxBytes, errno);
    }
    CheckRegular(path, info, maxBytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        ThrowSystemFault(path, maxBytes, errno);
    }
    const Descriptor file(fd);
    if (::fstat(file.Get(), &info) != 0) {
        ThrowSystemFault(path, maxBytes, errno);
    }
    CheckRegular(path, info, maxBytes);
    return ReadToEnd(file.Get(), path, static_cast<std::size_t>(info.st_size), maxBytes);
}

}  // namespace engine
