// Reads a whole file that may turn out to be no file at all. Saves, content and balance tables
// all come from folders a player can reach, so a folder, a FIFO, a device or a socket in a
// file's place is refused by its path at once, never waited on, and so is a file over the
// caller's cap: nothing is read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Why a file was not read. Its message names the path; each reader words its own from the parts.
class RegularFileError : public std::runtime_error {
public:
    enum class Fault {
        Missing,      // nothing at the path (a dangling link included)
        Folder,
        Fifo,
        Device,       // a character or block device
        Socket,
        TooLarge,     // bigger than the cap before a byte was read
        GrewPastCap,  // went past the cap while it was read (or its size was not told up front)
        Unreadable,   // the system refused to look at, open or read it
    };

    RegularFileError(Fault fault, std::filesystem::path path, std::uint64_t size, std::size_t cap, int systemError);

    [[nodiscard]] Fault Cause() const { return m_Fault; }
    [[nodiscard]] const std::filesystem::path& Path() const { return m_Path; }
    // TooLarge: the size the file has; GrewPastCap: the bytes read when reading stopped.
    [[nodiscard]] std::uint64_t Size() const { return m_Size; }
    // The cap the read was given.
    [[nodiscard]] std::size_t Cap() const { return m_Cap; }
    // The errno of Missing and Unreadable, 0 for the rest.
    [[nodiscard]] int SystemError() const { return m_SystemError; }
    // The system's words for SystemError() ("No such file or directory").
    [[nodiscard]] std::string Reason() const;
    // "a folder", "a FIFO", "a device" or "a socket" for those faults, empty for the rest.
    [[nodiscard]] std::string_view Kind() const;

private:
    Fault m_Fault;
    std::filesystem::path m_Path;
    std::uint64_t m_Size;
    std::size_t m_Cap;
    int m_SystemError;
};

// The bytes of the regular file at `path` (a link to one is followed). Throws RegularFileError
// for anything else, without opening a device or waiting on a FIFO, and for a file of more
// than `maxBytes`, without reading it.
[[nodiscard]] std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
