#pragma once
// Base of the components the AnimationSystem steps (Animator, Animation): while live they are on
// the system's list, and once per frame the system hands them the frame's time.

#include "engine/core/component.hpp"
#include "engine/core/time.hpp"

#include <cstdint>

namespace engine {

class AnimationSystem;

class AnimatedComponent : public Component {
public:
    // Clip seconds come from game time (frozen at time scale 0) unless this is set: then from real
    // time, for screens that animate while the game is paused.
    bool useUnscaledTime = false;

    // One frame step; `frame` is the world's frame count. It runs anyone's code only through a
    // ClipPlayback (see ClipPlayback::SharedSamples).
    virtual void Advance(const Time& time, std::uint64_t frame) = 0;

    // True while a step would change nothing but the play head's time (a looping pose at rest,
    // nothing pending): far from the world's sight eye such a component sleeps.
    virtual bool AtRest(std::uint64_t frame) const { return false; }
    // A step slept through, as Advance would have made it with that frame's DeltaTime; the pose
    // is applied on the `last` one only (it is the same all along).
    virtual void CatchUp(float deltaTime, std::uint64_t frame, bool last) {}

protected:
    AnimatedComponent() = default;
    AnimatedComponent(const AnimatedComponent&) = default;

    // Join and leave the world's AnimationSystem; call from OnEnable and OnDisable.
    void JoinSystem();
    void LeaveSystem();
    float FrameSeconds(const Time& time) const { return useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime(); }
    // Before anything changes what a sleeping component would do: it catches up on its steps.
    void WakeUp();

private:
    friend class AnimationSystem;
    Transient<AnimationSystem*> system_;
    Transient<std::size_t> slot_;  // index in the system's list
    Transient<bool> warnedNoSystem_;
    Transient<bool> asleep_;
    Transient<std::uint64_t> missedFrom_;  // the system's step it slept from
};

}  // namespace engine
