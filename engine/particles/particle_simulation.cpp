#include "engine/particles/particle_simulation.hpp"

#include "engine/core/world.hpp"
#include "engine/particles/particle_system.hpp"

namespace engine {

void ParticleSimulation::Add(ParticleSystem& system) {
    system.run_->slot = list_.size();
    system.run_->system = this;
    list_.push_back(&system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    const std::size_t slot = system.run_->slot;
    system.run_->system = nullptr;
    if (slot >= list_.size() || list_[slot] != &system) return;
    // Particle steps call no game code, so nothing is removed while the list is being stepped.
    list_[slot] = list_.back();
    list_[slot]->run_->slot = slot;
    list_.pop_back();
}

void ParticleSimulation::AfterUpdate(World& world) {
    const Time& time = world.GetTime();
    const std::uint64_t frame = time.FrameCount();
    for (ParticleSystem* system : list_)
        system->Simulate(system->useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime(), frame);
}

}  // namespace engine
