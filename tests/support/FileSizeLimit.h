// Lowers this process's file-size limit (RLIMIT_FSIZE) for the life of the object, so a
// write past it fails the way a full disk makes it fail. Restores the old limit after.
#pragma once

#include <sys/resource.h>  // Required for: getrlimit(), setrlimit()

namespace support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_Previous);
        rlimit lowered = m_Previous;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_Previous); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Previous{};
};

}  // namespace support
