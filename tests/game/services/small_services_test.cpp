// The notification schedule, the rating prompt and the connectivity overlay through the real
// persistent services and their desktop plug-ins.

#include "engine/device/local_clock.hpp"
#include "game/base/saved_progress.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"
#include "game/services/desktop_plugins.hpp"
#include "game/services/lost_connect.hpp"
#include "game/services/noti_controller.hpp"
#include "tests/game/services/services_fixture.hpp"

#include <fstream>

namespace trailshot::testing {
namespace {

using engine::LocalClockOverride;

// --- Notifications ---

class NotificationTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        device.clock.SetOverride(LocalClockOverride::At(2026, 12, 24, 10, 0, 0));
    }
    DesktopPlugins& Plugins() { return *DesktopPlugins::ins; }
    NotiController& Noti() { return *NotiController::ins; }
};

// A fresh install pushes one notification per table entry, positions 0 upward, entry 0 with its
// 30 minutes as 1800 s; the second launch pushes none.
TEST_F(NotificationTest, TheSeriesIsScheduledOnceAnInstallation) {
    Launch();
    const auto& table = Noti().data.datas;
    ASSERT_GE(table.size(), 3u);
    ASSERT_EQ(table[0].timeDelay, 30);
    ASSERT_EQ(Plugins().Scheduled().size(), table.size());
    const std::int64_t now = device.clock.Now().secondsSinceEpoch;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(Plugins().Scheduled()[i].id, static_cast<int>(i));
        EXPECT_EQ(Plugins().Scheduled()[i].title, table[i].title);
    }
    EXPECT_EQ(Plugins().Scheduled()[0].due - now, 1800);
    EXPECT_EQ(Plugins().Initialized(), 1);
    EXPECT_EQ(store->GetInt(saved::kSubscription.name, 0), 1);
    const std::size_t entries = table.size();
    Quit();

    Launch();
    EXPECT_EQ(Plugins().Pushed(), 0);
    EXPECT_EQ(Plugins().Scheduled().size(), entries) << "the schedule is kept in the data folder";
}

// The hour rule: entry i at hour h is (i - 1) days ahead while the current hour is earlier than
// h, i days ahead otherwise, across midnight and month ends.
struct HourCase {
    int month, day, hour, minute;
    int entryHour, i;
    double minutes;
};

TEST_F(NotificationTest, MinutesUntilTheHour) {
    Launch();
    const HourCase cases[] = {
        {12, 24, 10, 0, 20, 2, (24 + 10) * 60.0},      // tomorrow 20:00
        {12, 24, 21, 0, 20, 2, (2 * 24 - 1) * 60.0},   // two days later at 20:00
        {12, 24, 23, 30, 0, 2, 24 * 60.0 + 30},        // past midnight: 00:00 two days later
        {12, 31, 23, 0, 1, 3, 3 * 24 * 60.0 - 22 * 60},  // across the year: 3 January 01:00
        {12, 24, 20, 0, 20, 2, 2 * 24 * 60.0},         // the hour itself counts as not earlier
    };
    for (const HourCase& c : cases) {
        device.clock.SetOverride(LocalClockOverride::At(2026, c.month, c.day, c.hour, c.minute, 0));
        EXPECT_DOUBLE_EQ(Noti().GetMinutesByHour(c.entryHour, c.i), c.minutes)
            << c.month << "/" << c.day << " " << c.hour << ":" << c.minute << " hour " << c.entryHour << " entry " << c.i;
    }
}

// A notification that falls due while the game runs is shown (recorded without a desktop
// notification service) and leaves the schedule.
TEST_F(NotificationTest, DueNotificationsAreShownWhileTheGameRuns) {
    Launch();
    const std::string title = Plugins().Scheduled()[0].title;
    device.clock.SetOverride(LocalClockOverride::At(2026, 12, 24, 10, 31, 0));
    StepSeconds(1.1);
    ASSERT_EQ(device.notifier.Shown().size(), 1u);
    EXPECT_EQ(device.notifier.Shown()[0].title, title);
    EXPECT_FALSE(device.notifier.Shown()[0].onDesktop);
    EXPECT_EQ(Plugins().Scheduled().size(), Noti().data.datas.size() - 1);
}

// --- Rating ---

class RatingTest : public ServicesFixture {
protected:
    RateController& Rate() { return *Mng::ins->ui->rateController->GetComponent<RateController>(); }
    engine::Object& Find(const char* path) { return *Mng::ins->ui->rateController->Find(path); }
};

// 3 stars and submit close the prompt without the review flow; 5 stars start it and it closes
// once the flow ends. Star buttons are pressed on screen.
TEST_F(RatingTest, StarsSubmitAndTheReviewFlow) {
    Launch();
    Rate().OpenRate(2);
    ASSERT_TRUE(Rate().IsOpen());
    Click(Find("Panel/Star3"));
    EXPECT_EQ(Rate().CountStar(), 3);
    EXPECT_TRUE(Rate().star[2]->ActiveSelf());
    EXPECT_FALSE(Rate().star[3]->ActiveSelf());
    Click(Find("Panel/Submit"));
    EXPECT_FALSE(Rate().IsOpen());
    EXPECT_EQ(device.review.Requests(), 0);

    Rate().OpenRate(2);
    Click(Find("Panel/Star5"));
    Click(Find("Panel/Submit"));
    Step(3);
    EXPECT_EQ(device.review.Requests(), 1);
    EXPECT_EQ(device.review.Launches(), 1);
    EXPECT_FALSE(Rate().IsOpen());
}

// A failed review request leaves the prompt open until the exit button.
TEST_F(RatingTest, FailedReviewKeepsThePromptUntilExit) {
    setup.reviewFails = true;
    Launch();
    Rate().OpenRate(2);
    Click(Find("Panel/Submit"));  // untouched: five stars
    Step(3);
    EXPECT_EQ(device.review.Requests(), 1);
    EXPECT_EQ(device.review.Launches(), 0);
    EXPECT_TRUE(Rate().IsOpen());
    Click(Find("Panel/Exit"));
    EXPECT_FALSE(Rate().IsOpen());
}

// The prompt opens only at rating_location and while rating_popup is on.
TEST_F(RatingTest, OpensOnlyAtTheConfiguredLevel) {
    Launch();
    Rate().OpenRate(3);
    EXPECT_FALSE(Rate().IsOpen());
    RateController::rating_popup = false;
    Rate().OpenRate(2);
    EXPECT_FALSE(Rate().IsOpen());
    RateController::rating_popup = true;
    RateController::rating_location = 0;
    for (int lv = 1; lv < 30; ++lv) Rate().OpenRate(lv);
    EXPECT_FALSE(Rate().IsOpen());
}

// --- Connectivity ---

class ConnectivityTest : public ServicesFixture {
protected:
    LostConnect& Watcher() { return *world->FindComponent<LostConnect>(); }
};

// Offline at launch the overlay shows; connecting while the internet is back hides it at the
// first poll, 1 s later, and calls the plug-in once.
TEST_F(ConnectivityTest, ConnectHidesTheOverlayAtTheFirstPoll) {
    device.reachability.SetOverride(false);
    Launch();
    ASSERT_TRUE(Watcher().Showing());
    device.reachability.SetOverride(true);
    Click(*Watcher().lost->Find("Connect"));
    EXPECT_EQ(DesktopPlugins::ins->ConnectCalls(), 1);
    StepSeconds(0.9);
    EXPECT_TRUE(Watcher().Showing());
    StepSeconds(0.2);
    EXPECT_FALSE(Watcher().Showing());
}

// Back from a pause with no connection the overlay shows; polling keeps it up while offline.
TEST_F(ConnectivityTest, ResumeOfflineShowsTheOverlayUntilReachable) {
    Launch();
    EXPECT_FALSE(Watcher().Showing());
    device.reachability.SetOverride(false);
    device.lifecycle.SetPaused(true);
    device.lifecycle.SetPaused(false);
    EXPECT_TRUE(Watcher().Showing());
    Watcher().Connect();
    StepSeconds(3);
    EXPECT_TRUE(Watcher().Showing());
    device.reachability.SetOverride(true);
    StepSeconds(1.1);
    EXPECT_FALSE(Watcher().Showing());
}

}  // namespace
}  // namespace trailshot::testing
