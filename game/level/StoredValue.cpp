// Stored values through std::to_chars / std::from_chars, which never look at the locale.
#include "game/level/StoredValue.h"

#include <array>
#include <charconv>  // Required for: std::to_chars, std::from_chars
#include <cmath>

namespace Tallowgate {

namespace {
constexpr std::string_view k_True = "True";
constexpr std::string_view k_False = "False";
constexpr std::string_view k_Blanks = " \t\r\n\f\v";

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z by hand, so the result does not depend on the locale as std::tolower
        // would.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The whole of `text` read as a T by from_chars, or none.
template <typename T>
std::optional<T> ReadWhole(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Reading stops at the first character that does not fit: "4.5" read as an int gives 4 and
    // stops at the point, so the end check refuses it. A number too large for T is refused through
    // ec.
    if (ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}
}  // namespace

std::string_view StoredValue::Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(k_Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(k_Blanks);
    // For " 4.5 " first is 1 and last is 3, so three characters remain. The result is a view into
    // the caller's text and must not outlive it.
    return text.substr(first, last - first + 1);
}

std::string StoredValue::WriteBool(bool value)
{
    return std::string(value ? k_True : k_False);
}

std::optional<bool> StoredValue::ReadBool(std::string_view text)
{
    const std::string_view trimmed = Trim(text);
    if (EqualsIgnoringCase(trimmed, k_True)) {
        return true;
    }
    if (EqualsIgnoringCase(trimmed, k_False)) {
        return false;
    }
    return std::nullopt;
}

std::string StoredValue::WriteFloat(float value)
{
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;  // 32 characters hold every float
    // std::to_chars writes no terminating null, so the string is built from the start and end
    // pointers.
    return std::string(buffer.data(), end);
}

std::optional<float> StoredValue::ReadFloat(std::string_view text)
{
    const std::optional<float> value = ReadWhole<float>(Trim(text));
    // from_chars accepts "inf" and "nan" as floats, so they have to be turned away here. Text such
    // as "1e99" has already failed as out of range.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::string StoredValue::WriteInt(int value)
{
    return std::to_string(value);
}

std::optional<int> StoredValue::ReadInt(std::string_view text)
{
    return ReadWhole<int>(Trim(text));
}

}  // namespace Tallowgate
