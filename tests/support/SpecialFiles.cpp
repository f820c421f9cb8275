#include "support/SpecialFiles.h"

#include <fcntl.h>     // Required for: open() with O_NONBLOCK
#include <sys/stat.h>  // Required for: mkfifo()
#include <unistd.h>    // Required for: close()

#include <future>
#include <stdexcept>
#include <string>

namespace support {

void MakeFifo(const std::filesystem::path& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the named pipe " + path.string());
    }
}

void UnblockFifoReaders(const std::filesystem::path& path)
{
    // Opening the write end lets a blocked open of the read end return; closing it ends the data.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
    }
}

bool FinishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                    const std::function<void()>& unblock)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        unblock();
    }
    done.get();
    return false;
}

}  // namespace support
