// Reads the bytes of a balance table from disk without ever blocking or flooding memory:
// only a regular file is read, opened without blocking, and only up to the table cap.
#pragma once

#include <filesystem>
#include <string>

namespace Tallowgate {

class CsvFile {
public:
    // The whole message of a missing table file, and the start of every other one.
    static constexpr const char* k_CannotRead = "cannot read the table file";

    // The whole content of the table file at `path`. Throws CsvError (message only; the caller
    // names the table) when it is missing, not a regular file (a folder, pipe, device or
    // socket), unreadable, or longer than CsvUtil::k_MaxTableBytes; every such message but
    // the missing one names `path`.
    [[nodiscard]] static std::string Read(const std::filesystem::path& path);
};

}  // namespace Tallowgate
