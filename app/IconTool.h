// `tallowgate --render-icons DIR`: draws every gun's prize preview into a square PNG named
// after the gun, the icons the weapon list and the unlock screen show. Needs a display
// (xvfb-run works); the shipped icons under assets/sprites/icons/ were made with it.
#pragma once

#include <filesystem>

namespace app {

// Returns the exit code: 0 when every gun got its icon.
int RenderGunIcons(const std::filesystem::path& assets, const std::filesystem::path& outDir);

}  // namespace app
