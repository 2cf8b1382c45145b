#pragma once
// Base of the components the AnimationSystem steps (Animator, Animation): while live they are on
// the system's list, and once per frame the system hands them the frame's time.

#include "engine/core/component.hpp"

#include <cstdint>

namespace engine {

class AnimationSystem;
class Time;

class AnimatedComponent : public Component {
public:
    // Clip seconds come from game time (frozen at time scale 0) unless this is set: then from real
    // time, for screens that animate while the game is paused.
    bool useUnscaledTime = false;

    // One frame step; `frame` is the world's frame count.
    virtual void Advance(const Time& time, std::uint64_t frame) = 0;

protected:
    AnimatedComponent() = default;
    AnimatedComponent(const AnimatedComponent&) = default;

    // Join and leave the world's AnimationSystem; call from OnEnable and OnDisable.
    void JoinSystem();
    void LeaveSystem();
    float FrameSeconds(const Time& time) const;

private:
    friend class AnimationSystem;
    Transient<AnimationSystem*> system_;
    Transient<std::size_t> slot_;  // index in the system's list
    Transient<bool> warnedNoSystem_;
};

}  // namespace engine
