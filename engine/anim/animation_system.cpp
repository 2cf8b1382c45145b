#include "engine/anim/animation_system.hpp"

#include "engine/anim/animated_component.hpp"
#include "engine/anim/clip_playback.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/util/log.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr float kWakeSooner = 25;             // wake this much nearer than they fall asleep (as the world's sleepers)
constexpr std::size_t kLookedAtPerFrame = 2;  // at least; or a sixteenth of the components
constexpr std::size_t kMaxMissedSteps = std::size_t{1} << 14;  // kept room; then all wake and start over
}  // namespace

void AnimationSystem::Add(AnimatedComponent& component) {
    *component.slot_ = list_.size();
    *component.system_ = this;
    *component.asleep_ = false;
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
    if (*component.asleep_) {
        // Like any component that stops being live, it skips the steps it is away.
        *component.asleep_ = false;
        --sleeping_;
    }
    *component.system_ = nullptr;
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
    SightPass(world);
    current_ = {time.DeltaTime(), frame};
    stepping_ = true;
    {
        const ClipPlayback::SharedSamples shared;
        // Only those listed when the step began; the list may grow (never move entries) meanwhile.
        const std::size_t n = list_.size();
        for (at_ = 0; at_ < n; ++at_)
            if (AnimatedComponent* c = list_[at_]; c && !*c->asleep_) c->Advance(time, frame);
    }
    stepping_ = false;
    if (sleeping_ == 0) {
        missed_.clear();
        firstMissed_ = steps_ + 1;
    } else {
        if (missed_.empty()) firstMissed_ = steps_;
        missed_.push_back(current_);
    }
    ++steps_;
    Compact();
}

// Before the step: a few components fall asleep or wake.
void AnimationSystem::SightPass(World& world) {
    const Object* eye = world.SightEye();
    if (!eye || missed_.size() >= kMaxMissedSteps) {
        WakeAll();
        missed_.clear();
        firstMissed_ = steps_;
    }
    if (!eye || list_.empty()) return;
    const Vec3 at = eye->Position();
    const float distance = world.SightDistance();
    const float sleepAt = distance * distance;
    const float near = std::max(0.0f, distance - kWakeSooner);
    const float wakeAt = near * near;
    const std::uint64_t frame = world.GetTime().FrameCount();
    const std::size_t count = list_.size();
    const std::size_t slice = std::min(count, std::max(kLookedAtPerFrame, count / 16));
    for (std::size_t k = 0; k < slice; ++k) {
        if (cursor_ >= count) cursor_ = 0;
        AnimatedComponent* c = list_[cursor_++];
        // Only those at rest are placed (moving ones may need their placement worked out).
        if (!c || (!*c->asleep_ && !c->AtRest(frame))) continue;
        const Vec3 d = c->GetObject().Position() - at;
        const float d2 = glm::dot(d, d);
        if (*c->asleep_) {
            if (d2 < wakeAt) Wake(*c);
        } else if (d2 > sleepAt) {
            Sleep(*c);
        }
    }
}

void AnimationSystem::Sleep(AnimatedComponent& component) {
    if (missed_.capacity() == 0) missed_.reserve(kMaxMissedSteps);
    *component.asleep_ = true;
    *component.missedFrom_ = steps_;
    ++sleeping_;
}

void AnimationSystem::Wake(AnimatedComponent& component) {
    *component.asleep_ = false;
    --sleeping_;
    // In the middle of a step that went past it already, this frame's step is one it missed too.
    const bool missedCurrent = stepping_ && *component.slot_ < at_;
    for (std::uint64_t step = *component.missedFrom_; step < steps_; ++step) {
        const MissedStep& m = missed_[static_cast<std::size_t>(step - firstMissed_)];
        component.CatchUp(m.deltaTime, m.frame, step + 1 == steps_ && !missedCurrent);
    }
    if (missedCurrent) component.CatchUp(current_.deltaTime, current_.frame, true);
}

void AnimationSystem::WakeAll() {
    for (std::size_t i = 0; i < list_.size() && sleeping_ > 0; ++i)
        if (AnimatedComponent* c = list_[i]; c && *c->asleep_) Wake(*c);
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

void AnimatedComponent::WakeUp() {
    if (*asleep_ && *system_) (*system_)->Wake(*this);
}

}  // namespace engine
