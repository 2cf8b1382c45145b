#pragma once
// The desktop's stand-ins for the app's own native plug-ins, registered in the interop registry
// under the plug-ins' class names, with the exact methods and arguments the game calls:
//   "com.quarnix.tool.GameNetwork"                     ConnectInternet(activity): recorded, succeeds
//   "com.quarnix.notification.NotificationController"  Initialize(activity)
//                                                      Push(id int32, title, message, delay int64 s)
// Pushed notifications are kept in "notifications.json" in the data folder; those that fall due
// while the game runs are shown as desktop notifications (or only recorded without a
// notification service). Ones that fell due while the game was closed are dropped when it starts.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/device/interop.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
struct DeviceServices;
}

namespace trailshot {

struct ScheduledNotification {
    std::int32_t id = 0;
    std::string title;
    std::string message;
    std::int64_t due = 0;  // seconds since the epoch
};

class DesktopPlugins : public engine::ComponentOf<DesktopPlugins> {
public:
    static inline engine::Single<DesktopPlugins> ins;  // one per world
    static constexpr double kPollSeconds = 1;

    int ExecutionOrder() const override { return -100; }  // registered before any service calls
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
    int ConnectCalls() const { return connectCalls_; }
    int Initialized() const { return initializeCalls_; }
    int Pushed() const { return pushed_; }
    int ShownCount() const { return shown_; }
    // Shows the notifications due at `now` (seconds since the epoch).
    void ShowDue(std::int64_t now);

private:
    engine::Routine Poll();
    void Load(std::int64_t now);
    void Save() const;
    engine::DeviceServices* Device() const;
    engine::InteropReply Notification(std::string_view method, std::span<const engine::InteropValue> args);

    std::filesystem::path file_;
    std::vector<ScheduledNotification> scheduled_;
    int connectCalls_ = 0;
    int initializeCalls_ = 0;
    int pushed_ = 0;
    int shown_ = 0;
};

}  // namespace trailshot
