// The content check behind `tallowgate --check-content`: loads every balance table, template
// and scene file of a content folder (scenes/Main.json must be there), the save settings and
// every PNG, and lists what is wrong with each (file and place), without stopping at the
// first problem and without running the game.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tallowgate {

// Every problem found under `assets`, one line each; empty when all is well.
[[nodiscard]] std::vector<std::string> CheckContent(const std::filesystem::path& assets);

}  // namespace Tallowgate
