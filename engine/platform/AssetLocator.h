// Where the game's shipped content is, however the game was started: an installed game keeps
// it in share/tallowgate beside its bin/ folder (found from the executable, so the install
// prefix can move), a game run from its build tree plays the source tree's assets/.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

class AssetLocator {
public:
    // The installed content, relative to the executable's folder.
    static constexpr std::string_view k_InstalledFolder = "../share/tallowgate";

    // The first of <executableFolder>/../share/tallowgate, `sourceAssets` (empty: none) and
    // <executableFolder>/assets that is a content folder (holds config/); the source assets
    // when none is, so that the error names the folder a developer expects.
    [[nodiscard]] static std::filesystem::path Find(const std::filesystem::path& executableFolder,
                                                    const std::filesystem::path& sourceAssets);
    // The folder of the running executable; empty when the system does not tell.
    [[nodiscard]] static std::filesystem::path ExecutableFolder();
};

}  // namespace engine
