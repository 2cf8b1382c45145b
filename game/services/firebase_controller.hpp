#pragma once
// The analytics logger and remote-configuration client: one persistent instance, reached through
// ins. Events logged before the analytics service has started wait in a queue and reach it in
// order once it is ready. Once per launch it fetches the remote configuration and copies its five
// values into the ad controller and the rating prompt.
//
// Locally the analytics service appends each event as a JSON line to "analytics.jsonl" in the
// data folder, and the remote configuration is the JSON file the run names (or
// "remote-config.json" in the data folder), read on a worker thread and applied on the main loop.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "game/services/event_recorder.hpp"
#include "game/services/remote_config.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

// The analytics service's start-up check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

class FirebaseController : public engine::ComponentOf<FirebaseController> {
public:
    static inline engine::Single<FirebaseController> ins;  // one per world

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;
    // At most this many names are kept in `listEventWait` and in `events`: a long session or a
    // service that never becomes ready must not grow them for ever. The oldest go first.
    static constexpr std::size_t kKeptEvents = 1024;

    std::vector<std::string> listEventWait;  // names logged before the service was ready

    // The latest event names the analytics service received since launch, oldest first, and how
    // many older ones were dropped to keep the list bounded.
    std::vector<std::string> events;
    std::size_t eventsDropped = 0;
    EventRecorder analytics;  // the analytics service's stand-in

    // The remote configuration as this launch saw it.
    std::filesystem::path remoteSource;
    FetchStatus remoteStatus = FetchStatus::Pending;
    bool remoteApplied = false;

    // The first instance survives scene loads; a later one destroys itself.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LogEvent(std::string_view name);
    // Straight to the analytics service, with parameters (the ad controller's impressions).
    void LogEventWithParameters(std::string_view name, const nlohmann::ordered_json& params);

    // The report's "remote_config" section: the values in effect and where they came from.
    nlohmann::json RemoteReport() const;

private:
    engine::Routine StartUp();
    // Starts reading the remote configuration; the answer is taken on the main loop.
    std::future<RemoteFetch> FetchDataAsync();
    void Initialise();
    void HandleFetch(const RemoteFetch& fetch);
    void Apply(const nlohmann::json& values);
    void Send(std::string_view name, nlohmann::ordered_json params);
};

// Logs through the live logger; nothing happens while there is none.
void LogAnalyticsEvent(std::string_view name);

}  // namespace trailshot
