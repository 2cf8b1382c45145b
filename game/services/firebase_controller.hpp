#pragma once
// The analytics logger: one persistent instance, reached through ins, that every screen hands its
// events to. The service side (sending, parameters, remote configuration) comes later; for now it
// keeps the names it is given, in order, so runs and tests can read them back.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

class FirebaseController : public engine::ComponentOf<FirebaseController> {
public:
    static inline engine::Single<FirebaseController> ins;  // one per world

    std::vector<std::string> events;  // every event logged since launch, oldest first

    // The first instance survives scene loads; a later one destroys itself.
    void Awake() override;
    void OnDestroy() override;

    void LogEvent(std::string_view name);
};

// Logs through the live logger; nothing happens while there is none.
void LogAnalyticsEvent(std::string_view name);

}  // namespace trailshot
