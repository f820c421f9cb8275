// Counter arithmetic of the save records. Stored values may be anything a file held, so sums
// and products are formed in 64 bits and clamped back to 32: real values give the plain
// results, extreme ones stay defined instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tallowgate::SaveArithmetic {

// `value` clamped to the 32-bit signed range.
[[nodiscard]] constexpr int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// `value` + `step`, clamped to the 32-bit signed range.
[[nodiscard]] constexpr int Add(int value, std::int64_t step)
{
    return ClampToInt(static_cast<std::int64_t>(value) + step);
}

}  // namespace Tallowgate::SaveArithmetic
