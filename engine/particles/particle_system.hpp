#pragma once
// ParticleSystem: one emitter of simple particles (position, velocity, size, colour, rotation) in
// storage of fixed size, made once when it first goes live or its capacity changes.
//
//   effect->Play();   // starts emitting (a system already playing goes on as it is)
//   effect->Stop();   // stops emitting; the particles live out their lives
//   effect->Clear();  // removes every particle now
//
// A system that does not loop stops playing by itself once its cycle is over and its last
// particle died. Leaving live stops it and clears its particles; with playOnEnable it plays again
// each time it becomes live (a pooled effect shown again). Random draws come from its own
// generator, seeded from settings.seed at the first Play and going on from there, so a run repeats
// exactly. Played during a frame, it emits what is due at 0 (the start burst) in that frame's
// step and moves on from the next frame. Stepped by the ParticleSimulation system.

#include "engine/core/component.hpp"
#include "engine/particles/particle_settings.hpp"
#include "engine/util/random.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class ParticleSimulation;

struct SimParticle {
    Vec3 position{0};  // in the system's simulation space (see ParticleSystem::WorldPosition)
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 0;
    float startSize = 1;
    float size = 1;       // start size through size over life
    float rotation = 0;   // degrees
    float rotationSpeed = 0;
    Color colour;         // start colour through colour over life
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleEmitterSettings& s) : settings(s) {}

    ParticleEmitterSettings settings;
    bool playOnEnable = true;
    bool useUnscaledTime = false;  // real time instead of game time (effects on a paused screen)

    // Refused, with a message naming the object and the reason, when the settings are unusable.
    void Play();
    void Stop();
    void Clear();
    // Starts the random sequence over from this seed.
    void Seed(std::uint64_t seed);

    bool IsPlaying() const;   // played, not stopped, and not yet over
    bool IsEmitting() const;  // within its emission cycle (or waiting out its start delay)
    bool IsAlive() const;     // emitting or with particles still alive
    std::size_t ParticleCount() const;
    std::size_t Capacity() const;
    // The live particles, for the renderer; their order changes as particles die.
    std::span<const SimParticle> Particles() const;
    Vec3 WorldPosition(const SimParticle& p) const;

    // One frame step of `seconds` (the ParticleSimulation calls this).
    void Simulate(float seconds, std::uint64_t frame);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSimulation;
    struct Runtime {
        std::vector<SimParticle> pool;  // fixed size; the first `count` are alive
        std::size_t count = 0;
        bool playing = false;
        bool emitting = false;
        bool seeded = false;
        double time = 0;         // since Play
        double emitCarry = 0;    // part of a particle owed by the emission rate
        int nextBurstCycle = 0;  // cycle whose start burst is next
        std::uint64_t playedFrame = 0;
        Random random;
        ParticleSimulation* system = nullptr;
        std::size_t slot = 0;
        bool awake = false;  // on the simulation's list of those it steps
        std::size_t awakeSlot = 0;
    };
    void Reserve();
    void Emit(double from, double to);
    void Spawn(int n);
    void Look(SimParticle& p) const;
    Vec3 RandomDirection();

    Transient<Runtime> run_;
};

}  // namespace engine
