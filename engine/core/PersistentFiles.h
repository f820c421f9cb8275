// Files that must outlive the page. In a browser the save folder lives in memory and reaches the
// browser's own storage (IndexedDB) only when it is copied there; on a desktop every write is on
// the disk already and a sync does nothing. The save store asks for one after every file it writes.
#pragma once

#include <cstdint>

namespace engine {

class PersistentFiles {
public:
    // Copies the save folder to the browser's storage soon: one copy runs at a time, and the
    // writes made while it runs are taken by one more after it, however often this is called.
    static void Sync();
    // Syncs, then tells the page that the game has ended with `exitCode` (its Module.onExit),
    // once the files written before this call are stored. Nothing on a desktop, where the
    // process's own exit tells it.
    static void SyncThenReportExit(int exitCode);
    // How many syncs were asked for in this process, on every platform: the save store's
    // callers can check that a write asks for one.
    [[nodiscard]] static std::uint64_t Requests();
};

}  // namespace engine
