#pragma once
// Steps every live Animator and Animation once per frame, after Update, delayed calls, routines and
// tweens (see the frame order in world.hpp). Add it to the world once at start-up:
//   world.AddSystem<AnimationSystem>();
// Components that become live during the step are stepped from the next frame; those that stop
// being live during it (an event hid them) are not stepped again.

#include "engine/core/system.hpp"

#include <cstddef>
#include <vector>

namespace engine {

class AnimatedComponent;

class AnimationSystem final : public System {
public:
    void AfterUpdate(World& world) override;

    std::size_t Count() const { return count_; }  // live animated components

private:
    friend class AnimatedComponent;
    void Add(AnimatedComponent& component);
    void Remove(AnimatedComponent& component);
    void Compact();

    std::vector<AnimatedComponent*> list_;  // holes (null) left by removals until the next compaction
    std::size_t count_ = 0;
    bool holes_ = false;
    bool stepping_ = false;
};

}  // namespace engine
