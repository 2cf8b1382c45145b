#pragma once
// Moves its object along a smooth curve through the child points of a root object, at a steady
// speed, stopping on the last point. With startOnEnable set, every enable (also when the object
// is shown again) reads the points' current world positions, puts the object on the first point
// and starts; Play() starts it by hand.
//
// The curve is a centripetal Catmull-Rom spline through every point (the ends mirrored so the
// first and last pieces bend like their neighbours): it passes through each point, has no cusps
// or loops on unevenly spaced points, and ends exactly on the last point. It is sampled once per
// start into a fixed table by arc length, so the object covers `speed` units of path per second
// and a start never allocates. The object faces along its travel when faceAlong is set.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

#include <array>
#include <cstddef>

namespace engine {

class Object;

class PathFollower : public ComponentOf<PathFollower> {
public:
    static constexpr std::size_t kMaxPoints = 32;   // more children are ignored
    static constexpr std::size_t kSamples = 128;    // samples of the whole curve

    float speed = 30;            // units of path per second
    Ref<Object> root;            // its children, in order, are the points
    bool startOnEnable = true;
    bool faceAlong = true;       // turn the object's forward axis along the path

    void OnEnable() override;
    void Update() override;

    // Reads the points and starts from the first; false (and stopped) with fewer than two points.
    bool Play();
    void Stop() { moving_ = false; }
    bool IsMoving() const { return moving_; }
    // Length of the current path and how far along it the object is.
    float Length() const { return length_; }
    float Travelled() const { return travelled_; }
    // The point of the current path `distance` units from its start (clamped to the ends).
    Vec3 PointAt(float distance) const;

private:
    void Place();

    Transient<std::array<Vec3, kSamples + 1>> samples_;
    Transient<std::array<float, kSamples + 1>> distances_;
    float length_ = 0;
    float travelled_ = 0;
    bool moving_ = false;
};

// The centripetal Catmull-Rom curve through `points` at parameter u in [0, count - 1]: u = i is
// point i. Exposed for tests and tools.
Vec3 CatmullRomThrough(const Vec3* points, std::size_t count, float u);

}  // namespace engine
