#include "game/services/firebase_controller.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace trailshot {

void FirebaseController::Awake() {
    if (ins && ins != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    ins = this;
    GetWorld().DontDestroyOnLoad(&GetObject());
}

void FirebaseController::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void FirebaseController::LogEvent(std::string_view name) { events.emplace_back(name); }

void LogAnalyticsEvent(std::string_view name) {
    if (FirebaseController::ins) FirebaseController::ins->LogEvent(name);
}

}  // namespace trailshot
