#pragma once
// How the services of one run are set up: the authored values of the ad policy, the application
// key, the local ad provider's behaviour, where the remote configuration comes from and the
// desktop stand-ins' switches. The app fills it from the shipped configuration, an ad settings
// file and the command line, and hands it to the world as a service; without one every value is
// the default below.

#include "engine/core/world.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace trailshot {

// What the player does with an ad card when no one clicks (headless runs and tests).
enum class AdChoice {
    Wait,   // nothing: the card waits for a real click on its buttons
    Watch,  // watches to the end, then closes it
    Close,  // closes it as soon as the close button can be pressed
};

struct LocalAdSettings {
    double loadSeconds = 1.0;        // real seconds an interstitial, rewarded or banner load takes
    double fill = 1.0;               // chance that a load fills, 0 to 1
    int interstitialLoadFailures = 0;  // the first N interstitial loads fail whatever the fill
    bool showFails = false;          // every show fails (interstitial and rewarded)
    bool bannerFails = false;        // the banner never loads
    AdChoice choice = AdChoice::Wait;
    double interstitialSeconds = 5;  // an interstitial's countdown before it can be closed
    double rewardedSeconds = 10;     // how long a rewarded card plays to earn its reward
    double closeAfterSeconds = 1;    // AdChoice::Close: how soon the player closes the card
    double revenue = 0.004;          // US dollars per impression
};

struct ServicesSetup {
    // The ad policy's authored values (the remote configuration replaces the first three).
    int adsInterval = 30;
    bool resumeAds = true;
    bool spamAds = false;
    bool noAds = false;   // --ads off: no ad SDK at all, rewards at once
    std::string appKey;   // the ad SDK's application key, from configuration

    LocalAdSettings ads;

    // Where the data files of the local services go (analytics, notifications...); empty: the
    // settings store's folder, or nowhere when the store lives in memory.
    std::filesystem::path dataDir;
    // The remote configuration file; empty: "remote-config.json" in the data folder.
    std::optional<std::filesystem::path> remoteConfig;
    // Real seconds from a request to its answer on the main loop (the fetch, the analytics
    // start-up check), so runs on the virtual clock repeat exactly.
    double serviceAnswerSeconds = 0.1;
    bool analyticsUnavailable = false;  // the analytics start-up check fails
    std::optional<bool> online;         // forces the device's reachability
    bool reviewFails = false;           // the store's review request fails
    bool desktopNotifications = false;  // real desktop notifications (windowed runs)
};

// The run's setup, or the defaults.
const ServicesSetup& SetupOf(const engine::World& world);
// The folder the local services write into; empty when nothing is kept on disk.
std::filesystem::path ServiceDataDir(const engine::World& world);

}  // namespace trailshot
