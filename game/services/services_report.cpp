/*
 * Gathers the state of the running services into JSON without changing them. Each function starts
 * from the `ins` pointers or the world's lookups and copies out counters and flags. The ads and
 * remote-config sections are JSON null when their controller does not exist, while the services
 * section is always an object that leaves out the parts whose service is absent.
 */
#include "game/services/services_report.hpp"

#include "engine/device/device_services.hpp"
#include "game/services/desktop_plugins.hpp"
#include "game/services/firebase_controller.hpp"
#include "game/services/ironsource_controller.hpp"
#include "game/services/local_ad_provider.hpp"
#include "game/services/lost_connect.hpp"
#include "game/services/rate_controller.hpp"

namespace trailshot {

nlohmann::json AdsReport(engine::World&) {
    const IronsourceController* ads = IronsourceController::ins;
    if (!ads) return nullptr;
    nlohmann::json report = ads->Report();
    // These two fields exist only when the provider is the local one; the cast gives null for
    // another provider type or for no provider, and the report stays as the controller made it.
    if (const auto* local = dynamic_cast<const LocalAdProvider*>(ads->provider.Get())) {
        report["banner"]["visible"] = local->BannerVisible();
        report["card_open"] = local->CardOpen();
    }
    return report;
}

nlohmann::json RemoteConfigReport(engine::World&) {
    if (!FirebaseController::ins) return nullptr;
    return FirebaseController::ins->RemoteReport();
}

nlohmann::json ServicesReport(engine::World& world) {
    nlohmann::json report = nlohmann::json::object();
    if (const DesktopPlugins* plugins = DesktopPlugins::ins) {
        // Made an array explicitly so that an empty schedule is reported as [] and not as null.
        nlohmann::json scheduled = nlohmann::json::array();
        for (const ScheduledNotification& n : plugins->Scheduled())
            scheduled.push_back({{"id", n.id}, {"title", n.title}, {"due", n.due}});
        report["notifications"] = {{"initialized", plugins->Initialized()},
                                   {"pushed", plugins->Pushed()},
                                   {"shown", plugins->ShownCount()},
                                   {"scheduled", scheduled}};
        report["connect_calls"] = plugins->ConnectCalls();
    }
    if (const auto* device = world.GetService<engine::DeviceServices>()) {
        // Counts only the notifications flagged onDesktop: three shown with one flagged gives 1.
        int onDesktop = 0;
        for (const auto& n : device->notifier.Shown()) onDesktop += n.onDesktop ? 1 : 0;
        report["desktop_notifications"] = onDesktop;
        report["review"] = {{"requests", device->review.Requests()}, {"launches", device->review.Launches()}};
    }
    report["rating"] = {{"opened", RateController::opened.Get()}, {"reviews_started", RateController::reviewsStarted.Get()}};
    // Written first as false so the key is present even when the world has no LostConnect
    // component.
    report["lost_connection_shown"] = false;
    if (const LostConnect* watcher = world.FindComponent<LostConnect>()) report["lost_connection_shown"] = watcher->Showing();
    if (const FirebaseController* analytics = FirebaseController::ins) {
        // The queue size is the number of events in listEventWait at the moment of the report.
        report["analytics"] = {{"initialized", analytics->firebaseInitialized},
                               {"queued", analytics->listEventWait.size()},
                               {"status", DependencyStatusName(analytics->dependencyStatus)}};
    }
    return report;
}

}  // namespace trailshot
