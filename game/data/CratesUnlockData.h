// One row of the crate-unlock table: the total number of crate purchases (over the whole
// game) at which the shop starts selling the next crate level. The k-th row (from 0)
// belongs to crate level k + 1 whatever its Level cell says.
#pragma once

#include "game/data/CsvColumns.h"

#include <cstdint>

namespace Tallowgate {

struct CratesUnlockData {
    std::int32_t Level = 0;         // read for the reader's benefit, never used for lookups
    std::int32_t RequireCount = 0;  // cumulative purchases at which this level is reached

    // No bounds: the counts past the table are extrapolated with saturating arithmetic, so
    // any 32-bit value is safe; the content check says which ones make sense.
    static void DeclareColumns(CsvColumns<CratesUnlockData>& c)
    {
        c.Add("Level", &CratesUnlockData::Level).Add("RequireCount", &CratesUnlockData::RequireCount);
    }
};

}  // namespace Tallowgate
