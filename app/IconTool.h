// `tallowgate --render-icons DIR`: draws every gun's prize preview and every crate level's
// crate into square PNGs, the sprites the weapon list, the unlock screen, the slot markers
// and the buy button show. Each lands at DIR/<sprite path>.png, the path its configuration
// lists ("icons/Pistol", "crates/Crate1"), so `--render-icons assets/sprites` refreshes the
// shipped sprites in place. Needs a display (xvfb-run works).
#pragma once

#include <filesystem>

namespace app {

// Returns the exit code: 0 when every gun and every crate level got its sprite.
int RenderIcons(const std::filesystem::path& assets, const std::filesystem::path& outDir);

}  // namespace app
