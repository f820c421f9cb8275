// Date and time helpers. Local date-times are turned into Unix times with the C library's
// zone rules (mktime / localtime_r), which apply the offset in force on that very date, so
// a summer date keeps its summer offset even when "now" is in winter.
#include "game/core/TimeUtils.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>   // Required for: std::from_chars
#include <ctime>      // Required for: mktime, localtime_r, tzset

namespace Tallowgate {

namespace {

using namespace std::chrono;

// The calendar the date parsers accept: 0001-01-01 00:00:00 to 9999-12-31 23:59:59 UTC.
constexpr std::int64_t k_MinUnixSeconds = -62'135'596'800;
// The bounds also keep the later step to milliseconds in Unix2DateTime well inside 64 bits, since
// the largest value times 1,000 is about 2.5e14.
constexpr std::int64_t k_MaxUnixSeconds = 253'402'300'799;
constexpr std::int64_t k_SecondsPerMinute = 60;
constexpr std::int64_t k_SecondsPerHour = 3'600;
constexpr std::int64_t k_SecondsPerDay = 86'400;
// A flat year without leap days, so GetDateDiff over the 366 days of a leap year gives about
// 1.0027 years.
constexpr double k_DaysPerYear = 365.0;
constexpr double k_MonthsPerYear = 12.0;

// Shared by all the helpers, which reach it through NowUtc. While it is empty the system clock is
// read, which is the state at start and after ResetClock.
TimeUtils::Clock s_Clock;

// The local calendar date-time of a UTC instant, with the zone rules of that instant.
DateTime ToLocal(sys_time<milliseconds> instant)
{
    // Rounding down rather than towards zero keeps the leftover milliseconds between 0 and 999
    // even before 1970: an instant of -1 ms becomes second -1 plus 999 ms.
    const auto wholeSeconds = floor<seconds>(instant);
    const std::time_t unixSeconds = static_cast<std::time_t>(wholeSeconds.time_since_epoch().count());
    std::tm fields{};
    tzset();  // localtime_r does not reread TZ by itself
    if (localtime_r(&unixSeconds, &fields) == nullptr) {
        spdlog::warn("TimeUtils: no local time for Unix time {}; using UTC", unixSeconds);
        // The fallback keeps the count and only relabels it as local time. ToUtc falls back the
        // same way in the other direction.
        return DateTime{instant.time_since_epoch()};
    }
    // The C fields count years from 1900 and months from 0, while the chrono calendar takes the
    // real year and months from 1.
    const local_days day{year{fields.tm_year + 1900} / (fields.tm_mon + 1) / fields.tm_mday};
    return DateTime{day} + hours{fields.tm_hour} + minutes{fields.tm_min} + seconds{fields.tm_sec}
           + (instant - wholeSeconds);
}

// The UTC instant of a local calendar date-time, with the zone rules of that date.
sys_time<milliseconds> ToUtc(DateTime local)
{
    // Taking the day by rounding down leaves a time of day that is never negative, so one second
    // before 1970 splits into 31 December 1969 and 23:59:59.
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{local - day};
    std::tm fields{};
    fields.tm_year = static_cast<int>(date.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tm_hour = static_cast<int>(time.hours().count());
    fields.tm_min = static_cast<int>(time.minutes().count());
    fields.tm_sec = static_cast<int>(time.seconds().count());
    fields.tm_isdst = -1;  // let the zone rules of that date decide
    // A result of -1 is also the valid Unix time of the last second of 1969 in UTC. Only errno
    // tells that apart from a failure, so it has to be cleared before the call.
    errno = 0;
    const std::time_t unixSeconds = std::mktime(&fields);
    if (unixSeconds == static_cast<std::time_t>(-1) && errno != 0) {
        spdlog::warn("TimeUtils: local date {} has no Unix time; using UTC",
                     static_cast<int>(date.year()));
        return sys_time<milliseconds>{local.time_since_epoch()};
    }
    // mktime works in whole seconds, so the milliseconds of the local reading are added back here.
    return sys_time<milliseconds>{seconds{unixSeconds}} + time.subseconds();
}

// Reads a decimal whole number of Unix seconds, the whole text and nothing else.
std::int64_t ParseUnixSeconds(std::string_view text)
{
    std::int64_t value = 0;
    const char* const end = text.data() + text.size();
    // from_chars accepts a leading minus but no plus sign and no spaces, and ignores the locale.
    // It stops at the first character that does not fit, so "12a" leaves stop short of the end and
    // is refused below.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error == std::errc::invalid_argument || stop != end) {
        throw DateTextError("Unix time text '" + std::string(text) + "' is not a whole number of seconds");
    }
    // A number too big for 64 bits leaves value at 0, which lies inside the bounds, so the error
    // code must be tested as well as the value.
    if (error == std::errc::result_out_of_range || value < k_MinUnixSeconds || value > k_MaxUnixSeconds) {
        throw DateTextError("Unix time text '" + std::string(text) + "' is outside the years 1 to 9999");
    }
    return value;
}

std::string Lowered(std::string_view word)
{
    std::string lowered(word);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// Durations shown to the player never run below zero (a countdown that has passed reads 0).
std::int64_t NotNegative(std::int64_t second)
{
    return std::max<std::int64_t>(second, 0);
}

// Hours and days get their leading "0" by the size of the whole duration.
std::string Padded(std::int64_t value, bool pad)
{
    std::string text = pad ? "0" : "";
    text += std::to_string(value);
    return text;
}

}  // namespace

// ---- Clock ------------------------------------------------------------------------------

void TimeUtils::SetClock(Clock clock)
{
    s_Clock = std::move(clock);
}

void TimeUtils::ResetClock()
{
    s_Clock = nullptr;
}

sys_time<milliseconds> TimeUtils::NowUtc()
{
    // An empty function counts as false here, so SetClock with an empty clock has the same effect
    // as ResetClock.
    if (s_Clock) {
        return s_Clock();
    }
    return floor<milliseconds>(system_clock::now());
}

DateTime TimeUtils::TodayMidnight()
{
    // The rounding is done on the local reading, not on the UTC instant, so this is the start of
    // the local date. It is still a calendar reading and needs ToUtc to become a Unix time.
    return DateTime{floor<days>(GetNowDateTime())};
}

// ---- Timestamps -------------------------------------------------------------------------

std::int64_t TimeUtils::GetCurrentTimeUnix()
{
    return NowUtc().time_since_epoch().count();
}

std::int64_t TimeUtils::GetCurrentTimeSeconds()
{
    // The cast cuts towards zero, where GetUTC0TimeStamp rounds down. They differ only before
    // 1970: a clock at -1,500 ms gives -1 here and -2 there.
    return duration_cast<seconds>(NowUtc().time_since_epoch()).count();
}

std::int64_t TimeUtils::GetTimestamp(DateTime dateTime)
{
    return duration_cast<seconds>(ToUtc(dateTime).time_since_epoch()).count();
}

std::int64_t TimeUtils::GetUTC0TimeStamp()
{
    return floor<seconds>(NowUtc()).time_since_epoch().count();
}

std::int64_t TimeUtils::GetTodaySeconds(int offset)
{
    // The days are added on the calendar before the conversion to UTC, so the result stays at
    // local midnight even when a day between lasts 23 or 25 hours.
    return GetTimestamp(TodayMidnight() + days{offset});
}

std::int64_t TimeUtils::GetMonDaySeconds()
{
    return GetTimestamp(GetWeekFirstDay());
}

std::int64_t TimeUtils::DateTime2Unix(DateTime time)
{
    return GetTimestamp(time);
}

std::int64_t TimeUtils::GetNowUnixTime()
{
    return DateTime2Unix(GetNowDateTime());
}

DateTime TimeUtils::GetUnixDateTime(std::int64_t unixMilliseconds)
{
    return ToLocal(sys_time<milliseconds>{milliseconds{unixMilliseconds}});
}

DateTime TimeUtils::Unix2DateTime(std::string_view timeStamp)
{
    return ToLocal(sys_time<milliseconds>{seconds{ParseUnixSeconds(timeStamp)}});
}

DateTime TimeUtils::GetNowDateTime()
{
    return ToLocal(NowUtc());
}

std::int64_t TimeUtils::GetDayRemainingTime()
{
    // Midnight is turned into an instant before subtracting, so a change of the clocks later today
    // is counted: at the start of a 23-hour day this gives 82,800 seconds, not 86,400.
    const auto nextMidnight = ToUtc(TodayMidnight() + days{1});
    return duration_cast<seconds>(nextMidnight - NowUtc()).count();
}

// ---- Weeks ------------------------------------------------------------------------------

int TimeUtils::GetCurrentDayOfWeek()
{
    // The ISO numbering gives Sunday 7, not 0. GetCurrentMonday relies on that to step back six
    // days on a Sunday instead of one day forward.
    return static_cast<int>(weekday{floor<days>(GetNowDateTime())}.iso_encoding());
}

DateTime TimeUtils::GetWeekFirstDay()
{
    return GetCurrentMonday();
}

DateTime TimeUtils::GetWeekLastDay()
{
    return GetWeekFirstDay() + days{6};
}

DateTime TimeUtils::GetNextWeekMonDay()
{
    return GetWeekFirstDay() + days{7};
}

DateTime TimeUtils::GetCurrentMonday()
{
    // On a Wednesday the day number is 3, so two calendar days are taken off.
    return TodayMidnight() - days{GetCurrentDayOfWeek() - 1};
}

DateTime TimeUtils::GetCurrentSunday()
{
    return GetCurrentMonday() + days{6};
}

// ---- Texts ------------------------------------------------------------------------------

std::string TimeUtils::SecondFormatHhMmSs(std::int64_t second)
{
    second = NotNegative(second);
    // 3,725 seconds are 1 hour, 2 minutes and 5 seconds and read "01:02:05". From 36,000 seconds
    // on the hours have two digits by themselves and get no zero.
    return Padded(second / k_SecondsPerHour, second < 10 * k_SecondsPerHour) + ":"
           + TwoChar(second % k_SecondsPerHour / k_SecondsPerMinute) + ":"
           + TwoChar(second % k_SecondsPerMinute);
}

std::string TimeUtils::SecondFormatHhMmSs2(std::int64_t second)
{
    second = NotNegative(second);
    return Padded(second / k_SecondsPerHour, second < 10 * k_SecondsPerHour) + "h "
           + TwoChar(second % k_SecondsPerHour / k_SecondsPerMinute) + "m "
           + TwoChar(second % k_SecondsPerMinute) + "s";
}

std::string TimeUtils::SecondFormatMmSs(std::int64_t second)
{
    second = NotNegative(second);
    // Minutes are not carried into hours: 3,725 seconds read "62:05".
    return Padded(second / k_SecondsPerMinute, second < 10 * k_SecondsPerMinute) + ":"
           + TwoChar(second % k_SecondsPerMinute);
}

std::string TimeUtils::SecondFormatDdHhMm(std::int64_t second)
{
    second = NotNegative(second);
    // Leftover seconds are dropped, not rounded: 86,399 seconds read "00:23:59".
    return Padded(second / k_SecondsPerDay, second < 10 * k_SecondsPerDay) + ":"
           + TwoChar(second % k_SecondsPerDay / k_SecondsPerHour) + ":"
           + TwoChar(second % k_SecondsPerHour / k_SecondsPerMinute);
}

std::string TimeUtils::SecondFormatDdHhMmSs(std::int64_t second)
{
    second = NotNegative(second);
    return Padded(second / k_SecondsPerDay, second < 10 * k_SecondsPerDay) + "d "
           + TwoChar(second % k_SecondsPerDay / k_SecondsPerHour) + "h "
           + TwoChar(second % k_SecondsPerHour / k_SecondsPerMinute) + "m "
           + TwoChar(second % k_SecondsPerMinute) + "s";
}

std::string TimeUtils::TwoChar(std::int64_t n)
{
    // A negative number keeps its sign in front rather than reading "0-5".
    return Padded(n, n >= 0 && n < 10);
}

std::string TimeUtils::GetDateFirst(DateTime t, int a)
{
    const year_month_day date{floor<days>(t)};
    const std::string separator = a == 1 ? "." : "-";
    return std::to_string(static_cast<int>(date.year())) + separator
           + TwoChar(static_cast<unsigned>(date.month())) + separator
           + TwoChar(static_cast<unsigned>(date.day()));
}

std::string TimeUtils::GetDateLast(DateTime t)
{
    // Subtracting the start of the day leaves the time since midnight, which is not negative for
    // dates before 1970 either.
    const hh_mm_ss<milliseconds> time{t - floor<days>(t)};
    return TwoChar(time.hours().count()) + ":" + TwoChar(time.minutes().count()) + ":"
           + TwoChar(time.seconds().count());
}

// ---- Comparisons ------------------------------------------------------------------------

bool TimeUtils::isToday(DateTime dt)
{
    // Comparing the date texts ignores the time of day. Both sides must use the same separator.
    return GetDateFirst(dt, 0) == GetDateFirst(GetNowDateTime(), 0);
}

bool TimeUtils::isToday(std::string_view timeStamp)
{
    return isToday(Unix2DateTime(timeStamp));
}

double TimeUtils::GetDateDiff(std::string_view howtocompare, DateTime startDate, DateTime endDate)
{
    // The span is the difference of the two calendar readings, as the dates were given.
    const double totalSeconds = duration<double>(endDate - startDate).count();
    // The result keeps its sign and fraction: 36 hours are 1.5 days, and an end before the start
    // gives a negative number.
    const double totalDays = totalSeconds / static_cast<double>(k_SecondsPerDay);
    const std::string unit = Lowered(howtocompare);
    if (unit == "year") {
        return totalDays / k_DaysPerYear;
    }
    if (unit == "month") {
        // A month is a twelfth of the 365-day year, whatever the dates: 73 days are 0.2 years, so
        // 2.4 months.
        return totalDays / k_DaysPerYear * k_MonthsPerYear;
    }
    if (unit == "day") {
        return totalDays;
    }
    if (unit == "hour") {
        return totalSeconds / static_cast<double>(k_SecondsPerHour);
    }
    if (unit == "minute") {
        return totalSeconds / static_cast<double>(k_SecondsPerMinute);
    }
    if (unit == "second") {
        return totalSeconds;
    }
    // An unknown unit gives the same 0 as two equal dates.
    return 0.0;
}

TimeSpan TimeUtils::ComparisonTime(DateTime date1, DateTime date2)
{
    return date1 - date2;
}

std::int64_t TimeUtils::ModifyTime(DateTime date, int timeZone, bool getSecond)
{
    // The hour only shifts the starting point, and no zone rules are applied. With timeZone 8,
    // 09:00 on 1 January 1970 gives 3,600 seconds or 3,600,000 milliseconds.
    const DateTime start = DateTime{local_days{year{1970} / 1 / 1}} + hours{timeZone};
    const TimeSpan span = date - start;
    return getSecond ? duration_cast<seconds>(span).count() : span.count();
}

}  // namespace Tallowgate
