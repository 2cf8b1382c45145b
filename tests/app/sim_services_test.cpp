// The services' command-line contract, through the real trailshot binary: the ad options and
// settings file, the remote configuration file and the report sections "ads", "remote_config"
// and "services".

#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using trailshot::testing::CommandRun;
using testsupport::TempDir;
using trailshot::testing::Trailshot;

class SimServices : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir.Path() / name;
        std::ofstream(path) << text;
        return path.string();
    }
    nlohmann::json Sim(const std::string& args) {
        const CommandRun run = Trailshot("sim --report - --data-dir " + (dir.Path() / "data").string() + " " + args);
        EXPECT_EQ(run.exitCode, 0) << args;
        return nlohmann::json::parse(run.out, nullptr, false);
    }
    TempDir dir;
};

// One forced-mode interval: the countdown from "Ad in 5" to "Ad in 0", the pause at time scale 0
// and the show 1.5 s later that resumes the game.
TEST_F(SimServices, ForcedIntervalShowsCountdownPauseAndShow) {
    const auto settings = Write("ads.json", R"({"spam_ads": true, "ads_interval": 30})");
    const nlohmann::json r = Sim("--seconds 40 --ad-settings " + settings);
    const nlohmann::json& ads = r["ads"];
    std::vector<std::string> texts;
    for (const auto& c : ads["countdown"]) texts.push_back(c["text"]);
    EXPECT_EQ(texts, (std::vector<std::string>{"Ad in 5", "Ad in 4", "Ad in 3", "Ad in 2", "Ad in 1", "Ad in 0"}));
    ASSERT_EQ(ads["time_scale"].size(), 2u) << ads["time_scale"];
    EXPECT_EQ(ads["time_scale"][0]["scale"], 0.0);
    EXPECT_NEAR(ads["time_scale"][0]["time"].get<double>(), 30, 0.1);
    EXPECT_EQ(ads["time_scale"][1]["scale"], 1.0);
    EXPECT_NEAR(ads["time_scale"][1]["time"].get<double>() - ads["time_scale"][0]["time"].get<double>(), 1.5, 0.1);
    EXPECT_EQ(ads["interstitials"]["forced"], 1);
    EXPECT_EQ(ads["banner"]["shown"], true);
    EXPECT_EQ(r["errors"], 0) << r["error_lines"];
}

// The remote configuration file's five values are the ones in effect, and they drive the ads.
TEST_F(SimServices, RemoteConfigurationValuesTakeEffect) {
    const auto remote = Write("remote.json", R"({"ads_interval": 12, "resume_ads": false, "spam_ads": true,
                                                 "rating_popup": false, "rating_location": 4})");
    const nlohmann::json r = Sim("--seconds 20 --remote-config " + remote);
    const nlohmann::json& values = r["remote_config"];
    EXPECT_EQ(values["status"], "success");
    EXPECT_EQ(values["ads_interval"], 12);
    EXPECT_EQ(values["resume_ads"], false);
    EXPECT_EQ(values["spam_ads"], true);
    EXPECT_EQ(values["rating_popup"], false);
    EXPECT_EQ(values["rating_location"], 4);
    EXPECT_EQ(r["ads"]["interstitials"]["forced"], 1) << "forced mode every 12 s";
}

// --ads off is the ad-free game: no banner, nothing loaded; the services still report.
TEST_F(SimServices, AdsOffIsTheAdFreeGame) {
    const nlohmann::json r = Sim("--seconds 5 --ads off");
    EXPECT_EQ(r["ads"]["no_ads"], true);
    EXPECT_EQ(r["ads"]["banner"]["visible"], false);
    EXPECT_EQ(r["ads"]["requests"]["interstitial_loads"], 0);
    EXPECT_EQ(r["scene"], "GameplayNoAds");
    EXPECT_TRUE(r["services"]["notifications"]["pushed"].is_number());
}

// Load failures and fill from the command line show as retries in the report.
TEST_F(SimServices, LoadFailuresFromTheCommandLine) {
    const nlohmann::json r = Sim("--seconds 20 --ad-load-failures 3");
    EXPECT_EQ(r["ads"]["retry_delays"], nlohmann::json::array({2.0, 4.0, 6.0}));
    EXPECT_EQ(r["ads"]["load_failures"], 3);
}

// A bad settings file stops the run before it starts, naming the file and the key.
TEST_F(SimServices, BadAdSettingsAreRefusedWithTheKey) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"fill": 2})", "\"fill\""},
        {R"({"colour": "red"})", "unknown setting \"colour\""},
        {R"({"choice": "maybe"})", "\"choice\""},
        {"{", "not valid JSON"},
    };
    for (const auto& [text, expected] : cases) {
        const auto path = Write("bad.json", text);
        const CommandRun run = Trailshot("sim --frames 1 --ad-settings " + path, /*withErrors=*/true);
        EXPECT_EQ(run.exitCode, 2) << text;
        EXPECT_NE(run.out.find(path), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    }
    EXPECT_EQ(Trailshot("sim --frames 1 --remote-config " + (dir.Path() / "missing.json").string()).exitCode, 2);
}

}  // namespace
