// The per-user folder the save files and reports live in: the platform's data folder
// (SDL_GetPrefPath; on Linux under the XDG data dir; in a browser /save, where the page keeps
// the browser's storage) unless an override is given. A world owns the folder it plays with
// (world.Services().Get<DataFolder>()), so two worlds in one process can keep their files apart.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class DataFolder {
public:
    // Finds the folder and creates it when missing. Returns nothing (with an error logged)
    // when it can be neither found nor created.
    [[nodiscard]] static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& override = {});

    // The folder of this world; empty until the session sets it.
    [[nodiscard]] const std::filesystem::path& Path() const { return m_Path; }
    void SetPath(std::filesystem::path folder) { m_Path = std::move(folder); }

private:
    std::filesystem::path m_Path;
};

}  // namespace engine
