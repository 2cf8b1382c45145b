// Analytics and the remote configuration through the real persistent logger: the start-up queue,
// the fetch once per launch, and the five values taking effect.

#include "engine/util/log.hpp"
#include "game/run/ui_play.hpp"
#include "tests/game/services/services_fixture.hpp"

#include <fstream>
#include <string>
#include <vector>

namespace trailshot::testing {
namespace {

class AnalyticsRemoteTest : public ServicesFixture {
protected:
    void WriteRemote(const std::string& text) { std::ofstream(setup.dataDir / "remote-config.json") << text; }
    FirebaseController& Analytics() { return *FirebaseController::ins; }
    void WaitForFetch() {
        ASSERT_TRUE(StepUntil([&] { return Analytics().remoteStatus != FetchStatus::Pending; }, 5));
    }
};

// Events logged while the service starts reach it in the order they were logged, before any
// event logged after it became ready; each is one JSON line in the data folder.
TEST_F(AnalyticsRemoteTest, EventsLoggedDuringStartUpArriveInOrder) {
    Launch();
    ASSERT_FALSE(Analytics().firebaseInitialized);
    LogAnalyticsEvent("start_level_001");
    LogAnalyticsEvent("win_level_001");
    EXPECT_TRUE(Analytics().events.empty());
    ASSERT_TRUE(StepUntil([&] { return Analytics().firebaseInitialized; }, 2));
    LogAnalyticsEvent("start_level_002");
    EXPECT_EQ(Analytics().events, (std::vector<std::string>{"start_level_001", "win_level_001", "start_level_002"}));
    std::ifstream lines(setup.dataDir / "analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) names.push_back(nlohmann::json::parse(line)["event"]);
    EXPECT_EQ(names, Analytics().events);
}

// A failed start-up check logs one error and keeps every event queued.
// A long process logs events without end; the list the report reads keeps the latest ones.
TEST_F(AnalyticsRemoteTest, TheEventListStaysBoundedAndKeepsTheLatest) {
    Launch();
    ASSERT_TRUE(StepUntil([&] { return Analytics().firebaseInitialized; }, 2));
    const std::size_t total = FirebaseController::kKeptEvents * 2 + 3;
    for (std::size_t i = 0; i < total; ++i) LogAnalyticsEvent("win_level_" + std::to_string(i));
    EXPECT_LE(Analytics().events.size(), FirebaseController::kKeptEvents);
    EXPECT_EQ(Analytics().events.size() + Analytics().eventsDropped, total);
    EXPECT_EQ(Analytics().events.back(), "win_level_" + std::to_string(total - 1));
}

TEST_F(AnalyticsRemoteTest, FailedStartUpKeepsEventsQueued) {
    setup.analyticsUnavailable = true;
    engine::Log::Capture log;
    Launch();
    LogAnalyticsEvent("start_level_001");
    StepSeconds(2);
    LogAnalyticsEvent("win_level_001");
    EXPECT_TRUE(Analytics().events.empty());
    EXPECT_EQ(Analytics().listEventWait, (std::vector<std::string>{"start_level_001", "win_level_001"}));
    EXPECT_TRUE(log.Contains("UnavailableOther", engine::LogLevel::Error));
}

// The five values as the file gives them; texts read by the service's rules.
TEST_F(AnalyticsRemoteTest, FetchedValuesTakeEffect) {
    WriteRemote(R"({"ads_interval": "45", "resume_ads": false, "rating_popup": "true",
                    "rating_location": 7, "spam_ads": 1})");
    Launch();
    WaitForFetch();
    EXPECT_EQ(Ads().ads_interval, 45);
    EXPECT_FALSE(Ads().resume_ads);
    EXPECT_TRUE(Ads().spam_ads);
    EXPECT_TRUE(RateController::rating_popup);
    EXPECT_EQ(RateController::rating_location, 7);
}

// A key the configuration lacks takes the empty value: without "rating_location" the prompt
// never opens (levels start at 1); without "rating_popup" it is off.
TEST_F(AnalyticsRemoteTest, MissingKeysReadAsEmptyValues) {
    WriteRemote(R"({"ads_interval": 20})");
    Launch();
    WaitForFetch();
    EXPECT_EQ(Ads().ads_interval, 20);
    EXPECT_EQ(RateController::rating_location, 0);
    EXPECT_FALSE(RateController::rating_popup);
    EXPECT_FALSE(Ads().resume_ads);
    EXPECT_FALSE(Ads().spam_ads);
}

// A missing or broken file is a failed fetch that changes nothing; the broken one is reported
// with its file and reason.
TEST_F(AnalyticsRemoteTest, MissingOrBrokenFileChangesNothing) {
    for (const char* text : {"", "{\"ads_interval\": 5,", "[1, 2]"}) {
        if (*text) WriteRemote(text);
        setup.adsInterval = 33;
        engine::Log::Capture log;
        Launch();
        WaitForFetch();
        EXPECT_EQ(Analytics().remoteStatus, FetchStatus::Failure) << text;
        EXPECT_EQ(Ads().ads_interval, 33) << text;
        EXPECT_EQ(RateController::rating_location, 2) << text;
        EXPECT_EQ(log.Errors(), *text ? 1 : 0) << text << log.Text();
        if (*text) {
            EXPECT_TRUE(log.Contains("remote-config.json")) << text;
        }
        Quit();
    }
}

// Forced mode switched on by the remote configuration after the first home screen starts the
// countdown cycle in this launch.
TEST_F(AnalyticsRemoteTest, RemoteForcedModeStartsTheTimerAfterTheHomeScreen) {
    WriteRemote(R"({"ads_interval": 10, "spam_ads": true})");
    Launch();
    EXPECT_FALSE(IronsourceController::countBegin);
    WaitForFetch();
    EXPECT_TRUE(IronsourceController::countBegin);
    ASSERT_TRUE(StepUntil([&] { return Countdown().IsShowing(); }, 12));
}

// The first touch of a level sends "start_level_" up to level 20 only; "win_level_" has no limit.
TEST_F(AnalyticsRemoteTest, StartEventsStopAfterLevelTwenty) {
    for (const int level : {20, 21}) {
        {
            auto s = engine::SettingsStore::Open(setup.dataDir);
            s->SetInt("LvCurrent", level);
        }
        Launch();
        ASSERT_TRUE(StepUntil([&] { return Analytics().firebaseInitialized; }, 2));
        Tap({360, 640});
        Step(2);
        const std::vector<std::string> expected =
            level <= 20 ? std::vector<std::string>{"start_level_020"} : std::vector<std::string>{};
        EXPECT_EQ(Analytics().events, expected) << level;
        Quit();
    }
}

// The level text of event names: three digits up to 999, the number as it is above.
TEST_F(AnalyticsRemoteTest, LevelDigitsOfEventNames) {
    EXPECT_EQ("win_level_" + UIPlay::LevelDigits(7), "win_level_007");
    EXPECT_EQ("win_level_" + UIPlay::LevelDigits(125), "win_level_125");
    EXPECT_EQ("win_level_" + UIPlay::LevelDigits(1250), "win_level_1250");
}

}  // namespace
}  // namespace trailshot::testing
