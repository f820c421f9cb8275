// One row of the bonus table: the hit points and the money of the blocks of one row of
// the bonus zone after the finish line (rows count from 1 at the near end).
#pragma once

#include "game/data/CsvColumns.h"

#include <cstdint>

namespace Tallowgate {

struct BonusObstacleData {
    std::int32_t Row = 0;  // the key, 1-based
    float Value = 0;       // hit points of each block of the row
    float Money = 0;       // money each block of the row drops

    static void DeclareColumns(CsvColumns<BonusObstacleData>& c)
    {
        c.Add("Row", &BonusObstacleData::Row)
            .Add("Value", &BonusObstacleData::Value)
            .Add("Money", &BonusObstacleData::Money);
    }
};

}  // namespace Tallowgate
