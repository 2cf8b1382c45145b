// The application's pause and focus, desktop notifications and the store's review stand-in.

#include "engine/device/app_lifecycle.hpp"
#include "engine/device/desktop_notifier.hpp"
#include "engine/device/in_app_review.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

// Listeners hear changes only, in order, and one may leave while it is told.
TEST(AppLifecycleTest, ListenersHearEachChangeOnce) {
    AppLifecycle app;
    std::vector<std::string> heard;
    AppLifecycle::Token first = 0;
    first = app.OnPause([&](bool paused) {
        heard.push_back(paused ? "pause" : "resume");
        app.Unsubscribe(first);
    });
    app.OnPause([&](bool paused) { heard.push_back(paused ? "pause2" : "resume2"); });
    app.OnFocus([&](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
    app.SetPaused(true);
    app.SetPaused(true);
    app.SetFocused(false);
    app.SetPaused(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "pause2", "blur", "resume2"}));
}

// Without a session bus nothing is sent anywhere, and every request is still recorded.
TEST(DesktopNotifierTest, WithoutASessionBusNotificationsAreRecorded) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string keep = saved ? saved : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    DesktopNotifier notifier("Trailshot test", /*quiet=*/false);
    notifier.Show("Title", "Message");
    ASSERT_EQ(notifier.Shown().size(), 1u);
    EXPECT_EQ(notifier.Shown()[0].title, "Title");
    EXPECT_FALSE(notifier.Shown()[0].onDesktop);
    if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
}

TEST(InAppReviewTest, SucceedsOrFailsAsToldAndCounts) {
    InAppReview review;
    auto ok = review.RequestReviewFlow();
    EXPECT_TRUE(ok->done);
    EXPECT_EQ(ok->error, 0);
    EXPECT_FALSE(ok->info.empty());
    review.SetFailRequests(true);
    EXPECT_NE(review.RequestReviewFlow()->error, 0);
    EXPECT_TRUE(review.LaunchReviewFlow(ok->info)->done);
    EXPECT_EQ(review.Requests(), 2);
    EXPECT_EQ(review.Launches(), 1);
}

}  // namespace
}  // namespace engine
