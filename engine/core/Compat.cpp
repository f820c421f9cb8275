// Floating-point text through the C library's printf and strtod family, which read and
// write the "C" locale's format as long as the game never sets another locale (it does not).
#include "engine/core/Compat.h"

#include <algorithm> // Required for: std::max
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
    std::string text(64, '\0');
    const int length = std::snprintf(text.data(), text.size(), format, precision, value);
    if (length >= static_cast<int>(text.size())) {  // a long %f: the largest double has 309 digits
        text.resize(static_cast<std::size_t>(length) + 1);
        std::snprintf(text.data(), text.size(), format, precision, value);
    }
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

// "0x1.8p+1" without its "0x", as to_chars writes hexadecimal.
std::string WithoutHexPrefix(std::string text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x != std::string::npos) {
        text.erase(x - 1, 2);
    }
    return text;
}

template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value, std::chars_format format, bool plain)
{
    if (std::isnan(value)) {
        return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return Copy(first, last, value < 0 ? "-inf" : "inf");
    }
    if (format == std::chars_format::hex) {
        return Copy(first, last, WithoutHexPrefix(Printed("%.*a", -1, static_cast<double>(value))));
    }
    if (value == 0) {
        const std::string zero = format == std::chars_format::scientific ? "0e+00" : "0";
        return Copy(first, last, std::signbit(value) ? "-" + zero : zero);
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
    if (plain) {
        return Copy(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
    }
    switch (format) {
    case std::chars_format::fixed:
        return Copy(first, last, fixed);
    case std::chars_format::scientific:
        return Copy(first, last, scientific);
    default:  // general: scientific where printf's %g at its default precision (6) would choose it
        return Copy(first, last, exponent < -4 || exponent >= 6 ? scientific : fixed);
    }
}

template <typename T>
std::to_chars_result WithPrecision(char* first, char* last, T value, std::chars_format format, int precision)
{
    const double wide = static_cast<double>(value);
    switch (format) {
    case std::chars_format::fixed:
        return Copy(first, last, Printed("%.*f", precision, wide));
    case std::chars_format::scientific:
        return Copy(first, last, Printed("%.*e", precision, wide));
    case std::chars_format::hex:
        return Copy(first, last, WithoutHexPrefix(Printed("%.*a", precision, wide)));
    default:
        return Copy(first, last, Printed("%.*g", precision, wide));
    }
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
    return Shortest(first, last, value, std::chars_format::general, true);
}

std::to_chars_result ToChars(char* first, char* last, double value)
{
    return Shortest(first, last, value, std::chars_format::general, true);
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format)
{
    return Shortest(first, last, value, format, false);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format)
{
    return Shortest(first, last, value, format, false);
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision)
{
    return WithPrecision(first, last, value, format, precision);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision)
{
    return WithPrecision(first, last, value, format, precision);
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
