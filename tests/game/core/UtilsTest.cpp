// Money text: the short-number table, truncation instead of rounding, the float step's
// shortest text and the current locale's decimal mark; the rolling money label.
#include "game/core/Utils.h"

#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <locale>
#include <string>
#include <vector>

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

// A world with one text label, ticked at a fixed 60 frames a second; every text the label
// shows after a frame is written down.
class UtilsScoreRolling : public ::testing::Test {
protected:
    static constexpr float k_Dt = 1.0f / 60.0f;

    engine::World world;
    engine::SceneObject& labelObject = world.CreateObject("Money");
    engine::ui::Text& label = labelObject.AddComponent<engine::ui::Text>();
    std::vector<std::string> shown;

    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            world.Tick(k_Dt);
            shown.push_back(label.GetText());
        }
    }

    // The whole number a short text stands for, and whether it has a unit.
    static double Amount(const std::string& text, bool& hasUnit)
    {
        double value = 0.0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        hasUnit = result.ptr != text.data() + text.size();
        return hasUnit && *result.ptr == 'K' ? value * 1000.0 : value;
    }
};

TEST_F(UtilsScoreRolling, RollsWholeNumbersUpIntoThousandsAndEndsOnTheTargetAfterTheRoll)
{
    label.SetText("0");
    Utils::ScoreRolling(label, 0, 20'000);
    RunFrames(24);  // 0.4 s
    EXPECT_EQ(shown.back(), "20K");
    bool sawWhole = false;
    bool sawThousands = false;
    double previous = -1.0;
    for (const std::string& text : shown) {
        bool hasUnit = false;
        const double amount = Amount(text, hasUnit);
        EXPECT_GE(amount, previous) << "the roll only goes up: " << text;
        previous = amount;
        if (hasUnit) {
            sawThousands = true;
            EXPECT_EQ(text.back(), 'K') << text;
        } else {
            sawWhole = true;
            EXPECT_EQ(text.find_first_of(".,"), std::string::npos) << "whole numbers only: " << text;
        }
    }
    EXPECT_TRUE(sawWhole);
    EXPECT_TRUE(sawThousands);
    EXPECT_NE(shown[shown.size() / 2], "20K") << "half way the roll is still moving";
    RunFrames(5);
    EXPECT_EQ(shown.back(), "20K") << "and it stops there";
}

TEST_F(UtilsScoreRolling, EndsOnTheExactTextOfAmountsAFloatCannotHold)
{
    struct RollCase {
        std::int64_t From;
        std::int64_t To;
        const char* Final;
    };
    // The float nearest 999,999,999 is 1,000,000,000 and would print 1B; 16,777,217 is one
    // past a float's whole numbers.
    const RollCase cases[] = {
        {0, 999'999'999, "999.99M"},
        {0, 16'777'217, "16.77M"},
        {5'000, 9'999, "9999"},
        {-300, 0, "0"},
    };
    for (const RollCase& c : cases) {
        Utils::ScoreRolling(label, c.From, c.To);
        RunFrames(24);
        EXPECT_EQ(label.GetText(), c.Final) << c.From << " to " << c.To;
    }
}

TEST_F(UtilsScoreRolling, EqualEndsWriteTheSameTextThroughoutTheRoll)
{
    label.SetText("");
    Utils::ScoreRolling(label, 12'345, 12'345);
    RunFrames(24);
    for (const std::string& text : shown) {
        EXPECT_EQ(text, "12.34K");
    }
}

// Writes down the text its object's label shows when the object is destroyed.
class LastTextRecorder : public engine::Component {
public:
    // Both components go at the end of the same frame; the label is freed only after every
    // OnDestroy of its object has run.
    LastTextRecorder(const engine::ui::Text& label, std::string& out) : m_Label(label), m_Out(out) {}
    void OnDestroy() override { m_Out = m_Label.GetText(); }

private:
    const engine::ui::Text& m_Label;
    std::string& m_Out;
};

TEST_F(UtilsScoreRolling, StopsWithoutTouchingALabelDestroyedDuringTheRoll)
{
    engine::SceneObject& other = world.CreateObject("Other");
    auto& otherLabel = other.AddComponent<engine::ui::Text>();
    std::string textAtDestruction;
    other.AddComponent<LastTextRecorder>(otherLabel, textAtDestruction);
    const engine::Tween roll = Utils::ScoreRolling(otherLabel, 0, 50'000);
    RunFrames(6);
    EXPECT_TRUE(roll.IsPlaying());
    const std::string before = otherLabel.GetText();
    world.Destroy(other);
    RunFrames(1);
    EXPECT_EQ(textAtDestruction, before) << "no write in the frame the label goes";
    RunFrames(30);
    EXPECT_FALSE(roll.IsPlaying());
    EXPECT_EQ(engine::TweenSystem::Of(world).PlayingCount(), 0);
}

TEST_F(UtilsScoreRolling, TheRollStartedLastWritesLast)
{
    Utils::ScoreRolling(label, 0, 1'000);
    RunFrames(6);
    Utils::ScoreRolling(label, 0, 2'000);
    RunFrames(24);
    EXPECT_EQ(label.GetText(), "2000");
}

}  // namespace
}  // namespace Tallowgate