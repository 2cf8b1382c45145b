#include "engine/particles/particle_simulation.hpp"

#include "engine/core/world.hpp"
#include "engine/particles/particle_system.hpp"

namespace engine {

void ParticleSimulation::Add(ParticleSystem& system) {
    system.run_->slot = list_.size();
    system.run_->system = this;
    list_.push_back(&system);
    // Room for all to be awake at once, so a burst played mid-run does not grow the list.
    if (awake_.capacity() < list_.capacity()) awake_.reserve(list_.capacity());
    Wake(system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    Rest(system);
    const std::size_t slot = system.run_->slot;
    system.run_->system = nullptr;
    if (slot >= list_.size() || list_[slot] != &system) return;
    // Particle steps call no game code, so nothing is removed while the list is being stepped.
    list_[slot] = list_.back();
    list_[slot]->run_->slot = slot;
    list_.pop_back();
}

void ParticleSimulation::Wake(ParticleSystem& system) {
    auto& r = *system.run_;
    if (r.awake || r.system != this) return;
    r.awake = true;
    r.awakeSlot = awake_.size();
    awake_.push_back(&system);
}

void ParticleSimulation::Rest(ParticleSystem& system) {
    auto& r = *system.run_;
    if (!r.awake) return;
    r.awake = false;
    const std::size_t slot = r.awakeSlot;
    if (slot >= awake_.size() || awake_[slot] != &system) return;
    awake_[slot] = awake_.back();
    awake_[slot]->run_->awakeSlot = slot;
    awake_.pop_back();
}

void ParticleSimulation::AfterUpdate(World& world) {
    const Time& time = world.GetTime();
    const std::uint64_t frame = time.FrameCount();
    // Each awake system once; one that is over leaves, and the last takes its place (and its turn).
    for (std::size_t i = 0; i < awake_.size();) {
        ParticleSystem* system = awake_[i];
        system->Simulate(system->useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime(), frame);
        if (system->IsAlive()) {
            ++i;
        } else {
            Rest(*system);
        }
    }
}

}  // namespace engine
