// Money text: the short-number table, truncation instead of rounding, the float step's
// shortest text and the current locale's decimal mark.
#include "game/core/Utils.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>

namespace Tallowgate {
namespace {

struct NumberCase {
    std::int64_t Number;
    const char* Text;
};

TEST(UtilsFormat, ShortNumberTable)
{
    const NumberCase cases[] = {
        {0, "0"},
        {9'999, "9999"},
        {10'000, "10K"},
        {10'500, "10.5K"},
        {12'345, "12.34K"},
        {999'999, "999.99K"},
        {1'000'000, "1M"},
        {1'239'999, "1.23M"},
        {2'500'000'000, "2.5B"},
        {999'999'999, "999.99M"},
        {999'999'999'999, "999.99B"},
        {1'000'000'000'000, "1T"},
        {999'999'999'999'999, "999.99T"},
        {1'000'000'000'000'000, "1Q"},
        {std::numeric_limits<std::int64_t>::max(), "9223.37Q"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Utils::FormatGameNumberString(c.Number), c.Text) << c.Number;
    }
}

TEST(UtilsFormat, TruncatesAndPrintsTheShortestTextThatReadsBack)
{
    const NumberCase cases[] = {
        {10'110, "10.11K"},    {10'119, "10.11K"},    {10'019, "10.01K"},
        {10'090, "10.09K"},    {19'999, "19.99K"},    {1'009'999, "1M"},
        {1'050'000, "1.05M"},  {123'456'789, "123.45M"}, {1'010'000, "1.01M"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Utils::FormatGameNumberString(c.Number), c.Text) << c.Number;
    }
}

TEST(UtilsFormat, NegativeAndSmallNumbersAreWrittenInFull)
{
    const NumberCase cases[] = {
        {-20'000, "-20000"}, {-1, "-1"}, {1'000, "1000"},
        {-123'456'789, "-123456789"},  // beyond a float's whole numbers
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Utils::FormatGameNumberString(c.Number), c.Text) << c.Number;
    }
}

TEST(UtilsFormat, NumberAndUnitOfTheRecord)
{
    const GameNumberData k = Utils::FormatGameNumber(12'345);
    EXPECT_FLOAT_EQ(k.Number, 12.34f);
    EXPECT_EQ(k.Unit, "K");
    const GameNumberData plain = Utils::FormatGameNumber(9'999);
    EXPECT_FLOAT_EQ(plain.Number, 9999.0f);
    EXPECT_EQ(plain.Unit, "");
    EXPECT_EQ(Utils::FormatGameNumber(2'500'000'000).Unit, "B");
}

// A locale whose decimal mark is a comma and which groups thousands, as a phone set to
// German would.
struct CommaMark : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(UtilsFormat, UsesTheCurrentDecimalMarkWithoutGrouping)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaMark));
    const std::string k = Utils::FormatGameNumberString(12'345);
    const std::string whole = Utils::FormatGameNumberString(9'999);
    std::locale::global(previous);
    EXPECT_EQ(k, "12,34K");
    EXPECT_EQ(whole, "9999");
}

}  // namespace
}  // namespace Tallowgate
