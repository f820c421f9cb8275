// One row of the crate table: a crate level and the name of its template and sprite.
#pragma once

#include "game/data/CsvColumns.h"

#include <cstdint>
#include <string>

namespace Tallowgate {

struct CrateData {
    static constexpr CsvBounds k_LevelBounds{0, 1'000'000};

    std::int32_t Level = 0;  // the key
    std::string Name;        // template and sprite name in the crate configuration

    static void DeclareColumns(CsvColumns<CrateData>& c)
    {
        c.Add("Level", &CrateData::Level, k_LevelBounds).Add("Name", &CrateData::Name);
    }
};

}  // namespace Tallowgate
