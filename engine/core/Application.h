// Process-wide facts the game asks the platform for: the persistent data folder (save
// files, reports) and the content folder. Set once at start-up by the session.
#pragma once

#include <filesystem>

namespace engine {

struct Application {
    // The per-user folder for save files; empty until the session set it.
    [[nodiscard]] static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path folder);
};

}  // namespace engine
