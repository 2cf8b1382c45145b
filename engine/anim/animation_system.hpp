#pragma once
// Steps every live Animator and Animation once per frame, after Update, delayed calls, routines and
// tweens (see the frame order in world.hpp). Add it to the world once at start-up:
//   world.AddSystem<AnimationSystem>();
// Components that become live during the step are stepped from the next frame; those that stop
// being live during it (an event hid them) are not stepped again.
//
// Far from the world's sight eye (World::SetSightSleep), a component at rest (a looping pose that
// only holds still) sleeps: a few are looked at per frame. It wakes when it comes near, or when
// its owner plays, triggers or asks its time, and first catches up on the steps it slept through,
// each with its own frame's DeltaTime, so it is where it would have been.

#include "engine/core/system.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AnimatedComponent;

class AnimationSystem final : public System {
public:
    void AfterUpdate(World& world) override;

    std::size_t Count() const { return count_; }  // live animated components
    std::size_t SleepingCount() const { return sleeping_; }

private:
    friend class AnimatedComponent;
    void Add(AnimatedComponent& component);
    void Remove(AnimatedComponent& component);
    void Compact();
    void SightPass(World& world);
    void Sleep(AnimatedComponent& component);
    void Wake(AnimatedComponent& component);
    void WakeAll();

    struct MissedStep {
        float deltaTime;
        std::uint64_t frame;
    };

    std::vector<AnimatedComponent*> list_;  // holes (null) left by removals until the next compaction
    std::size_t count_ = 0;
    bool holes_ = false;
    bool stepping_ = false;
    std::size_t at_ = 0;  // while stepping: the slot being stepped
    MissedStep current_{};  // while stepping: this frame's step

    std::size_t cursor_ = 0;
    std::size_t sleeping_ = 0;
    std::uint64_t steps_ = 0;        // steps so far
    std::uint64_t firstMissed_ = 0;  // the step missed_[0] belongs to
    std::vector<MissedStep> missed_;  // while anything sleeps: every step
};

}  // namespace engine
