// Date and time helpers of the core layer: Unix timestamps, today's and this week's
// midnights, and the texts of durations and dates. Local dates follow the device's time
// zone (the TZ environment variable on the desktop) with the rules of their own date.
#pragma once

#include <chrono>     // Required for: local_time, sys_time, durations
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tallowgate {

// A calendar date-time of the device's clock in local time, to the millisecond.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;
// The difference of two date-times.
using TimeSpan = std::chrono::milliseconds;

// Thrown when a text given to a date parser is not a whole number of seconds or lies
// outside the calendar (years 1 to 9999). The message names the text.
class DateTextError : public std::runtime_error {
public:
    explicit DateTextError(const std::string& message) : std::runtime_error(message) {}
};

class TimeUtils {
public:
    // The clock the helpers read "now" from (UTC); tests replace it to fix the day.
    using Clock = std::function<std::chrono::sys_time<std::chrono::milliseconds>()>;

    TimeUtils() = delete;

    // ---- Timestamps (Unix times: UTC, 64 bits) -------------------------------------------
    // Milliseconds from the Unix origin to now.
    [[nodiscard]] static std::int64_t GetCurrentTimeUnix();
    // Seconds from the Unix origin to now.
    [[nodiscard]] static std::int64_t GetCurrentTimeSeconds();
    // Seconds from the Unix origin to the local `dateTime` (fraction dropped).
    [[nodiscard]] static std::int64_t GetTimestamp(DateTime dateTime);
    // Seconds from the Unix origin to the current UTC time, rounded down.
    [[nodiscard]] static std::int64_t GetUTC0TimeStamp();
    // Seconds from the Unix origin to the local midnight `offset` days after today.
    [[nodiscard]] static std::int64_t GetTodaySeconds(int offset = 0);
    // Seconds from the Unix origin to this week's Monday midnight.
    [[nodiscard]] static std::int64_t GetMonDaySeconds();
    // Seconds from the Unix origin to the local `time` (the same as GetTimestamp).
    [[nodiscard]] static std::int64_t DateTime2Unix(DateTime time);
    // DateTime2Unix(GetNowDateTime()).
    [[nodiscard]] static std::int64_t GetNowUnixTime();
    // The local date-time `unixMilliseconds` after the Unix origin.
    [[nodiscard]] static DateTime GetUnixDateTime(std::int64_t unixMilliseconds);
    // The local date-time of `timeStamp`, a decimal whole number of Unix seconds.
    // Throws DateTextError when the text is malformed or out of range.
    [[nodiscard]] static DateTime Unix2DateTime(std::string_view timeStamp);
    // Now, in local time.
    [[nodiscard]] static DateTime GetNowDateTime();
    // Seconds from now to the next local midnight.
    [[nodiscard]] static std::int64_t GetDayRemainingTime();

    // ---- Weeks (Monday to Sunday) --------------------------------------------------------
    // Midnight of this week's Monday (on a Sunday: six days back).
    [[nodiscard]] static DateTime GetWeekFirstDay();
    // Midnight of this week's Sunday (on a Sunday: today).
    [[nodiscard]] static DateTime GetWeekLastDay();
    // Midnight of next week's Monday (on a Sunday: tomorrow).
    [[nodiscard]] static DateTime GetNextWeekMonDay();
    // 1 for Monday up to 7 for Sunday.
    [[nodiscard]] static int GetCurrentDayOfWeek();
    // Today's midnight minus (GetCurrentDayOfWeek() - 1) days.
    [[nodiscard]] static DateTime GetCurrentMonday();
    // GetCurrentMonday() plus six days.
    [[nodiscard]] static DateTime GetCurrentSunday();

    // ---- Texts (negative durations read as 0) ---------------------------------------------
    // "hh:mm:ss"; hours go beyond 24.
    [[nodiscard]] static std::string SecondFormatHhMmSs(std::int64_t second);
    // Hours "h ", minutes "m ", seconds "s", padded as above: "01h 02m 05s".
    [[nodiscard]] static std::string SecondFormatHhMmSs2(std::int64_t second);
    // "mm:ss"; minutes go beyond 60.
    [[nodiscard]] static std::string SecondFormatMmSs(std::int64_t second);
    // "dd:hh:mm".
    [[nodiscard]] static std::string SecondFormatDdHhMm(std::int64_t second);
    // Days "d ", hours "h ", minutes "m ", seconds "s", padded as above: "01d 01h 01m 01s".
    [[nodiscard]] static std::string SecondFormatDdHhMmSs(std::int64_t second);
    // `n` with a leading "0" when it is a single digit.
    [[nodiscard]] static std::string TwoChar(std::int64_t n);
    // "yyyy.mm.dd" when `a` is 1, otherwise "yyyy-mm-dd".
    [[nodiscard]] static std::string GetDateFirst(DateTime t, int a);
    // "hh:mm:ss" of the time of day.
    [[nodiscard]] static std::string GetDateLast(DateTime t);

    // ---- Comparisons -------------------------------------------------------------------
    // Whether `dt` falls on today's local date.
    [[nodiscard]] static bool isToday(DateTime dt);
    // Whether the Unix seconds text `timeStamp` falls on today's local date.
    // Throws DateTextError when the text is malformed or out of range.
    [[nodiscard]] static bool isToday(std::string_view timeStamp);
    // `endDate` - `startDate` in the unit `howtocompare` names ("year", "month", "day",
    // "hour", "minute", "second", letter case ignored); 0 for any other word.
    [[nodiscard]] static double GetDateDiff(std::string_view howtocompare, DateTime startDate,
                                            DateTime endDate);
    // `date1` - `date2`.
    [[nodiscard]] static TimeSpan ComparisonTime(DateTime date1, DateTime date2);
    // The span from 1 January 1970 at hour `timeZone` to `date`, in seconds when
    // `getSecond`, otherwise in milliseconds.
    [[nodiscard]] static std::int64_t ModifyTime(DateTime date, int timeZone, bool getSecond);

    // ---- Clock -------------------------------------------------------------------------
    // Reads "now" from `clock` from here on (tests fix the day with it).
    static void SetClock(Clock clock);
    // Reads "now" from the system clock again.
    static void ResetClock();

private:
    [[nodiscard]] static std::chrono::sys_time<std::chrono::milliseconds> NowUtc();
    [[nodiscard]] static DateTime TodayMidnight();
};

}  // namespace Tallowgate
