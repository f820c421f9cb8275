// One row of the bonus table: the hit points and the money of the blocks of one row of
// the bonus zone after the finish line (rows count from 1 at the near end).
#pragma once

#include "game/data/CsvColumns.h"

#include <cstdint>

namespace Tallowgate {

struct BonusObstacleData {
    static constexpr CsvBounds k_RowBounds{0, 1'000'000};
    static constexpr CsvBounds k_HitPointBounds{0, 1e9};
    // Whole money is 32-bit; a sign slip is left for the content check to name.
    static constexpr CsvBounds k_MoneyBounds{-1e9, 1e9};

    std::int32_t Row = 0;  // the key, 1-based
    float Value = 0;       // hit points of each block of the row
    float Money = 0;       // money each block of the row drops

    static void DeclareColumns(CsvColumns<BonusObstacleData>& c)
    {
        c.Add("Row", &BonusObstacleData::Row, k_RowBounds)
            .Add("Value", &BonusObstacleData::Value, k_HitPointBounds)
            .Add("Money", &BonusObstacleData::Money, k_MoneyBounds);
    }
};

}  // namespace Tallowgate
