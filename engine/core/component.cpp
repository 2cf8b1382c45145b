/*
 * Ties each component to a handle for its lifetime and passes its timers and routines on to its
 * world. Starting work needs a live component, while cancelling needs only an object, so cleanup
 * still works once it is no longer live.
 */
#include "engine/core/component.hpp"

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/world.hpp"

namespace engine {

Component::Component() : handle_(HandleTable::Allocate()) {}

// The copy gets its own handle and takes over only the enabled flag; it starts with no object and
// not live.
Component::Component(const Component& other) : handle_(HandleTable::Allocate()), enabled_(other.enabled_) {}

Component::~Component() { HandleTable::Release(handle_); }

World& Component::GetWorld() const { return object_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object only the flag changes.
    if (object_) object_->GetWorld().RefreshComponent(*this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> call) {
    if (!live_) return;
    World& w = GetWorld();
    // The delay becomes an absolute game time; -1 stands where InvokeRepeating passes its
    // interval.
    w.GetScheduler().Invoke(*this, name, w.GetTime().GameTime() + delay, -1, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delay, float interval, std::function<void()> call) {
    if (!live_) return;
    World& w = GetWorld();
    w.GetScheduler().Invoke(*this, name, w.GetTime().GameTime() + delay, interval, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    if (object_) GetWorld().GetScheduler().Cancel(*this, name);
}

void Component::CancelInvoke() {
    if (object_) GetWorld().GetScheduler().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    return object_ && object_->GetWorld().GetScheduler().IsPending(*this, name);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!live_) return 0;
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (object_) GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (object_) GetWorld().Routines().StopAll(*this);
}

}  // namespace engine
