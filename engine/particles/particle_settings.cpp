/*
 * Builds and samples colour gradients for particles and checks an emitter's settings. Add keeps
 * the keys sorted by time, which Evaluate relies on to find the pair around t; Problem returns the
 * first fault it meets as text, or an empty string.
 */
#include "engine/particles/particle_settings.hpp"

#include <fmt/format.h>

#include <cmath>

namespace engine {

ColourGradient ColourGradient::Constant(const Color& c) {
    ColourGradient g;
    g.Add(0, c);
    return g;
}

ColourGradient ColourGradient::Between(const Color& from, const Color& to) {
    ColourGradient g;
    g.Add(0, from);
    g.Add(1, to);
    return g;
}

bool ColourGradient::Add(float time, const Color& colour) {
    if (count >= kMaxKeys) return false;
    std::size_t at = count;
    // Shifts later keys up one slot. A key with an equal time goes after those already there, so
    // two keys at 0.5 make a hard step: t 0.5 gives the first colour, anything just above starts
    // from the second.
    while (at > 0 && keys[at - 1].time > time) {
        keys[at] = keys[at - 1];
        --at;
    }
    keys[at] = {time, colour};
    ++count;
    return true;
}

Color ColourGradient::Evaluate(float t) const {
    // count is a public field and may exceed the array, so it is capped before indexing.
    const std::size_t n = count < kMaxKeys ? count : kMaxKeys;
    if (n == 0) return {};
    if (t <= keys[0].time) return keys[0].colour;
    for (std::size_t i = 1; i < n; ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            // With keys at 0 and 0.5, t 0.125 gives f 0.25, a quarter of the way to the second
            // colour.
            const float f = span > 0 ? (t - a.time) / span : 1.0f;
            return Color::FromVec4(a.colour.ToVec4() + (b.colour.ToVec4() - a.colour.ToVec4()) * f);
        }
    }
    return keys[n - 1].colour;
}

std::string ParticleEmitterSettings::Problem() const {
    // NaN fails every ordering test, so a check such as duration < 0 would let it through by
    // itself.
    const auto bad = [](float v) { return !std::isfinite(v); };
    if (maxParticles < 0 || maxParticles > kParticleLimit)
        return fmt::format("maxParticles {} is outside 0 to {}", maxParticles, kParticleLimit);
    if (bad(duration) || duration < 0) return fmt::format("duration {} is not a duration", duration);
    if (looping && duration <= 0) return "a looping emitter needs a duration above 0";
    if (bad(startDelay) || startDelay < 0) return fmt::format("startDelay {} is not a delay", startDelay);
    if (burstCount < 0) return fmt::format("burstCount {} is negative", burstCount);
    if (bad(emissionRate) || emissionRate < 0) return fmt::format("emissionRate {} is not a rate", emissionRate);
    if (bad(lifetime.min) || bad(lifetime.max) || lifetime.min < 0 || lifetime.max < 0)
        return fmt::format("lifetime {} to {} is not a duration", lifetime.min, lifetime.max);
    for (const float v : {startSpeed.min, startSpeed.max, startSize.min, startSize.max, startRotation.min, startRotation.max,
                          rotationSpeed.min, rotationSpeed.max, radius, coneAngle, gravityModifier, sizeAtBirth, sizeAtDeath})
        if (bad(v)) return "a number is not finite";
    if (colourOverLife.count > ColourGradient::kMaxKeys) return fmt::format("the colour gradient holds more than {} keys", ColourGradient::kMaxKeys);
    return {};
}

}  // namespace engine
