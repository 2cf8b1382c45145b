#pragma once
// How a particle emitter looks and behaves: plain values, copied with the component, authored per
// effect (a hit spark, an explosion, a muzzle flash, glass shards, a gold burst).

#include "engine/core/math.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct FloatRange {
    float min = 0;
    float max = 0;
};

// A colour over a particle's life: up to kMaxKeys keys at times from 0 (birth) to 1 (death),
// linear between them.
struct ColourGradient {
    static constexpr std::size_t kMaxKeys = 6;
    struct Key {
        float time = 0;
        Color colour;
    };
    std::array<Key, kMaxKeys> keys{};
    std::size_t count = 0;  // none: white

    static ColourGradient Constant(const Color& c);
    static ColourGradient Between(const Color& from, const Color& to);
    // Adds a key in time order; false when all kMaxKeys are used.
    bool Add(float time, const Color& colour);
    Color Evaluate(float t) const;
};

enum class EmissionShape : std::uint8_t {
    Point,   // from the emitter's origin in every direction
    Sphere,  // from inside a sphere of `radius`, outward
    Cone,    // from a disc of `radius` across +z, within `coneAngle` of +z
    Box,     // from inside a box of `boxSize` centred on the origin, along +z
};

enum class SimulationSpace : std::uint8_t {
    World,  // particles stay where they were born when the emitter moves
    Local,  // particles move with the emitter
};

struct ParticleEmitterSettings {
    int maxParticles = 100;
    float duration = 1;   // seconds of one emission cycle
    bool looping = false;
    float startDelay = 0;
    int burstCount = 0;      // emitted at once at the start of every cycle
    float emissionRate = 0;  // particles per second during the cycle
    FloatRange lifetime{1, 1};
    FloatRange startSpeed{1, 1};
    FloatRange startSize{1, 1};
    FloatRange startRotation{0, 0};  // degrees about the view axis
    FloatRange rotationSpeed{0, 0};  // degrees per second
    Color startColour{1, 1, 1, 1};
    EmissionShape shape = EmissionShape::Point;
    float radius = 0;     // sphere and cone
    float coneAngle = 25;  // degrees from +z
    Vec3 boxSize{1, 1, 1};
    float gravityModifier = 0;  // times 9.81 downward
    float sizeAtBirth = 1;      // size over life: the start size is multiplied by these, linearly
    float sizeAtDeath = 1;
    ColourGradient colourOverLife;  // multiplies the start colour
    SimulationSpace space = SimulationSpace::World;
    std::uint64_t seed = 1;

    // The largest emitter we accept: beyond it the settings are refused.
    static constexpr int kParticleLimit = 100000;
    // Why these settings cannot run as authored, or empty.
    std::string Problem() const;
};

}  // namespace engine
