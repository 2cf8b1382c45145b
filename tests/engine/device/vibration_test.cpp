/*
 * Drives the vibration log with a hand-set time source and reads back the total count and the list
 * of recent requests. The count keeps growing, while the list holds a limited number, oldest
 * first.
 */
#include "engine/device/device_services.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(VibrationTest, EveryRequestIsCountedWithItsTimeAndLength) {
    double now = 1.5;
    // The lambda captures by reference, so assigning now changes the time stamped on later
    // requests.
    Vibration vibration([&] { return now; });
    EXPECT_EQ(vibration.Count(), 0);
    EXPECT_TRUE(vibration.Recent().empty());

    vibration.Vibrate();
    now = 2.0;
    vibration.Vibrate(120);
    // A negative length is stored as 0 and still counts as a request.
    vibration.Vibrate(-5);
    ASSERT_EQ(vibration.Count(), 3);
    const auto recent = vibration.Recent();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].milliseconds, 50);
    EXPECT_DOUBLE_EQ(recent[0].time, 1.5);
    EXPECT_EQ(recent[1].milliseconds, 120);
    EXPECT_DOUBLE_EQ(recent[1].time, 2.0);
    EXPECT_EQ(recent[2].milliseconds, 0);

    vibration.Clear();
    EXPECT_EQ(vibration.Count(), 0);
    EXPECT_TRUE(vibration.Recent().empty());
}

TEST(VibrationTest, KeepsTheMostRecentRequestsInOrderOnceFull) {
    int tick = 0;
    Vibration vibration([&] { return static_cast<double>(tick); });
    // Three full rounds plus 7 make old entries be overwritten repeatedly and, for a capacity
    // above 7, stop partway through a round.
    const int total = static_cast<int>(Vibration::kKeptRequests) * 3 + 7;
    for (tick = 0; tick < total; ++tick) vibration.Vibrate(tick);
    EXPECT_EQ(vibration.Count(), total);
    const auto recent = vibration.Recent();
    ASSERT_EQ(recent.size(), Vibration::kKeptRequests);
    for (std::size_t i = 0; i < recent.size(); ++i) {
        // Each length equals its tick, so with N kept the list must run from 2N+7 to 3N+6.
        EXPECT_EQ(recent[i].milliseconds, total - static_cast<int>(Vibration::kKeptRequests) + static_cast<int>(i));
    }
}

TEST(VibrationTest, WorksHeadlessWithoutSdlStarted) {
    DeviceServices device;  // no SDL_Init anywhere in this test binary
    device.vibration.Vibrate(30);
    EXPECT_EQ(device.vibration.Count(), 1);
}

}  // namespace
}  // namespace engine
