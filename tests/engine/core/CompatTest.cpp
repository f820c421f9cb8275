// The floating-point text calls of the browser build, held against this C++ library's own
// std::to_chars and std::from_chars: the save values and number files must read and write the
// same text in the browser as on the desktop.
#include "engine/core/Compat.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

// The text is cut at the returned end, since the call writes no terminating zero. 64 characters
// are ample for the shortest form: a long double-precision case such as -2.2250738585072014e-308
// takes 24.
template <typename T>
std::string CompatText(T value)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] = engine::compat::ToChars(buffer.data(), buffer.data() + buffer.size(), value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer.data(), end);
}

template <typename T>
std::string StdText(T value)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer.data(), end);
}

template <typename T>
void ExpectSameText(T value)
{
    // The bits name the exact value even when the text is what went wrong. ASSERT leaves just this
    // helper, so a caller's loop goes on to its next value after a mismatch.
    ASSERT_EQ(CompatText(value), StdText(value)) << "bits " << std::bit_cast<std::conditional_t<sizeof(T) == 4,
                                                                                                   std::uint32_t, std::uint64_t>>(value);
}

// What one reading gave: how far it read, its error, and the value's bits (the value is
// preset to a marker, so "left alone" shows).
struct Reading {
    std::ptrdiff_t used;
    std::errc error;
    // Bits instead of a number, so that 0 and -0 count as different and a NaN can equal a NaN.
    std::uint64_t bits;
    bool operator==(const Reading&) const = default;
};

// T has to be named by the caller, as nothing in the arguments gives it; the reader's type is
// deduced. The same steps run for both libraries, so a difference in the Reading comes from the
// reader.
template <typename T, typename Reader>
Reading ReadWith(std::string_view text, Reader reader)
{
    // -12345 is a whole number that float and double both hold exactly, so the marker has fixed
    // bits for each type.
    T value = static_cast<T>(-12345.0);
    const auto [stop, ec] = reader(text.data(), text.data() + text.size(), value);
    std::uint64_t bits = 0;
    // A float fills four of the eight bytes; the others keep the zero set above, so two float
    // readings compare equal when their values do.
    std::memcpy(&bits, &value, sizeof value);
    return {stop - text.data(), ec, bits};
}

template <typename T>
void ExpectSameReading(std::string_view text)
{
    const Reading compat = ReadWith<T>(text, [](const char* f, const char* l, T& v) {
        return engine::compat::FromChars(f, l, v);
    });
    const Reading standard = ReadWith<T>(text, [](const char* f, const char* l, T& v) {
        return std::from_chars(f, l, v);
    });
    // The three parts are compared one by one, so a failure tells whether the stop, the error or
    // the value differs.
    EXPECT_EQ(compat.used, standard.used) << "'" << text << "'";
    EXPECT_EQ(compat.error, standard.error) << "'" << text << "'";
    EXPECT_EQ(compat.bits, standard.bits) << "'" << text << "'";
}

}  // namespace

TEST(CompatTest, WritesTheShortestTextOfChosenValues)
{
    // Besides plain decimals these hold the edges of the type: 3.4028235e38 is the largest float,
    // 1.17549435e-38 the smallest normal one, 1e-45 reads as the smallest denormal, and 16777216
    // is 2 to the power 24, past which not every whole number has a float.
    const float floats[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 3.14159265f, 100.0f, 1e10f, 123456789.0f,
                            16777216.0f, 1e-3f, 1.25e-5f, 0.3f, 2.0f / 3.0f, 1e38f, 3.4028235e38f, 1.17549435e-38f,
                            1e-45f, 65536.0f, 999999.94f, 1e7f, 12345678.0f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float value : floats) {
        ExpectSameText(value);
    }
    // 9007199254740993 is 2 to the power 53 plus one, which no double holds: the literal becomes
    // 9007199254740992 before it is written. 5e-324 and 1.7976931348623157e308 are the smallest
    // and largest positive doubles.
    const double doubles[] = {0.0, 0.1, 1.0 / 3.0, 1e23, 5e-324, 1.7976931348623157e308, 123456789012345678.0,
                              9007199254740993.0, 1e21, 1e22, 0.000123, -42.5};
    for (double value : doubles) {
        ExpectSameText(value);
    }
}

TEST(CompatTest, WritesTheShortestTextOfAnyFloatOrDouble)
{
    std::mt19937_64 random(1234);
    for (int i = 0; i < 60000; ++i) {
        // Random bits, not random numbers, spread the values over the whole exponent range,
        // denormals and infinities included. The fixed seed repeats the same values on each run.
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isnan(value)) {
            ExpectSameText(value);
        }
    }
    for (int i = 0; i < 20000; ++i) {
        const auto value = std::bit_cast<double>(random());
        if (!std::isnan(value)) {
            ExpectSameText(value);
        }
    }
    // The values the game's tables and saves hold: short decimals.
    for (int i = -20000; i <= 20000; ++i) {
        // For example, i = -1234 gives -12.34 as a float and -1.234 as a double.
        ExpectSameText(static_cast<float>(i) / 100.0f);
        ExpectSameText(static_cast<double>(i) / 1000.0);
    }
}

// The same value in every notation the game asks for, shortest and with a precision.
template <typename T>
void ExpectSameInEveryNotation(T value)
{
    const std::chars_format formats[] = {std::chars_format::fixed, std::chars_format::scientific,
                                         std::chars_format::general};
    for (std::chars_format format : formats) {
        // Fixed notation needs the room: 5e-324 has 324 places after the point, and 1e300 with 17
        // places takes 319 characters.
        std::array<char, 512> ours{};
        std::array<char, 512> theirs{};
        const auto a = engine::compat::ToChars(ours.data(), ours.data() + ours.size(), value, format);
        const auto b = std::to_chars(theirs.data(), theirs.data() + theirs.size(), value, format);
        ASSERT_EQ(std::string(ours.data(), a.ptr), std::string(theirs.data(), b.ptr))
            << "format " << static_cast<int>(format) << ", value " << value;
        for (int precision : {0, 1, 3, 6, 9, 17}) {
            const auto c = engine::compat::ToChars(ours.data(), ours.data() + ours.size(), value, format, precision);
            const auto d = std::to_chars(theirs.data(), theirs.data() + theirs.size(), value, format, precision);
            ASSERT_EQ(std::string(ours.data(), c.ptr), std::string(theirs.data(), d.ptr))
                << "format " << static_cast<int>(format) << ", precision " << precision << ", value " << value;
        }
    }
}

TEST(CompatTest, WritesEveryNotationAsTheStandardCallDoes)
{
    // Several values sit where the general notation changes form: 1e-4 is written 0.0001 but 1e-5
    // is written 1e-05. 99999.5 is an exact tie that carries through every digit to 100000 at
    // fixed precision 0.
    const double chosen[] = {0.0, -0.0, 1.0, 0.5, 1e-5, 1.5e-4, 123456.0, 1e15, 1e16, 1e17, 1e21, 0.1, 2.0 / 3.0,
                             1e300, 5e-324, -42.125, 1e-4, 99999.5};
    for (double value : chosen) {
        ExpectSameInEveryNotation(value);
        ExpectSameInEveryNotation(static_cast<float>(value));
    }
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> exponent(-30.0, 30.0);
    for (int i = 0; i < 3000; ++i) {
        // An even spread of exponents gives tiny and huge values equal weight, with the sign
        // alternating. Magnitudes from 1e-30 to 1e30 stay inside the normal range of float, so the
        // cast below loses digits but not the scale.
        const double value = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1.0 : -1.0);
        ExpectSameInEveryNotation(value);
        ExpectSameInEveryNotation(static_cast<float>(value));
    }
    // Hexadecimal, for normal numbers (a float's denormals are written another way there).
    for (double value : {1.0, 1.5, -0.1, 1e10, 3.0e-20}) {
        std::array<char, 64> ours{};
        std::array<char, 64> theirs{};
        const auto a = engine::compat::ToChars(ours.data(), ours.data() + ours.size(), value, std::chars_format::hex);
        const auto b = std::to_chars(theirs.data(), theirs.data() + theirs.size(), value, std::chars_format::hex);
        EXPECT_EQ(std::string(ours.data(), a.ptr), std::string(theirs.data(), b.ptr));
    }
}

TEST(CompatTest, ReportsABufferTooSmall)
{
    // "1.25" needs four characters, one more than there is; the end returned is then the end of
    // the buffer.
    std::array<char, 3> buffer{};
    const auto [end, ec] = engine::compat::ToChars(buffer.data(), buffer.data() + buffer.size(), 1.25f);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, buffer.data() + buffer.size());
}

TEST(CompatTest, ReadsAsTheStandardCallDoes)
{
    // Partial matches count too: "1.5xyz" stops after three characters, "1e" after the 1, and
    // "0x1p3" after the 0, as no hexadecimal format is asked for. "+1" and " 1" are refused, since
    // from_chars takes neither a plus sign nor leading space.
    const char* texts[] = {"1.5", "-0", "0", "42", "-17.25", "1e10", "1E-3", "2.5e+2", ".5", "5.", "-.5",
                           "1.5xyz", "12,5", "1e", "1e+", "1.5e-x", "0x1p3", "-0x10", "inf", "-inf", "INF",
                           "infinity", "nan", "-nan", "3.4028235e38", "1e39", "-1e39", "1e-50", "1e400",
                           "1e-400", "1e-40", "-2.408406e-39", "4.9e-324", "1e-320", "", "-", "+1", " 1", "abc", ".", "-.", "e5", "0.1000000000000000055511151231257827",
                           "123456789012345678901234567890", "7.0e-1;next", "2.2250738585072014e-308"};
    for (const char* text : texts) {
        // Both types read each text because their ranges differ: 1e39 is too large for a float but
        // an ordinary double.
        ExpectSameReading<float>(text);
        ExpectSameReading<double>(text);
    }
}

TEST(CompatTest, ReadsBackWhatItWrote)
{
    std::mt19937 random(99);
    for (int i = 0; i < 30000; ++i) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isnan(value)) {
            continue;
        }
        const std::string text = CompatText(value);
        float back = 0.0f;
        const auto [stop, ec] = engine::compat::FromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc()) << text;
        ASSERT_EQ(stop, text.data() + text.size()) << text;
        // Compared as bits so that a lost sign on -0 would fail, which a comparison of the numbers
        // would let pass.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    }
}
