#pragma once
// The device's local date and time (notification schedules, daily rewards). It reads the wall
// clock, unlike game time; tests and headless runs fix it with SetOverride.

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;        // 1 to 12
    int day = 1;          // 1 to 31
    int hour = 0;         // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;    // 0 Sunday to 6 Saturday
    std::int64_t secondsSinceEpoch = 0;  // whole seconds since 1970-01-01 00:00:00 UTC
    int utcOffsetSeconds = 0;            // local time minus UTC at this moment

    // Seconds since the epoch, with the milliseconds.
    double PreciseSecondsSinceEpoch() const { return static_cast<double>(secondsSinceEpoch) + millisecond / 1000.0; }
};

// A fixed moment in a fixed time zone, for repeatable runs.
struct LocalClockOverride {
    std::int64_t secondsSinceEpoch = 0;
    int millisecond = 0;
    int utcOffsetSeconds = 0;

    // The override at which the local clock reads the given date and time.
    static LocalClockOverride At(int year, int month, int day, int hour, int minute, int second,
                                 int utcOffsetSeconds = 0);
};

class LocalClock {
public:
    LocalDateTime Now() const;

    // Seconds since the epoch of a local date and time. Fields out of range carry over as on a
    // calendar (day 32 of January is 1 February, hour 24 the next day), so "h:00 three days
    // after today" is EpochSecondsOf(now.year, now.month, now.day + 3, h, 0, 0).
    std::int64_t EpochSecondsOf(int year, int month, int day, int hour, int minute, int second) const;

    // Reads `fixed` from now on. With `elapsed`, the clock runs on from `fixed` by the seconds
    // it returns (headless runs pass their virtual time: dates move with the game yet repeat
    // exactly run after run).
    void SetOverride(std::optional<LocalClockOverride> fixed, std::function<double()> elapsed = {}) {
        override_ = fixed;
        elapsed_ = fixed ? std::move(elapsed) : std::function<double()>{};
    }
    const std::optional<LocalClockOverride>& Override() const { return override_; }

private:
    std::optional<LocalClockOverride> override_;
    std::function<double()> elapsed_;
};

// Calendar arithmetic in a fixed offset from UTC, no time-zone rules (used by the override).
LocalDateTime BreakDown(std::int64_t secondsSinceEpoch, int millisecond, int utcOffsetSeconds);
std::int64_t EpochSecondsAtOffset(int year, int month, int day, int hour, int minute, int second,
                                  int utcOffsetSeconds);

}  // namespace engine
