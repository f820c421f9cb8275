// The content check behind `tallowgate --check-content`: loads every balance table, template,
// scene file (scenes/Main.json must be there), configuration asset (config/*.json with a
// "type") and level (levels/**/*.json), the save settings and every PNG, and lists what is
// wrong with each (file and place), without stopping at the first problem and without
// running the game. What the code asks of the content by name is demanded too: a pool for
// every pool group it draws from, every configuration asset it loads, the data manager's
// references to them, and a sprite for every gun and crate level.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tallowgate {

// Every problem found under `assets`, one line each; empty when all is well.
[[nodiscard]] std::vector<std::string> CheckContent(const std::filesystem::path& assets);

}  // namespace Tallowgate
