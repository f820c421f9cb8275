// A money amount shortened for display: the number in its unit's scale and the unit
// suffix ("", "K", "M", "B", "T" or "Q"), as Utils::FormatGameNumber produces it.
#pragma once

#include <string>
#include <utility>

namespace Tallowgate {

struct GameNumberData {
    // The shortened number, truncated to two decimals in its unit's scale.
    float Number = 0.0f;
    // The unit suffix written after the number.
    std::string Unit;

    GameNumberData() = default;
    // Sets both fields.
    GameNumberData(float number, std::string unit) : Number(number), Unit(std::move(unit)) {}
};

}  // namespace Tallowgate
