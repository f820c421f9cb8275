// Floating-point text through the C library's printf and strtod family, which read and
// write the "C" locale's format as long as the game never sets another locale (it does not).
#include "engine/core/Compat.h"

#include <cerrno>    // Required for: errno, ERANGE
#include <cmath>     // Required for: std::isnan, std::isinf, std::signbit
#include <cstdio>    // Required for: std::snprintf
#include <cstdlib>   // Required for: std::strtof, std::strtod
#include <cstring>   // Required for: std::memcpy
#include <limits>
#include <string>
#include <system_error>

namespace engine::compat {

namespace {

template <typename T>
T Parse(const char* text, char** end)
{
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

std::to_chars_result Copy(char* first, char* last, const std::string& text)
{
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

std::string Printed(const char* format, int precision, double value)
{
    char buffer[400];  // %.0f of the largest double has 309 digits
    const int length = std::snprintf(buffer, sizeof buffer, format, precision, value);
    return std::string(buffer, static_cast<std::size_t>(length));
}

template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value)
{
    if (std::isnan(value)) {
        return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return Copy(first, last, value < 0 ? "-inf" : "inf");
    }
    if (value == 0) {
        return Copy(first, last, std::signbit(value) ? "-0" : "0");
    }
    // The fewest significant digits that read back as the same value.
    std::string scientific;
    int digits = 1;
    for (; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        scientific = Printed("%.*e", digits - 1, static_cast<double>(value));
        if (Parse<T>(scientific.c_str(), nullptr) == value) {
            break;
        }
    }
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // The same digits in fixed notation; an integer past them is written out exactly.
    const int decimals = exponent >= digits - 1 ? 0 : digits - 1 - exponent;
    const std::string fixed = Printed("%.*f", decimals, static_cast<double>(value));
    return Copy(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '+' || c == '(' || c == ')' || c == '_';
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value)
{
    // strtod also takes blanks, a '+' and hexadecimal; from_chars takes none of them.
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || !(IsNumberChar(*digits) && *digits != '+' && *digits != '-')) {
        return {first, std::errc::invalid_argument};
    }
    const char* end = first;
    while (end != last && IsNumberChar(*end)) {
        ++end;
    }
    if (end - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        end = digits + 1;  // the general format reads the "0" and stops at the 'x'
    }
    const std::string text(first, end);  // strtod reads up to a terminating zero
    char* stop = nullptr;
    errno = 0;
    const T parsed = Parse<T>(text.c_str(), &stop);
    const std::ptrdiff_t used = stop - text.c_str();
    if (used == 0) {
        return {first, std::errc::invalid_argument};
    }
    // A denormal result counts as read; only a value past the largest or below the smallest
    // (read as infinity or zero) is out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        return {first + used, std::errc::result_out_of_range};
    }
    value = parsed;
    return {first + used, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value)
{
    return Shortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value)
{
    return Shortest(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value)
{
    return Read(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value)
{
    return Read(first, last, value);
}

}  // namespace engine::compat
