/*
 * Converts between seconds since the epoch and calendar fields, in either a fixed offset or the
 * device's time zone. With an override set, both directions use its offset and plain arithmetic;
 * without one, the system clock and the C library supply the time and the zone's rules. Either way
 * Now ends in BreakDown, which takes the UTC seconds and the offset separately.
 */
#include "engine/device/local_clock.hpp"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

using namespace std::chrono;

constexpr std::int64_t kSecondsPerDay = 86400;

// Floor division, so times before 1970 land on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

LocalDateTime BreakDown(std::int64_t secondsSinceEpoch, int millisecond, int utcOffsetSeconds) {
    const std::int64_t local = secondsSinceEpoch + utcOffsetSeconds;
    // One second before the epoch at offset 0, the day number is -1 and the second of day 86399,
    // giving 1969-12-31 23:59:59. Plain division would give day 0 and a negative second.
    const std::int64_t dayNumber = FloorDiv(local, kSecondsPerDay);
    const std::int64_t secondOfDay = local - dayNumber * kSecondsPerDay;
    const sys_days date{days{dayNumber}};
    const year_month_day ymd{date};

    LocalDateTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    out.millisecond = millisecond;
    out.dayOfWeek = static_cast<int>(weekday{date}.c_encoding());
    out.secondsSinceEpoch = secondsSinceEpoch;
    out.utcOffsetSeconds = utcOffsetSeconds;
    return out;
}

std::int64_t EpochSecondsAtOffset(int year, int month, int day, int hour, int minute, int second,
                                  int utcOffsetSeconds) {
    // Months carry into years first; days, hours and the rest simply add up.
    const int monthIndex = month - 1;
    // Month 14 has index 13: one year carries and month 2 remains. Month 0 has index -1: a year is
    // taken back and month 12 remains.
    const int carryYears = static_cast<int>(FloorDiv(monthIndex, 12));
    const int normalMonth = monthIndex - carryYears * 12 + 1;
    const sys_days firstOfMonth = std::chrono::year{year + carryYears} / normalMonth / 1;
    // The day is added as a count, not checked against the month: January 32 is 31 days after
    // January 1, so February 1.
    const std::int64_t dayNumber = firstOfMonth.time_since_epoch().count() + (day - 1);
    return dayNumber * kSecondsPerDay + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second -
           utcOffsetSeconds;
}

LocalClockOverride LocalClockOverride::At(int year, int month, int day, int hour, int minute, int second,
                                          int utcOffsetSeconds) {
    return {EpochSecondsAtOffset(year, month, day, hour, minute, second, utcOffsetSeconds), 0,
            utcOffsetSeconds};
}

LocalDateTime LocalClock::Now() const {
    if (override_) {
        std::int64_t milliseconds = override_->secondsSinceEpoch * 1000 + override_->millisecond;
        // Elapsed time is added in milliseconds before the split, so it carries: a fixed 900 ms
        // plus 0.25 s makes 1150, one more second and 150 ms.
        if (elapsed_) milliseconds += static_cast<std::int64_t>(std::floor(elapsed_() * 1000.0));
        const std::int64_t seconds = FloorDiv(milliseconds, 1000);
        return BreakDown(seconds, static_cast<int>(milliseconds - seconds * 1000), override_->utcOffsetSeconds);
    }
    const auto now = system_clock::now();
    const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::int64_t seconds = FloorDiv(sinceEpoch, 1000);
    const std::time_t asTime = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&asTime, &parts);
    // tm_gmtoff carries the zone's rules (daylight saving included) for this very moment.
    return BreakDown(seconds, static_cast<int>(sinceEpoch - seconds * 1000), static_cast<int>(parts.tm_gmtoff));
}

std::int64_t LocalClock::EpochSecondsOf(int year, int month, int day, int hour, int minute, int second) const {
    if (override_) return EpochSecondsAtOffset(year, month, day, hour, minute, second, override_->utcOffsetSeconds);
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0; mktime carries out-of-range fields itself.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;  // let the zone's rules decide, as for a date on the device's calendar
    return static_cast<std::int64_t>(std::mktime(&parts));
}

}  // namespace engine
