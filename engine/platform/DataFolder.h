// The per-user folder the save files and reports live in: the platform's data folder
// (SDL_GetPrefPath; on Linux under the XDG data dir) unless an override is given.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Creates the folder when missing. Returns nothing (with an error logged) when it can be
// neither found nor created.
[[nodiscard]] std::optional<std::filesystem::path> ResolveDataFolder(const std::filesystem::path& override = {});

}  // namespace engine
