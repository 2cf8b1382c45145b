#pragma once
// Steps every live ParticleSystem once per frame, after Update, delayed calls, routines and tweens
// (see the frame order in world.hpp), and lists them for the renderer. Add it to the world once at
// start-up:  world.AddSystem<ParticleSimulation>();

#include "engine/core/system.hpp"

#include <span>
#include <vector>

namespace engine {

class ParticleSystem;

class ParticleSimulation final : public System {
public:
    void AfterUpdate(World& world) override;

    // Every live particle system, in no particular order.
    std::span<ParticleSystem* const> Systems() const { return list_; }

private:
    friend class ParticleSystem;
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    std::vector<ParticleSystem*> list_;
};

}  // namespace engine
