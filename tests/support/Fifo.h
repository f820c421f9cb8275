// Named pipes (FIFOs) where a file is expected: opening one plainly for reading waits for a
// writer that never comes, so a reader that is not careful hangs on it.
#pragma once

#include <filesystem>

namespace support {

// Makes a FIFO at `path` that no one ever writes to; throws, naming the path, when it cannot.
void MakeFifo(const std::filesystem::path& path);

}  // namespace support
