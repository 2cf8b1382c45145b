#include "engine/device/local_clock.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LocalClockTest, OverrideGivesThatDateTimeAndWeekday) {
    struct Case {
        int year, month, day, hour, minute, second, offset;
        int dayOfWeek;
        std::int64_t epoch;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0, 4, 0},
        {2024, 2, 29, 23, 59, 59, 0, 4, 1709251199},           // leap day, a Thursday
        {2024, 3, 1, 1, 30, 0, 7 * 3600, 5, 1709231400},       // UTC+7: still 29 Feb in UTC
        {2026, 12, 23, 0, 10, 40, -5 * 3600, 3, 1798002640},   // UTC-5
        {1969, 12, 31, 23, 0, 0, 0, 3, -3600},                 // before the epoch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epoch);
        LocalClock clock;
        clock.SetOverride(LocalClockOverride::At(c.year, c.month, c.day, c.hour, c.minute, c.second, c.offset));
        const LocalDateTime now = clock.Now();
        EXPECT_EQ(now.secondsSinceEpoch, c.epoch);
        EXPECT_EQ(now.year, c.year);
        EXPECT_EQ(now.month, c.month);
        EXPECT_EQ(now.day, c.day);
        EXPECT_EQ(now.hour, c.hour);
        EXPECT_EQ(now.minute, c.minute);
        EXPECT_EQ(now.second, c.second);
        EXPECT_EQ(now.dayOfWeek, c.dayOfWeek);
        EXPECT_EQ(now.utcOffsetSeconds, c.offset);
    }
}

TEST(LocalClockTest, EpochSecondsOfCarriesOverflowingFieldsLikeACalendar) {
    LocalClock clock;
    clock.SetOverride(LocalClockOverride::At(2025, 12, 30, 21, 0, 0, 3600));
    const LocalDateTime now = clock.Now();
    // Two days after 30 December at 20:00 is 1 January at 20:00, in the same zone.
    const std::int64_t target = clock.EpochSecondsOf(now.year, now.month, now.day + 2, 20, 0, 0);
    EXPECT_EQ(target - now.secondsSinceEpoch, 47 * 3600);
    const LocalDateTime then = BreakDown(target, 0, 3600);
    EXPECT_EQ(then.year, 2026);
    EXPECT_EQ(then.month, 1);
    EXPECT_EQ(then.day, 1);
    EXPECT_EQ(then.hour, 20);
    // Month 13 and hour 24 carry too; day 0 is the last day of the month before.
    EXPECT_EQ(clock.EpochSecondsOf(2025, 13, 1, 0, 0, 0), clock.EpochSecondsOf(2026, 1, 1, 0, 0, 0));
    EXPECT_EQ(clock.EpochSecondsOf(2024, 3, 0, 24, 0, 0), clock.EpochSecondsOf(2024, 3, 1, 0, 0, 0));
    EXPECT_EQ(clock.EpochSecondsOf(2024, 0, 1, 0, 0, 0), clock.EpochSecondsOf(2023, 12, 1, 0, 0, 0));
}

TEST(LocalClockTest, MillisecondsOfTheOverrideAreKept) {
    LocalClock clock;
    LocalClockOverride fixed = LocalClockOverride::At(2025, 6, 1, 10, 0, 0);
    fixed.millisecond = 250;
    clock.SetOverride(fixed);
    EXPECT_DOUBLE_EQ(clock.Now().PreciseSecondsSinceEpoch(), static_cast<double>(fixed.secondsSinceEpoch) + 0.25);
}

TEST(LocalClockTest, ARunningOverrideMovesOnByItsElapsedSeconds) {
    LocalClock clock;
    double elapsed = 0;
    clock.SetOverride(LocalClockOverride::At(2026, 6, 1, 23, 59, 59), [&elapsed] { return elapsed; });
    EXPECT_EQ(clock.Now().day, 1);
    elapsed = 0.75;
    EXPECT_EQ(clock.Now().millisecond, 750);
    EXPECT_EQ(clock.Now().second, 59);
    elapsed = 1.25;  // past midnight: the next day's date
    const LocalDateTime later = clock.Now();
    EXPECT_EQ(later.day, 2);
    EXPECT_EQ(later.hour, 0);
    EXPECT_EQ(later.second, 0);
    EXPECT_EQ(later.millisecond, 250);
    // A plain override afterwards stands still again.
    clock.SetOverride(LocalClockOverride::At(2026, 6, 1, 10, 0, 0));
    elapsed = 100;
    EXPECT_EQ(clock.Now().hour, 10);
    EXPECT_EQ(clock.Now().second, 0);
}

TEST(LocalClockTest, WithoutOverrideItFollowsTheSystemClock) {
    LocalClock clock;
    const std::time_t before = std::time(nullptr);
    const LocalDateTime now = clock.Now();
    const std::time_t after = std::time(nullptr);
    // time() reads the kernel's coarse clock, which may trail the precise one by a few
    // milliseconds: across a second boundary it can still show the second before.
    EXPECT_GE(now.secondsSinceEpoch, before);
    EXPECT_LE(now.secondsSinceEpoch, after + 1);
    std::tm parts{};
    const std::time_t asTime = static_cast<std::time_t>(now.secondsSinceEpoch);
    localtime_r(&asTime, &parts);
    EXPECT_EQ(now.year, parts.tm_year + 1900);
    EXPECT_EQ(now.month, parts.tm_mon + 1);
    EXPECT_EQ(now.day, parts.tm_mday);
    EXPECT_EQ(now.hour, parts.tm_hour);
    EXPECT_EQ(now.dayOfWeek, parts.tm_wday);
    // The calendar conversion agrees with the system's for the current zone.
    EXPECT_EQ(clock.EpochSecondsOf(now.year, now.month, now.day, now.hour, now.minute, now.second),
              now.secondsSinceEpoch);

    clock.SetOverride(LocalClockOverride::At(2000, 1, 1, 0, 0, 0));
    EXPECT_EQ(clock.Now().year, 2000);
    clock.SetOverride(std::nullopt);
    EXPECT_EQ(clock.Now().year, parts.tm_year + 1900);
}

}  // namespace
}  // namespace engine
