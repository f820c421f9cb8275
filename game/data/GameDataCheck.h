// The content check of the balance tables: loads every table of an assets folder, each on
// its own, and lists everything wrong with them (unreadable files, malformed cells, short
// lines, missing columns, rows the game cannot use, and names without a template in the
// gun and crate configurations once those ship), without stopping at the first.
#pragma once

#include "game/data/CsvProblem.h"

#include <filesystem>
#include <vector>

namespace Tallowgate {

class GameDataCheck {
public:
    // Every problem of the four tables under `assetsDir`, table by table in file order.
    [[nodiscard]] static std::vector<CsvProblem> CheckFolder(const std::filesystem::path& assetsDir);
};

}  // namespace Tallowgate
