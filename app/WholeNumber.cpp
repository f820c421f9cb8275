/*
 * Hands the range to CLI::Validator as its description and sets func_ to a check that returns an
 * empty string to accept a text and a message to refuse it.
 */
#include "WholeNumber.h"

#include <charconv>
#include <string>

namespace app {

WholeNumber::WholeNumber(std::int64_t min, std::int64_t max)
    : CLI::Validator(std::to_string(min) + " to " + std::to_string(max))
{
    // The bounds are captured by value because the check runs after the constructor has returned.
    func_ = [min, max](std::string& text) -> std::string {
        std::int64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
            return "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" +
                   text + "\"";
        }
        return {};
    };
}

}  // namespace app
