/*
 * Pushes every table entry to the plug-in as a delay in seconds, then saves a flag so that later
 * launches push nothing. Awake initializes the plug-in and Start does the pushing, which keeps
 * those two calls in order. DelaySeconds turns each entry into its delay, using GetMinutesByHour
 * for the entries that name an hour.
 */
#include "game/services/noti_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/saved_progress.hpp"

namespace trailshot {

namespace {
constexpr int kMinuteEntries = 2;  // entries 0 and 1 are delays in minutes
}

void NotiController::Awake() {
    if (!ins) {
        if (auto* device = GetWorld().GetService<engine::DeviceServices>())
            device->interop.CallStatic(kNotificationPlugin, "Initialize", {device->interop.CurrentActivity()});
        GetWorld().DontDestroyOnLoad(&GetObject());
    } else if (ins != this) {
        GetWorld().Destroy(&GetObject());
    }
}

void NotiController::Start() {
    // The instance is claimed here and not in Awake, so two objects that wake before either starts
    // both get past Awake. The check below then removes the later one.
    if (!ins) ins = this;
    if (ins != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    // Any value other than 0 means the series was already scheduled. Without a store that could
    // not be remembered, so nothing is pushed.
    if (!store || store->GetInt(saved::kSubscription.name, saved::kSubscription.defaultValue) != 0) return;
    auto* device = GetWorld().GetService<engine::DeviceServices>();
    for (int i = 0; i < static_cast<int>(data.datas.size()); ++i) {
        const NotiData& entry = data.datas[i];
        if (device)
            device->interop.CallStatic(kNotificationPlugin, "Push",
                                       {std::int32_t{i}, entry.title, entry.message, DelaySeconds(i)});
    }
    store->SetInt(saved::kSubscription.name, 1);
}

void NotiController::OnDestroy() {
    if (ins == this) ins = nullptr;
}

std::int64_t NotiController::DelaySeconds(int i) const {
    const NotiData& entry = data.datas.at(static_cast<std::size_t>(i));
    if (i < kMinuteEntries) return entry.timeDelay * 60;
    // The cast drops the fraction of a second. For the minute entries above, a timeDelay of 5
    // gives 300 seconds.
    return static_cast<std::int64_t>(GetMinutesByHour(static_cast<int>(entry.timeDelay), i) * 60);
}

double NotiController::GetMinutesByHour(int hour, int i) const {
    engine::LocalClock fallback;
    const auto* device = GetWorld().GetService<engine::DeviceServices>();
    const engine::LocalClock& clock = device ? device->clock : fallback;
    const engine::LocalDateTime now = clock.Now();
    // At 20:30 with i = 2, hour 21 is still ahead, so days is 1 and the target is 21:00 tomorrow,
    // 1470 minutes away. Hour 9 has passed, so days is 2 and the wait is 2190 minutes. An hour
    // equal to the current one counts as passed.
    const int days = now.hour < hour ? i - 1 : i;
    // The day can run past the end of the month, such as 31 + 2 = 33, so the clock must accept and
    // carry such values.
    const std::int64_t target = clock.EpochSecondsOf(now.year, now.month, now.day + days, hour, 0, 0);
    return (static_cast<double>(target) - now.PreciseSecondsSinceEpoch()) / 60.0;
}

}  // namespace trailshot
