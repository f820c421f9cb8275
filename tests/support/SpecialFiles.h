// Files that are not regular files (named pipes, folders in a file's place) and a way to
// run code that might block on one without hanging the test run.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace support {

// Makes a named pipe at `path` (no writer ever opens it).
void MakeFifo(const std::filesystem::path& path);

// Frees any reader blocked opening or reading the pipe at `path`: it sees the end of the data.
void UnblockFifoReaders(const std::filesystem::path& path);

// Runs `work` on a thread of its own; true when it finished within `limit`. When it did not,
// `unblock` is called until it does, so that the thread is always joined before returning.
bool FinishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                    const std::function<void()>& unblock);

}  // namespace support
