#pragma once
// Scalar helpers with the game's interpolation words. Angles are degrees.

#include <cmath>

namespace engine {

inline constexpr float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

inline constexpr float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// "Move a towards b by the fraction t": a + (b - a) * t with t clamped to [0, 1]. Works for floats
// and for glm vectors alike.
template <class T>
constexpr T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * Clamp01(t);
}

template <class T>
constexpr T MoveTowardsFraction(const T& a, const T& b, float fraction) {
    return Lerp(a, b, fraction);
}

// Where v lies between a and b as a fraction in [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);

// v wrapped into [0, length) (length > 0).
float Repeat(float v, float length);

// An angle in [0, 360).
float WrapAngle360(float degrees);

// The shorter signed turn from `current` to `target`, in [-180, 180].
float DeltaAngle(float current, float target);

// "Turn along the shorter way by the fraction t": a + DeltaAngle(a, b) * t, t clamped to [0, 1].
float LerpAngle(float a, float b, float t);

// Steps `current` toward `target` by at most `maxDelta`, never overshooting.
float MoveTowards(float current, float target, float maxDelta);

// The integer nearest to x; a half goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float RoundHalfEven(float x);
// The same as an int, clamped to the int range (NaN gives 0).
int RoundHalfEvenToInt(float x);

// Equal up to a small relative tolerance (for values that went through float arithmetic).
bool Approximately(float a, float b);

}  // namespace engine
