#pragma once
// Everything the game asks of the device, in one object: vibration, internet reachability, the
// local date and time, and calls into the platform's own classes.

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
};

}  // namespace engine
