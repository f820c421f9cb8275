// Locale-free reading and writing of floating-point numbers, as std::from_chars and
// std::to_chars do them, for C++ libraries that have those calls only for integers (the
// browser build's). There the std names for float and double are supplied from here, so the
// game's number files and save values read and write the same text on every platform.
#pragma once

#include <charconv>  // Required for: std::chars_format, std::from_chars_result, std::to_chars_result

namespace engine::compat {

// The shortest text that reads back as exactly `value`, in fixed or scientific notation,
// whichever is shorter (fixed on a tie): what std::to_chars(first, last, value) writes.
[[nodiscard]] std::to_chars_result ToChars(char* first, char* last, float value);
[[nodiscard]] std::to_chars_result ToChars(char* first, char* last, double value);

// Reads the longest number at `first` in the general format (fixed or scientific, "inf",
// "nan"; no leading blank or '+'), as std::from_chars does. `value` is left alone unless a
// number in range was read.
[[nodiscard]] std::from_chars_result FromChars(const char* first, const char* last, float& value);
[[nodiscard]] std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace engine::compat

// libc++ before 14 has no floating-point to_chars, before 17 no floating-point from_chars.
#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
namespace std {
#if _LIBCPP_VERSION < 14000
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return engine::compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value)
{
    return engine::compat::ToChars(first, last, value);
}
#endif
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general)
{
    (void)format;  // the game reads the general format only
    return engine::compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general)
{
    (void)format;
    return engine::compat::FromChars(first, last, value);
}
}  // namespace std
#endif
