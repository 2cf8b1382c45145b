#pragma once
// Everything the game asks of the device, in one object: vibration, internet reachability, the
// local date and time, calls into the platform's own classes, the application's pause and focus,
// desktop notifications and the store's review flow.

#include "engine/device/app_lifecycle.hpp"
#include "engine/device/desktop_notifier.hpp"
#include "engine/device/in_app_review.hpp"
#include "engine/device/interop.hpp"
#include "engine/device/local_clock.hpp"
#include "engine/device/reachability.hpp"
#include "engine/device/vibration.hpp"

namespace engine {

struct DeviceServices {
    Vibration vibration;
    Reachability reachability;
    LocalClock clock;
    Interop interop;
    AppLifecycle lifecycle;
    DesktopNotifier notifier;  // quiet (records only) until a windowed run turns it on
    InAppReview review;
};

}  // namespace engine
