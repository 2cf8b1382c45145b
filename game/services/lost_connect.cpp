/*
 * Turns the device's pause and focus events into a reachability test that sets the overlay to
 * match, shown or hidden. The first instance in a world claims isBegin, survives scene loads and
 * registers the listeners, while later ones destroy themselves. Connect adds a repeating check
 * beside those events, which CheckAgain cancels once the device is reachable.
 */
#include "game/services/lost_connect.hpp"

#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"

namespace trailshot {

void LostConnect::Awake() {
    // A duplicate leaves before owner_ is set, so its Start does nothing and its OnDestroy does
    // not release the flag held by the first instance.
    if (isBegin) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    isBegin = true;
    owner_ = true;
    GetWorld().DontDestroyOnLoad(&GetObject());
    if (auto* device = GetWorld().GetService<engine::DeviceServices>()) {
        // The listeners outlive this object (the device may outlive the world): they ask first.
        const engine::Ref<LostConnect> self(this);
        device->lifecycle.OnPause([self](bool paused) {
            if (self) self->OnApplicationPause(paused);
        });
        device->lifecycle.OnFocus([self](bool focused) {
            if (self) self->OnApplicationFocus(focused);
        });
    }
}

// The app has the focus when it starts, as a phone's player reports it.
void LostConnect::Start() {
    if (owner_) OnApplicationFocus(true);
}

void LostConnect::OnDestroy() {
    if (!owner_) return;
    isBegin = false;
}

bool LostConnect::Reachable() const {
    auto* device = GetWorld().GetService<engine::DeviceServices>();
    // Without device services the internet counts as reachable, so the overlay stays hidden.
    return !device || device->reachability.IsReachable();
}

void LostConnect::Check() {
    if (lost) lost->SetActive(!Reachable());
}

void LostConnect::OnApplicationPause(bool paused) {
    if (!paused) Check();
}

void LostConnect::OnApplicationFocus(bool focused) {
    if (focused) Check();
}

void LostConnect::Connect() {
    if (auto* device = GetWorld().GetService<engine::DeviceServices>())
        device->interop.CallStatic(kConnectivityPlugin, "ConnectInternet", {device->interop.CurrentActivity()});
    // Pressing the button again replaces the running poll instead of adding a second one, and the
    // wait of one second starts over.
    CancelInvoke("CheckAgain");
    InvokeRepeating("CheckAgain", kPollSeconds, kPollSeconds, [this] { CheckAgain(); });
}

void LostConnect::CheckAgain() {
    if (!Reachable()) {
        if (lost) lost->SetActive(true);
        return;
    }
    if (lost) lost->SetActive(false);
    CancelInvoke("CheckAgain");
}

}  // namespace trailshot
