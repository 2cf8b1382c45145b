/*
 * Keeps a list of the live animated components and advances each of them once per frame. A
 * component remembers its system and its slot in the list, so joining is an append and leaving
 * clears one entry without a search. Removals during the step leave null holes that are closed
 * once the loop is over, since the code run by a clip may enable or disable components meanwhile.
 */
#include "engine/anim/animation_system.hpp"

#include "engine/anim/animated_component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/util/log.hpp"

namespace engine {

void AnimationSystem::Add(AnimatedComponent& component) {
    *component.slot_ = list_.size();
    *component.system_ = this;
    list_.push_back(&component);
    ++count_;
}

void AnimationSystem::Remove(AnimatedComponent& component) {
    const std::size_t slot = *component.slot_;
    if (slot < list_.size() && list_[slot] == &component) {
        list_[slot] = nullptr;
        holes_ = true;
        --count_;
    }
    *component.system_ = nullptr;
    // Compacting during the step would shift entries below the loop index: removing slot 0 while
    // slot 1 runs would move slot 2 to 1, and it would miss its turn.
    if (!stepping_) Compact();
}

void AnimationSystem::Compact() {
    if (!holes_) return;
    std::size_t kept = 0;
    for (AnimatedComponent* c : list_) {
        if (!c) continue;
        *c->slot_ = kept;
        // `kept` never passes the entry being read, so moving in place loses nothing and the order
        // stays.
        list_[kept++] = c;
    }
    list_.resize(kept);
    holes_ = false;
}

void AnimationSystem::AfterUpdate(World& world) {
    const Time& time = world.GetTime();
    const std::uint64_t frame = time.FrameCount();
    stepping_ = true;
    // Only those listed when the step began; the list may grow (never move entries) meanwhile.
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (AnimatedComponent* c = list_[i]) c->Advance(time, frame);
    stepping_ = false;
    Compact();
}

void AnimatedComponent::JoinSystem() {
    if (*system_) return;
    if (auto* system = GetWorld().GetSystem<AnimationSystem>()) {
        system->Add(*this);
    } else if (!*warnedNoSystem_) {
        *warnedNoSystem_ = true;
        Log::Error("\"{}\" has an animation but the world has no AnimationSystem: it will not play", GetObject().Name());
    }
}

void AnimatedComponent::LeaveSystem() {
    if (AnimationSystem* system = *system_) system->Remove(*this);
}

float AnimatedComponent::FrameSeconds(const Time& time) const {
    return useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
}

}  // namespace engine
