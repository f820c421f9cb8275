// Date and time helpers: duration and date texts, Unix times in a zone with summer time,
// the Monday-to-Sunday week rules and date differences. The zone is fixed through TZ
// (a POSIX rule string, so no zone database is needed) and restored after each test.
#include "game/core/TimeUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Tallowgate {
namespace {

using namespace std::chrono;

// Central European time: +1 in winter, +2 from the last Sunday of March to the last of October.
constexpr const char* k_CentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// A wall-clock time with no zone attached. The helpers under test apply the offset.
DateTime Local(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime{local_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s};
}

// The same parts read as UTC, used to set the clock independently of the test's zone.
sys_time<milliseconds> Utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0)
{
    return sys_time<milliseconds>{sys_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s};
}

// Sets TZ for the test's lifetime and restores what was there before.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string, because the pointer from getenv need not survive the setenv
            // below.
            m_Old = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; changing the variable alone may not reach its time
        // functions.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // An empty optional means TZ was not set at all, which differs from being set to an empty
        // text, so the variable is removed again.
        if (m_Old) {
            setenv("TZ", m_Old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the old zone a second time, possibly in the middle of another test.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_Old;
};

class TimeUtilsTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process, so a time fixed by one test would otherwise leak
    // into the next.
    ~TimeUtilsTest() override { TimeUtils::ResetClock(); }

    static void SetNow(sys_time<milliseconds> now)
    {
        // Captures the time by value: the clock stands still until SetNow is called again.
        TimeUtils::SetClock([now] { return now; });
    }

    ScopedTimeZone m_Zone{k_CentralEurope};
};

// ---- Texts ------------------------------------------------------------------------------

struct TextCase {
    // A plain function pointer, so that one loop can run every duration format.
    std::string (*Format)(std::int64_t);
    std::int64_t Seconds;
    const char* Expected;
};

TEST(TimeUtilsText, DurationTexts)
{
    // 3725 is 3600 + 2 * 60 + 5 and 90061 is 86400 + 3600 + 60 + 1. The largest unit is not
    // wrapped: 90000 gives 25 hours and 3725 gives 62 minutes. In SecondFormatDdHhMm the first
    // pair is days, so 864000 reads 10:00:00, and leftover seconds are dropped. A negative
    // duration reads as zero.
    const TextCase cases[] = {
        {&TimeUtils::SecondFormatHhMmSs, 3725, "01:02:05"},
        {&TimeUtils::SecondFormatHhMmSs, 0, "00:00:00"},
        {&TimeUtils::SecondFormatHhMmSs, 35999, "09:59:59"},
        {&TimeUtils::SecondFormatHhMmSs, 36000, "10:00:00"},
        {&TimeUtils::SecondFormatHhMmSs, 90000, "25:00:00"},
        {&TimeUtils::SecondFormatHhMmSs, -5, "00:00:00"},
        {&TimeUtils::SecondFormatHhMmSs2, 3725, "01h 02m 05s"},
        {&TimeUtils::SecondFormatHhMmSs2, 360000, "100h 00m 00s"},
        {&TimeUtils::SecondFormatMmSs, 65, "01:05"},
        {&TimeUtils::SecondFormatMmSs, 599, "09:59"},
        {&TimeUtils::SecondFormatMmSs, 3725, "62:05"},
        {&TimeUtils::SecondFormatDdHhMm, 90061, "01:01:01"},
        {&TimeUtils::SecondFormatDdHhMm, 864000, "10:00:00"},
        {&TimeUtils::SecondFormatDdHhMmSs, 90061, "01d 01h 01m 01s"},
        {&TimeUtils::SecondFormatDdHhMmSs, 59, "00d 00h 00m 59s"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.Format(c.Seconds), c.Expected) << "seconds " << c.Seconds;
    }
}

TEST(TimeUtilsText, TwoCharPadsSingleDigitsOnly)
{
    EXPECT_EQ(TimeUtils::TwoChar(0), "00");
    EXPECT_EQ(TimeUtils::TwoChar(9), "09");
    EXPECT_EQ(TimeUtils::TwoChar(10), "10");
    EXPECT_EQ(TimeUtils::TwoChar(123), "123");
    // The minus sign already makes two characters, so no zero is added.
    EXPECT_EQ(TimeUtils::TwoChar(-5), "-5");
}

TEST(TimeUtilsText, DateAndTimeOfDayTexts)
{
    // The 999 milliseconds must be cut off; rounding would give 07:08:10.
    const DateTime t = Local(2024, 3, 5, 7, 8, 9) + milliseconds{999};
    // Only 1 selects dots. Both 0 and 2 give dashes.
    EXPECT_EQ(TimeUtils::GetDateFirst(t, 1), "2024.03.05");
    EXPECT_EQ(TimeUtils::GetDateFirst(t, 0), "2024-03-05");
    EXPECT_EQ(TimeUtils::GetDateFirst(t, 2), "2024-03-05");
    EXPECT_EQ(TimeUtils::GetDateLast(t), "07:08:09");
    EXPECT_EQ(TimeUtils::GetDateLast(Local(2024, 12, 31, 23, 59, 59)), "23:59:59");
}

// ---- Unix times -------------------------------------------------------------------------

TEST_F(TimeUtilsTest, LocalDatesUseTheOffsetOfTheirOwnDate)
{
    // The clock is in winter at +1, yet the July date below has to use +2, so 12:00 becomes 10:00
    // UTC. Using today's offset for it would be an hour out.
    SetNow(Utc(2024, 1, 15, 12));  // winter
    EXPECT_EQ(TimeUtils::GetTimestamp(Local(2024, 7, 1, 12)), 1719828000);  // 10:00 UTC
    EXPECT_EQ(TimeUtils::GetTimestamp(Local(2024, 1, 1, 12)), 1704106800);  // 11:00 UTC
    EXPECT_EQ(TimeUtils::DateTime2Unix(Local(1970, 1, 1, 1)), 0);
    EXPECT_EQ(TimeUtils::GetTimestamp(Local(2024, 7, 1, 12) + milliseconds{999}), 1719828000);
}

TEST_F(TimeUtilsTest, UnixTimesComeFromTheUtcClockInSixtyFourBits)
{
    // 2222121601 is above 2147483647, the largest signed 32-bit number, so a narrower step
    // anywhere would show.
    const auto now = Utc(2040, 6, 1, 0, 0, 1) + milliseconds{750};  // past 2038
    SetNow(now);
    // This one counts milliseconds; the calls below count whole seconds and drop the 750.
    EXPECT_EQ(TimeUtils::GetCurrentTimeUnix(), now.time_since_epoch().count());
    EXPECT_EQ(TimeUtils::GetCurrentTimeSeconds(), 2222121601);
    EXPECT_EQ(TimeUtils::GetUTC0TimeStamp(), 2222121601);
    EXPECT_EQ(TimeUtils::GetNowUnixTime(), 2222121601);
    EXPECT_EQ(TimeUtils::GetDateLast(TimeUtils::GetNowDateTime()), "02:00:01");  // summer
}

TEST_F(TimeUtilsTest, UnixTimesReadBackAsLocalDates)
{
    // Takes milliseconds, while the texts below hold seconds.
    EXPECT_EQ(TimeUtils::GetUnixDateTime(1719828000LL * 1000 + 5), Local(2024, 7, 1, 12) + milliseconds{5});
    EXPECT_EQ(TimeUtils::GetUnixDateTime(1704106800LL * 1000), Local(2024, 1, 1, 12));
    EXPECT_EQ(TimeUtils::Unix2DateTime("1719828000"), Local(2024, 7, 1, 12));
    // 23:00 UTC on 31 December 1969, which at +1 is midnight on 1 January 1970.
    EXPECT_EQ(TimeUtils::Unix2DateTime("-3600"), Local(1970, 1, 1));
    // The last second of the year 9999 in UTC, still accepted although the local date is already
    // in the year 10000.
    EXPECT_EQ(TimeUtils::Unix2DateTime("253402300799"), Local(10000, 1, 1, 0, 59, 59));
}

TEST_F(TimeUtilsTest, MalformedOrOverflowingTimeTextIsAnErrorNamingTheText)
{
    // The last two lie one second outside the accepted range, after the year 9999 and before the
    // year 1 in UTC. The row of twenty nines does not fit in 64 bits. A leading space or plus sign
    // is refused as well.
    const char* const texts[] = {"", "abc", "12a", " 12", "+12", "1.5", "0x10",
                                 "99999999999999999999", "253402300800", "-62135596801"};
    for (const char* text : texts) {
        try {
            (void)TimeUtils::Unix2DateTime(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const DateTextError& error) {
            EXPECT_NE(std::string(error.what()).find("'" + std::string(text) + "'"), std::string::npos)
                << error.what();
        }
        EXPECT_THROW((void)TimeUtils::isToday(std::string_view(text)), DateTextError) << text;
    }
}

TEST_F(TimeUtilsTest, MidnightsOnTheDaySummerTimeBegins)
{
    SetNow(Utc(2024, 3, 31, 0));  // 01:00 local, an hour before the clocks go forward
    // Midnight on the 31st is still at +1, so 23:00 UTC; the next midnight is at +2, so 22:00 UTC.
    // They lie 82800 seconds, or 23 hours, apart. With one hour gone, 22 remain.
    EXPECT_EQ(TimeUtils::GetTodaySeconds(), 1711839600);     // 2024-03-30 23:00 UTC
    EXPECT_EQ(TimeUtils::GetTodaySeconds(1), 1711922400);    // 2024-03-31 22:00 UTC
    // The day before has its full 24 hours.
    EXPECT_EQ(TimeUtils::GetTodaySeconds(-1), 1711839600 - 86400);
    EXPECT_EQ(TimeUtils::GetDayRemainingTime(), 22 * 3600);  // the day has 23 hours
}

TEST_F(TimeUtilsTest, IsTodayComparesTheLocalDate)
{
    SetNow(Utc(2024, 7, 1, 22, 30));  // 00:30 on 2 July local
    EXPECT_TRUE(TimeUtils::isToday(Local(2024, 7, 2, 23, 59)));
    // Only 31 minutes before now, but on another local date. The accepted time above is more than
    // 23 hours ahead, so closeness plays no part.
    EXPECT_FALSE(TimeUtils::isToday(Local(2024, 7, 1, 23, 59)));
    EXPECT_TRUE(TimeUtils::isToday(std::string_view("1719872000")));   // 2024-07-02 00:13 local
    EXPECT_FALSE(TimeUtils::isToday(std::string_view("1719828000")));  // 2024-07-01 12:00 local
}

// ---- Weeks ------------------------------------------------------------------------------

struct WeekCase {
    sys_time<milliseconds> Now;
    int DayOfWeek;
    DateTime Monday;
};

TEST_F(TimeUtilsTest, WeeksRunFromMondayToSunday)
{
    const WeekCase cases[] = {
        {Utc(2024, 3, 4, 8), 1, Local(2024, 3, 4)},        // Monday
        {Utc(2024, 3, 6, 8), 3, Local(2024, 3, 4)},        // Wednesday
        {Utc(2024, 3, 10, 14), 7, Local(2024, 3, 4)},      // Sunday: six days back
        {Utc(2024, 3, 10, 23, 30), 1, Local(2024, 3, 11)}, // Sunday in UTC, Monday locally
        {Utc(2024, 3, 31, 21), 7, Local(2024, 3, 25)},     // Sunday summer time begins
    };
    for (const WeekCase& c : cases) {
        SetNow(c.Now);
        // Adds the local date to a failure's message, since the cases share the same checks.
        SCOPED_TRACE(TimeUtils::GetDateFirst(TimeUtils::GetNowDateTime(), 0));
        EXPECT_EQ(TimeUtils::GetCurrentDayOfWeek(), c.DayOfWeek);
        EXPECT_EQ(TimeUtils::GetWeekFirstDay(), c.Monday);
        EXPECT_EQ(TimeUtils::GetCurrentMonday(), c.Monday);
        EXPECT_EQ(TimeUtils::GetWeekLastDay(), c.Monday + days{6});
        EXPECT_EQ(TimeUtils::GetCurrentSunday(), c.Monday + days{6});
        // Days are added to the wall clock, so the result stays at midnight. In the last case the
        // week from 25 March to 1 April lasts only 167 hours.
        EXPECT_EQ(TimeUtils::GetNextWeekMonDay(), c.Monday + days{7});
        EXPECT_EQ(TimeUtils::GetMonDaySeconds(), TimeUtils::GetTimestamp(c.Monday));
    }
}

// ---- Comparisons ------------------------------------------------------------------------

TEST(TimeUtilsDiff, UnitsOfADateDifference)
{
    // 36 hours are 1.5 days. A year counts as 365 days and a month as a twelfth of that, whatever
    // the calendar says. The case of the unit is ignored, and an unknown or empty unit gives 0.
    const DateTime start = Local(2024, 1, 1, 6);
    const DateTime end = start + hours{36};
    const struct {
        const char* Unit;
        double Expected;
    } cases[] = {
        {"year", 1.5 / 365.0},   {"month", 1.5 / 365.0 * 12.0}, {"day", 1.5},
        {"hour", 36.0},          {"Hour", 36.0},                {"MINUTE", 2160.0},
        {"second", 129600.0},    {"week", 0.0},                 {"", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TimeUtils::GetDateDiff(c.Unit, start, end), c.Expected) << c.Unit;
    }
    EXPECT_DOUBLE_EQ(TimeUtils::GetDateDiff("hour", end, start), -36.0);
}

TEST(TimeUtilsDiff, SpansAndShiftedOrigins)
{
    // First minus second, so an earlier first date gives a negative span.
    EXPECT_EQ(TimeUtils::ComparisonTime(Local(2024, 1, 2), Local(2024, 1, 1, 12)), hours{12});
    EXPECT_EQ(TimeUtils::ComparisonTime(Local(2024, 1, 1), Local(2024, 1, 1, 0, 0, 1)), seconds{-1});
    // The origin moves to 08:00 on 1 January 1970, exactly one day earlier. The last argument
    // picks the unit: true gives seconds, false milliseconds, so the next line is 86400000 + 1500.
    EXPECT_EQ(TimeUtils::ModifyTime(Local(1970, 1, 2, 8), 8, true), 86400);
    EXPECT_EQ(TimeUtils::ModifyTime(Local(1970, 1, 2, 8) + milliseconds{1500}, 8, false), 86401500);
    EXPECT_EQ(TimeUtils::ModifyTime(Local(1970, 1, 1), 0, true), 0);
}

}  // namespace
}  // namespace Tallowgate
