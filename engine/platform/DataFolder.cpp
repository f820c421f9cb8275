#include "engine/platform/DataFolder.h"

#include <SDL.h>  // Required for: SDL_GetPrefPath
#include <spdlog/spdlog.h>

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
// The page mounts the browser's storage here and reads it in before the game starts.
constexpr const char* k_BrowserFolder = "/save";
#else
constexpr const char* k_Organisation = "Tallowgate";
constexpr const char* k_Application = "Tallowgate";
#endif

// The platform's own folder for the game's files, or an empty path (with an error logged).
std::filesystem::path PlatformFolder()
{
#ifdef __EMSCRIPTEN__
    return k_BrowserFolder;
#else
    char* pref = SDL_GetPrefPath(k_Organisation, k_Application);
    if (!pref) {
        spdlog::error("Data folder: the platform gave none ({})", SDL_GetError());
        return {};
    }
    std::filesystem::path folder = pref;
    SDL_free(pref);
    return folder;
#endif
}
}  // namespace

std::optional<std::filesystem::path> DataFolder::Resolve(const std::filesystem::path& override)
{
    std::filesystem::path folder = override;
    if (folder.empty()) {
        folder = PlatformFolder();
        if (folder.empty()) {
            return std::nullopt;
        }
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
