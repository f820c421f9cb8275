// One row of the crate table: a crate level and the name of its template and sprite.
#pragma once

#include "game/data/CsvColumns.h"

#include <cstdint>
#include <string>

namespace Tallowgate {

struct CrateData {
    std::int32_t Level = 0;  // the key
    std::string Name;        // template and sprite name in the crate configuration

    static void DeclareColumns(CsvColumns<CrateData>& c)
    {
        c.Add("Level", &CrateData::Level).Add("Name", &CrateData::Name);
    }
};

}  // namespace Tallowgate
