/*
 * Emits, moves and ages one emitter's particles, kept in a pool whose first count slots are the
 * living ones. Play restarts the emission cycle and wakes the system in its ParticleSimulation,
 * which calls Simulate once a frame while IsAlive holds. Simulate steps the living particles
 * first, then Emit turns the elapsed stretch of time into a number of new ones, which Spawn places
 * and Look sizes and colours. OnEnable registers before it plays, since Play can only wake a
 * registered system.
 */
#include "engine/particles/particle_system.hpp"

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/util/log.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853071795864f;
// Start bursts emitted within one step at most (a looping cycle far shorter than a frame).
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

void ParticleSystem::OnEnable() {
    if (auto* simulation = GetWorld().GetSystem<ParticleSimulation>()) {
        simulation->Add(*this);
    } else {
        Log::Error("\"{}\" has a particle system but the world has no ParticleSimulation: it will not move", GetObject().Name());
    }
    Reserve();
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
    if (ParticleSimulation* simulation = run_->system) simulation->Remove(*this);
}

void ParticleSystem::Reserve() {
    const auto capacity = static_cast<std::size_t>(std::clamp(settings.maxParticles, 0, ParticleEmitterSettings::kParticleLimit));
    Runtime& r = *run_;
    if (r.pool.size() != capacity) {
        r.pool.resize(capacity);
        r.pool.shrink_to_fit();
        // Living particles beyond a smaller capacity are dropped, so count stays within the pool.
        r.count = std::min(r.count, capacity);
    }
}

// Marks the generator as seeded, so Play does not replace this seed with settings.seed. Later
// plays continue the same random sequence.
void ParticleSystem::Seed(std::uint64_t seed) {
    run_->random.Seed(seed);
    run_->seeded = true;
}

// Ignored while playing, which lasts until the last particle has died. After Stop it starts a new
// cycle at once, and particles still alive stay in the pool.
void ParticleSystem::Play() {
    Runtime& r = *run_;
    if (r.playing) return;
    if (std::string problem = settings.Problem(); !problem.empty()) {
        Log::Error("Particle system on \"{}\" cannot play: {}", GetObject().Name(), problem);
        return;
    }
    if (!IsLive()) {
        Log::Debug("Particle system on \"{}\" is not live: Play ignored", GetObject().Name());
        return;
    }
    Reserve();
    if (!r.seeded) Seed(settings.seed);
    r.playing = true;
    r.emitting = true;
    r.time = 0;
    r.emitCarry = 0;
    r.nextBurstCycle = 0;
    r.playedFrame = GetWorld().GetTime().FrameCount();
    if (r.system) r.system->Wake(*this);
}

void ParticleSystem::Stop() {
    run_->playing = false;
    run_->emitting = false;
}

// While emitting, only the living particles go and the cycle runs on.
void ParticleSystem::Clear() {
    run_->count = 0;
    if (!run_->emitting) run_->playing = false;
}

// When a single cycle ends, emitting turns false but playing holds until the pool is empty. Stop
// turns both off at once, while IsAlive stays true for the particles left, so they are still
// stepped.
bool ParticleSystem::IsPlaying() const { return run_->playing; }
bool ParticleSystem::IsEmitting() const { return run_->emitting; }
bool ParticleSystem::IsAlive() const { return run_->emitting || run_->count > 0; }
std::size_t ParticleSystem::ParticleCount() const { return run_->count; }
std::size_t ParticleSystem::Capacity() const { return run_->pool.size(); }

std::span<const SimParticle> ParticleSystem::Particles() const { return {run_->pool.data(), run_->count}; }

Vec3 ParticleSystem::WorldPosition(const SimParticle& p) const {
    return settings.space == SimulationSpace::Local ? GetObject().TransformPoint(p.position) : p.position;
}

void ParticleSystem::Simulate(float seconds, std::uint64_t frame) {
    Runtime& r = *run_;
    if (!r.emitting && r.count == 0) {
        r.playing = false;
        return;
    }
    // Played during this frame: only what is due at 0 comes out now.
    const float dt = r.playedFrame == frame ? 0.0f : std::max(0.0f, seconds);

    Vec3 gravity(0, -kGravity * settings.gravityModifier, 0);
    // Local particles are stored in the emitter's frame, so gravity is turned into it to keep
    // pulling down in the world when the emitter is tilted.
    if (settings.space == SimulationSpace::Local) gravity = GetObject().InverseTransformDirection(gravity);
    for (std::size_t i = 0; i < r.count;) {
        SimParticle& p = r.pool[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = r.pool[--r.count];  // the last one takes its place and is stepped next
            continue;
        }
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        Look(p);
        ++i;
    }

    // Emission follows the stepping, so newborn particles keep age 0 and their birth position
    // until the next step.
    if (r.emitting) {
        const double from = r.time;
        r.time += dt;
        Emit(from, r.time);
    }
    if (!r.emitting && r.count == 0) r.playing = false;
}

void ParticleSystem::Emit(double from, double to) {
    Runtime& r = *run_;
    const double delay = settings.startDelay;
    const double cycle = settings.duration;
    const bool loops = settings.looping && cycle > 0;

    // A burst is due at delay + n * cycle: with delay 0.5 and a looping cycle of 1, at 0.5, 1.5
    // and 2.5. Without looping only the first comes. Bursts beyond the cap wait for later steps,
    // as nextBurstCycle counts only those emitted.
    for (int n = 0; n < kMaxCyclesPerStep && (r.nextBurstCycle == 0 || loops); ++n) {
        const double start = delay + r.nextBurstCycle * cycle;
        if (to + kTimeEpsilon < start) break;
        Spawn(settings.burstCount);
        ++r.nextBurstCycle;
    }

    const double lo = std::max(from, delay);
    const double hi = loops ? to : std::min(to, delay + cycle);
    if (hi > lo && settings.emissionRate > 0) {
        // Fractions carry over between steps: 30 per second at 0.016 s adds 0.48 a step, so the
        // third step reaches 1.44, emits one and keeps 0.44.
        r.emitCarry += settings.emissionRate * (hi - lo);
        const double whole = std::floor(r.emitCarry + kTimeEpsilon);
        // The epsilon can round a carry just short of a whole number up, which would leave a tiny
        // negative rest.
        r.emitCarry = std::max(0.0, r.emitCarry - whole);
        Spawn(static_cast<int>(whole));
    }

    if (!loops && to + kTimeEpsilon >= delay + cycle) r.emitting = false;
}

Vec3 ParticleSystem::RandomDirection() {
    Random& random = run_->random;
    // An even z with an even angle around it spreads directions evenly over the sphere; z = 0.6
    // gives a ring of radius 0.8.
    const float z = random.Range(-1, 1);
    const float phi = random.Range(0, kTwoPi);
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    return {ring * std::cos(phi), ring * std::sin(phi), z};
}

void ParticleSystem::Spawn(int n) {
    Runtime& r = *run_;
    Random& random = r.random;
    const Object& emitter = GetObject();
    const bool world = settings.space == SimulationSpace::World;
    // Local particles keep emitter coordinates, which WorldPosition transforms when asked.
    const Quat rotation = world ? emitter.Rotation() : QuatIdentity();
    // A full pool drops the rest of the request. The order of random draws below decides what a
    // seed produces, so reordering them changes repeatable runs.
    for (int k = 0; k < n && r.count < r.pool.size(); ++k) {
        Vec3 position(0);
        Vec3 direction(0, 0, 1);
        switch (settings.shape) {
            case EmissionShape::Point: direction = RandomDirection(); break;
            case EmissionShape::Sphere:
                direction = RandomDirection();
                // The cube root fills the volume evenly instead of crowding the centre.
                position = direction * (settings.radius * std::cbrt(random.Value()));
                break;
            case EmissionShape::Cone: {
                // The square root does the same for the disc: a draw of 0.25 gives half the
                // radius, which encloses a quarter of the area.
                const float r0 = settings.radius * std::sqrt(random.Value());
                const float a0 = random.Range(0, kTwoPi);
                position = {r0 * std::cos(a0), r0 * std::sin(a0), 0};
                // Drawing the cosine evenly covers the cone's cap evenly: at 60 degrees it runs
                // from 1 (along +z) down to 0.5 (the rim).
                const float cosTheta = 1 - random.Value() * (1 - std::cos(settings.coneAngle * kDegToRad));
                const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
                const float a1 = random.Range(0, kTwoPi);
                direction = {sinTheta * std::cos(a1), sinTheta * std::sin(a1), cosTheta};
                break;
            }
            case EmissionShape::Box:
                position = {random.Range(-0.5f, 0.5f) * settings.boxSize.x, random.Range(-0.5f, 0.5f) * settings.boxSize.y,
                            random.Range(-0.5f, 0.5f) * settings.boxSize.z};
                break;
        }
        SimParticle& p = r.pool[r.count++];
        p.position = world ? emitter.TransformPoint(position) : position;
        p.velocity = rotation * (direction * random.Range(settings.startSpeed.min, settings.startSpeed.max));
        p.age = 0;
        p.lifetime = random.Range(settings.lifetime.min, settings.lifetime.max);
        p.startSize = random.Range(settings.startSize.min, settings.startSize.max);
        p.rotation = random.Range(settings.startRotation.min, settings.startRotation.max);
        p.rotationSpeed = random.Range(settings.rotationSpeed.min, settings.rotationSpeed.max);
        Look(p);
    }
}

void ParticleSystem::Look(SimParticle& p) const {
    // A lifetime of 0 counts as fully aged, which avoids dividing by zero.
    const float f = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
    p.size = p.startSize * (settings.sizeAtBirth + (settings.sizeAtDeath - settings.sizeAtBirth) * f);
    const Color over = settings.colourOverLife.count > 0 ? settings.colourOverLife.Evaluate(f) : Color{};
    const Color& s = settings.startColour;
    p.colour = {s.r * over.r, s.g * over.g, s.b * over.b, s.a * over.a};
}

}  // namespace engine
