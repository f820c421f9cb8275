// The text forms of stored values: what reads, what is refused, and floats that read back
// exactly and look the same whatever the locale.
#include "game/level/StoredValue.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <string>

namespace {

using Tallowgate::StoredEnumName;
using Tallowgate::StoredValue;

TEST(StoredValue, BoolsReadInAnyCaseWithBlanksAroundAndNothingElse)
{
    // An empty optional means the text was refused, which is not the same as reading false: "0" is
    // refused, not taken for False. Blanks are dropped at the ends, but one inside the word, as in
    // "Tru e", spoils it.
    const struct {
        const char* text;
        std::optional<bool> expected;
    } cases[] = {
        {"True", true},   {"False", false}, {"true", true},       {"FALSE", false}, {"  TRUE \t", true},
        {"\nfalse\r\n", false}, {"tRuE", true}, {"1", std::nullopt}, {"0", std::nullopt}, {"", std::nullopt},
        {"   ", std::nullopt}, {"yes", std::nullopt}, {"Tru e", std::nullopt}, {"True!", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredValue::ReadBool(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(StoredValue::WriteBool(true), "True");
    EXPECT_EQ(StoredValue::WriteBool(false), "False");
}

TEST(StoredValue, FloatsAreWrittenInTheShortestInvariantText)
{
    // Shortest means the fewest digits that still identify the float: 0.1f becomes "0.1", not the
    // longer decimal it really holds. Whole numbers get no decimal point, and very small ones take
    // an exponent.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {5.0f, "5"}, {4.5f, "4.5"}, {0.25f, "0.25"}, {-3.0f, "-3"}, {0.1f, "0.1"}, {16.0f, "16"}, {1e-7f, "1e-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredValue::WriteFloat(c.value), c.text);
    }
}

TEST(StoredValue, EveryWrittenFloatReadsBackExactly)
{
    // The awkward ends of the range: fractions with no exact binary form, a value just under the
    // largest float, the smallest one above zero, and negative zero.
    const std::array<float, 8> values = {0.1f, 1.0f / 3.0f, -2.75f, 123456.789f, 1e-30f, 3.4e38f,
                                         std::numeric_limits<float>::denorm_min(), -0.0f};
    for (float value : values) {
        const std::string text = StoredValue::WriteFloat(value);
        const std::optional<float> back = StoredValue::ReadFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, value) << text;
        // Negative and positive zero compare equal, so the check above would miss a lost sign.
        EXPECT_EQ(std::signbit(*back), std::signbit(value)) << text;
    }
}

TEST(StoredValue, FloatsReadOnlyAsFiniteDecimalNumbers)
{
    // The whole text has to be a number once the outer blanks are gone, so "4.5x" is refused
    // rather than read as 4.5. "1e39" is well formed but beyond the largest float, about 3.4e38,
    // and is refused instead of becoming infinity.
    const struct {
        const char* text;
        std::optional<float> expected;
    } cases[] = {
        {"4.5", 4.5f},          {" 4.5 ", 4.5f},         {"-0.25", -0.25f},       {"1e3", 1000.0f},
        {"7", 7.0f},            {"4,5", std::nullopt},   {"", std::nullopt},      {"abc", std::nullopt},
        {"4.5x", std::nullopt}, {"NaN", std::nullopt},   {"nan", std::nullopt},   {"inf", std::nullopt},
        {"-Infinity", std::nullopt}, {"1e39", std::nullopt}, {"0x10", std::nullopt}, {"4 5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredValue::ReadFloat(c.text), c.expected) << '"' << c.text << '"';
    }
}

// A locale that writes "4,5": stored data must not follow it.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a stream using this locale would write 1234.5 as "1.234,5".
    std::string do_grouping() const override { return "\3"; }
};

TEST(StoredValue, FloatsIgnoreTheGlobalLocale)
{
    // The locale object takes over the new facet and deletes it when no longer used. The old
    // global locale is put back before anything is checked, so that a failed check cannot leave
    // the comma locale to later tests.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string written = StoredValue::WriteFloat(1234.5f);
    const std::optional<float> read = StoredValue::ReadFloat("1234.5");
    std::locale::global(previous);
    EXPECT_EQ(written, "1234.5");
    EXPECT_EQ(read, 1234.5f);
}

TEST(StoredValue, IntsReadAsDecimalWholeNumbersInRange)
{
    // 2147483647 is the largest 32-bit int; one more is refused rather than wrapped round. A
    // leading minus is accepted, a leading plus is not.
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"5", 5}, {" -12 ", -12}, {"0", 0}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
        {"1.5", std::nullopt}, {"", std::nullopt}, {"0x1F", std::nullopt}, {"+3", std::nullopt}, {"3 4", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredValue::ReadInt(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(StoredValue::WriteInt(-42), "-42");
}

// There is no member with the value 3, so "3" must be refused although it lies between two defined
// values.
enum class Kind { Damage = 0, FireRate = 1, Range = 2, Split = 4 };
constexpr StoredEnumName<Kind> k_KindNames[] = {
    {Kind::Damage, "Damage"}, {Kind::FireRate, "FireRate"}, {Kind::Range, "Range"}, {Kind::Split, "Split"}};

TEST(StoredValue, EnumerationsReadOnlyDefinedNamesOrTheirValues)
{
    // Names must match in case, unlike bools, while blanks around them are still dropped. A number
    // counts if it is the value of a listed member, so "4" gives Split.
    const struct {
        const char* text;
        std::optional<Kind> expected;
    } cases[] = {
        {"FireRate", Kind::FireRate}, {"Range", Kind::Range}, {"4", Kind::Split}, {"0", Kind::Damage},
        {" Damage ", Kind::Damage},   {"firerate", std::nullopt}, {"3", std::nullopt}, {"-1", std::nullopt},
        {"", std::nullopt},           {"Fire Rate", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredValue::ReadEnum<Kind>(c.text, k_KindNames), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(StoredValue::WriteEnum<Kind>(Kind::Split, k_KindNames), "Split");
}

}  // namespace
