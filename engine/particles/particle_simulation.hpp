#pragma once
// Steps every live ParticleSystem once per frame, after Update, delayed calls, routines and tweens
// (see the frame order in world.hpp), and lists them for the renderer. Add it to the world once at
// start-up:  world.AddSystem<ParticleSimulation>();
// Only systems with something to do are stepped: one that is over (nothing to emit, no particle
// alive) rests until it plays again.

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
    void Wake(ParticleSystem& system);
    void Rest(ParticleSystem& system);

    std::vector<ParticleSystem*> list_;
    std::vector<ParticleSystem*> awake_;  // those stepped, in no particular order
};

}  // namespace engine
