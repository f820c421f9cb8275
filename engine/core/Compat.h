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
// The shortest text in the given notation (hexadecimal without its "0x"), as the standard call.
[[nodiscard]] std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);
[[nodiscard]] std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
// `precision` digits in the given notation, as printf's %f, %e, %g and %a write them.
[[nodiscard]] std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format,
                                           int precision);
[[nodiscard]] std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                           int precision);

// Reads the longest number at `first` in the general format (fixed or scientific, "inf",
// "nan"; no leading blank or '+'), as std::from_chars does. `value` is left alone unless a
// number in range was read.
[[nodiscard]] std::from_chars_result FromChars(const char* first, const char* last, float& value);
[[nodiscard]] std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace engine::compat

// libc++ before 14 has no floating-point to_chars and no bit_cast, before 17 no
// floating-point from_chars.
#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
namespace std {
#if _LIBCPP_VERSION < 14000
template <typename To, typename From>
constexpr To bit_cast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}

#define TG_COMPAT_TO_CHARS(T)                                                                      \
    inline to_chars_result to_chars(char* first, char* last, T value)                              \
    {                                                                                              \
        return engine::compat::ToChars(first, last, value);                                        \
    }                                                                                              \
    inline to_chars_result to_chars(char* first, char* last, T value, chars_format format)         \
    {                                                                                              \
        return engine::compat::ToChars(first, last, value, format);                                \
    }                                                                                              \
    inline to_chars_result to_chars(char* first, char* last, T value, chars_format format, int precision) \
    {                                                                                              \
        return engine::compat::ToChars(first, last, value, format, precision);                     \
    }
TG_COMPAT_TO_CHARS(float)
TG_COMPAT_TO_CHARS(double)
#undef TG_COMPAT_TO_CHARS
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
