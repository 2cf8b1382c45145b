#pragma once
// The notification scheduler: once per installation ("Subscription"), it schedules the table's
// series of local notifications through the app's notification plug-in. The first two entries
// are delays in minutes from now; every later entry is an hour of the day, on the day after the
// one before. One persistent instance.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace trailshot {

inline constexpr const char* kNotificationPlugin = "com.quarnix.notification.NotificationController";

struct NotiData {
    std::string title;
    std::string message;
    std::int64_t timeDelay = 0;  // minutes for entries 0 and 1, else an hour of the day 0 to 23
};

struct NotiTable {
    std::vector<NotiData> datas;
};

class NotiController : public engine::ComponentOf<NotiController> {
public:
    static inline engine::Single<NotiController> ins;  // one per world

    NotiTable data;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Minutes (with fractions) from now until hour h of the day: for entry i, (i - 1) days after
    // today when the current hour is earlier than h, otherwise i days after today.
    double GetMinutesByHour(int hour, int i) const;
    // Seconds from now until entry i falls due, as pushed to the plug-in.
    std::int64_t DelaySeconds(int i) const;
};

}  // namespace trailshot
