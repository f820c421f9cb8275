/*
 * Creates a named pipe on disk, readable and writable by its owner alone, and turns the system's
 * refusal into an exception.
 */
#include "tests/support/Fifo.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <sys/stat.h>  // Required for: mkfifo()
#include <system_error>

namespace support {

void MakeFifo(const std::filesystem::path& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the FIFO " + path.string() + ": " +
                                 std::system_category().message(errno));
    }
}

}  // namespace support
