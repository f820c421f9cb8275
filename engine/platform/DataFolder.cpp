#include "engine/platform/DataFolder.h"

#include <SDL.h>  // Required for: SDL_GetPrefPath
#include <spdlog/spdlog.h>

namespace engine {

namespace {
constexpr const char* k_Organisation = "Tallowgate";
constexpr const char* k_Application = "Tallowgate";
}  // namespace

std::optional<std::filesystem::path> DataFolder::Resolve(const std::filesystem::path& override)
{
    std::filesystem::path folder = override;
    if (folder.empty()) {
        char* pref = SDL_GetPrefPath(k_Organisation, k_Application);
        if (!pref) {
            spdlog::error("Data folder: the platform gave none ({})", SDL_GetError());
            return std::nullopt;
        }
        folder = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        spdlog::error("Data folder: \"{}\" cannot be created ({})", folder.string(), ec.message());
        return std::nullopt;
    }
    return folder;
}

}  // namespace engine
