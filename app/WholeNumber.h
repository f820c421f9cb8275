// The one rule for every numeric option of the command line: a whole number in a range,
// refused with a line a person would write ("must be a whole number from 1 to 2147483647").
#pragma once

#include <CLI/CLI.hpp>  // Required for: CLI::Validator

#include <cstdint>
#include <limits>

namespace app {

class WholeNumber : public CLI::Validator {
public:
    // Accepts decimal digits (a leading minus when `min` is negative) whose value lies from
    // `min` to `max`; anything else, a number too large for 64 bits included, is refused.
    WholeNumber(std::int64_t min, std::int64_t max);

    // From `min` to the largest value of T (the type the option is read into).
    template <typename T>
    [[nodiscard]] static WholeNumber UpTo(std::int64_t min)
    {
        return WholeNumber(min, static_cast<std::int64_t>(std::numeric_limits<T>::max()));
    }
};

}  // namespace app
