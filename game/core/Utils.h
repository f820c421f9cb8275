// The game's short-number format for money and prices (12.34K, 1.5M): truncated, never
// rounded, so a label never shows more money than the player has.
#pragma once

#include "game/core/GameNumberData.h"

#include <cstdint>
#include <string>

namespace Tallowgate {

class Utils {
public:
    Utils() = delete;

    // The number in its unit's scale, truncated to two decimals; "K" starts at 10,000.
    [[nodiscard]] static GameNumberData FormatGameNumber(std::int64_t number);
    // The shortest text of FormatGameNumber's number (current locale's decimal mark, no
    // grouping) followed by its unit: 12,345 gives "12.34K".
    [[nodiscard]] static std::string FormatGameNumberString(std::int64_t number);
};

}  // namespace Tallowgate
