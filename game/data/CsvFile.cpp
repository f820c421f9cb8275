#include "game/data/CsvFile.h"

#include "game/data/CsvError.h"
#include "game/data/CsvUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>     // Required for: open() with O_NONBLOCK
#include <sys/stat.h>  // Required for: fstat() and the file-type tests
#include <system_error>
#include <unistd.h>    // Required for: read(), close()

namespace Tallowgate {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what)
{
    throw CsvError({.Message = std::string(CsvFile::k_CannotRead) + ": " + path.string() + " " + what});
}

[[noreturn]] void FailSystem(const std::filesystem::path& path, int error)
{
    Fail(path, "(" + std::system_category().message(error) + ")");
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "is a folder, not a regular file";
    }
    if (S_ISFIFO(mode)) {
        return "is a named pipe, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a regular file";
    }
    return "is not a regular file";
}

// Closes the descriptor on every way out of Read.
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

std::string Cap()
{
    return "a table holds at most " + std::to_string(CsvUtil::k_MaxTableBytes) + " bytes";
}

}  // namespace

std::string CsvFile::Read(const std::filesystem::path& path)
{
    // Without O_NONBLOCK opening a pipe waits for a writer; the type is checked on the open
    // descriptor so that the file cannot be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            throw CsvError({.Message = k_CannotRead});
        }
        FailSystem(path, errno);
    }
    const Descriptor file(fd);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        FailSystem(path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(path, KindOf(info.st_mode));
    }
    if (static_cast<std::uintmax_t>(info.st_size) > CsvUtil::k_MaxTableBytes) {
        Fail(path, "is " + std::to_string(info.st_size) + " bytes long; " + Cap());
    }
    // One byte past the cap is asked for, so that a file that grew since fstat is still refused.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t used = 0;
    while (true) {
        if (used == text.size()) {
            if (text.size() > CsvUtil::k_MaxTableBytes) {
                Fail(path, "grew past the cap while it was read; " + Cap());
            }
            text.resize(std::min(text.size() * 2, CsvUtil::k_MaxTableBytes + 1));
        }
        const ssize_t got = ::read(file.Get(), text.data() + used, text.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailSystem(path, errno);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    text.resize(used);
    return text;
}

}  // namespace Tallowgate
