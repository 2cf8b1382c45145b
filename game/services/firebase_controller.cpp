/*
 * Runs the analytics start-up and the remote configuration in one coroutine, begun by Start. Names
 * logged before that are queued, and Initialise replays them through Send, which notes the name in
 * events and records the event in analytics. The fetched configuration goes through HandleFetch to
 * Apply, which writes it into the ad controller and the class-wide rating values. If the
 * dependency check fails the coroutine ends there: names go on queuing and nothing is fetched.
 */
#include "game/services/single_instance.hpp"
#include "game/services/firebase_controller.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/util/log.hpp"
#include "game/services/ironsource_controller.hpp"
#include "game/services/rate_controller.hpp"
#include "game/services/services_setup.hpp"

#include <ctime>

namespace trailshot {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only for a value that matches none of the enumerators above.
    return "?";
}

void FirebaseController::Awake() {
    // A duplicate returns here, before its recorder is given a file.
    if (!BecomeSingleInstance(this, ins)) return;
    const std::filesystem::path dir = ServiceDataDir(GetWorld());
    // Without a data folder the recorder keeps its empty path and holds events in memory only.
    if (!dir.empty()) analytics = EventRecorder(dir / "analytics.jsonl");
}

void FirebaseController::Start() {
    // The test keeps a duplicate from running a second start-up and fetch.
    if (ins == this) StartRoutine(StartUp());
}

void FirebaseController::OnDestroy() {
    // A duplicate going away must not clear the pointer to the live instance.
    if (ins == this) ins = nullptr;
}

engine::Routine FirebaseController::StartUp() {
    // The dependency check answers later, on the main loop.
    co_await engine::WaitForSecondsRealtime(SetupOf(GetWorld()).serviceAnswerSeconds);
    dependencyStatus = SetupOf(GetWorld()).analyticsUnavailable ? DependencyStatus::UnavailableOther
                                                               : DependencyStatus::Available;
    // After this exit firebaseInitialized stays false and remoteStatus stays Pending, which is
    // what RemoteReport then shows.
    if (dependencyStatus != DependencyStatus::Available) {
        engine::Log::Error("analytics: could not resolve all dependencies: {}", DependencyStatusName(dependencyStatus));
        co_return;
    }
    Initialise();
    co_await engine::NextFrame();  // setting the (empty) defaults completes
    // The future lives in the coroutine's frame, so it is still there after the wait, when get()
    // takes the answer out of it.
    std::future<RemoteFetch> pending = FetchDataAsync();
    co_await engine::WaitForSecondsRealtime(SetupOf(GetWorld()).serviceAnswerSeconds);
    // The worker is long done by now; if not, the main loop waits for this one small file.
    HandleFetch(pending.get());
}

std::future<RemoteFetch> FirebaseController::FetchDataAsync() {
    engine::Log::Debug("Fetching data...");
    const ServicesSetup& setup = SetupOf(GetWorld());
    // A path named by the setup wins over the data folder. With neither, remoteSource stays empty
    // and the ready answer below is used.
    if (setup.remoteConfig) {
        remoteSource = *setup.remoteConfig;
    } else if (const std::filesystem::path dir = ServiceDataDir(GetWorld()); !dir.empty()) {
        remoteSource = dir / "remote-config.json";
    }
    std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // The device's clock, when there is one, replaces the system time passed to the fetch.
    if (auto* device = GetWorld().GetService<engine::DeviceServices>()) now = device->clock.Now().secondsSinceEpoch;
    if (remoteSource.empty()) {
        // A promise fulfilled before its future is handed out makes get() return at once, so
        // StartUp needs no special case. The future keeps the result alive after the promise is
        // gone.
        std::promise<RemoteFetch> none;
        RemoteFetch missing;
        missing.fileMissing = true;
        missing.problem = "no data folder to read remote-config.json from";
        none.set_value(missing);
        return none.get_future();
    }
    return FetchRemoteConfigAsync(remoteSource, now);
}

void FirebaseController::HandleFetch(const RemoteFetch& fetch) {
    engine::Log::Debug("Fetch completed successfully!");
    remoteStatus = fetch.status;
    switch (fetch.status) {
        case FetchStatus::Success:
            engine::Log::Debug("Remote data loaded and ready (last fetch time {}).", fetch.fetchTime);
            // The only outcome that changes the configured values; the others leave remoteApplied
            // as it was.
            Apply(fetch.values);
            break;
        case FetchStatus::Failure:
            if (fetch.failure == FetchFailure::Throttled) {
                engine::Log::Debug("Fetch throttled until {}", fetch.fetchTime);
            } else if (fetch.failure == FetchFailure::Error) {
                engine::Log::Debug("Fetch failed for unknown reason");
                // A file that is there but unreadable is bad input; an absent one is the usual case.
                if (fetch.fileMissing) {
                    engine::Log::Debug("remote config: {}", fetch.problem);
                } else {
                    engine::Log::Error("remote config: {}; the values stay as they were", fetch.problem);
                }
            }
            break;
        case FetchStatus::Pending: engine::Log::Debug("Latest Fetch call still pending."); break;
    }
}

void FirebaseController::Apply(const nlohmann::json& values) {
    // In this order; a key the configuration lacks takes the empty value (0 or false).
    IronsourceController* ads = IronsourceController::ins;
    // The ad controller may be absent, so its values are set only if it exists; the rating values
    // are class-wide and are set either way.
    if (ads) ads->ads_interval = NarrowToInt(RemoteLong(values, "ads_interval"));
    if (ads) ads->resume_ads = RemoteBool(values, "resume_ads");
    RateController::rating_popup = RemoteBool(values, "rating_popup");
    RateController::rating_location = NarrowToInt(RemoteLong(values, "rating_location"));
    if (ads) {
        ads->spam_ads = RemoteBool(values, "spam_ads");
        // Must follow the writes of spam_ads and ads_interval: it may start the interval timer,
        // which reads both.
        ads->OnSpamAdsChanged();
    }
    remoteApplied = true;
}

nlohmann::json FirebaseController::RemoteReport() const {
    const IronsourceController* ads = IronsourceController::ins;
    const char* status = remoteStatus == FetchStatus::Success   ? "success"
                         : remoteStatus == FetchStatus::Pending ? "pending"
                                                                : "failed";
    nlohmann::json report = {
        {"source", remoteSource.string()},
        {"status", status},
        {"applied", remoteApplied},
        {"rating_popup", RateController::rating_popup.Get()},
        {"rating_location", RateController::rating_location.Get()},
    };
    // Without an ad controller these three keys are left out of the report rather than given as
    // zero.
    if (ads) {
        report["ads_interval"] = ads->ads_interval;
        report["resume_ads"] = ads->resume_ads;
        report["spam_ads"] = ads->spam_ads;
    }
    return report;
}

void FirebaseController::Initialise() {
    // Must be set before the replay. With the flag still false LogEvent would append to
    // listEventWait while the loop walks it, which can invalidate the loop's iterators.
    firebaseInitialized = true;
    // The queue is replayed, not emptied; nothing is added to it any more.
    for (const std::string& name : listEventWait) LogEvent(name);
}

void FirebaseController::LogEvent(std::string_view name) {
    if (!firebaseInitialized) {
        // With 1024 names waiting, the next one pushes out the oldest.
        if (listEventWait.size() >= kKeptEvents) listEventWait.erase(listEventWait.begin());
        listEventWait.emplace_back(name);
        return;
    }
    Send(name, nlohmann::ordered_json::object());
}

void FirebaseController::LogEventWithParameters(std::string_view name, const nlohmann::ordered_json& params) {
    // Does not look at firebaseInitialized, so an event sent before start-up is done is recorded
    // ahead of the queued names.
    Send(name, params);
}

void FirebaseController::Send(std::string_view name, nlohmann::ordered_json params) {
    if (events.size() >= kKeptEvents) {
        // Erasing at the front of a vector shifts all that follows, so half go at once: 1024 names
        // become 512, and 512 more fit before the next cut.
        const std::size_t dropped = kKeptEvents / 2;
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(dropped));
        eventsDropped += dropped;
    }
    events.emplace_back(name);
    analytics.Record(GetWorld().GetTime().RealtimeSinceStartup(), name, std::move(params));
}

void LogAnalyticsEvent(std::string_view name) {
    if (FirebaseController::ins) FirebaseController::ins->LogEvent(name);
}

}  // namespace trailshot
