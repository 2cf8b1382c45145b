/*
 * Samples a smooth curve through the root's child points into a table with running lengths, then
 * moves the object along that table by distance. Play fills the table and resets the travelled
 * distance; Update adds to that distance, and Place turns it into a position and rotation through
 * PointAt. The curve is evaluated only in Play, so a point moved later has no effect until the
 * next Play.
 */
#include "engine/anim/path_follower.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Knot spacing of the centripetal form: the square root of the distance between points.
float KnotStep(const Vec3& a, const Vec3& b) {
    const float d = std::sqrt(glm::length(b - a));
    // The floor keeps coincident points from giving a zero knot interval, which Segment divides
    // by.
    return d > 1e-4f ? d : 1e-4f;
}

Vec3 Segment(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float s) {
    const float t0 = 0;
    const float t1 = t0 + KnotStep(p0, p1);
    const float t2 = t1 + KnotStep(p1, p2);
    const float t3 = t2 + KnotStep(p2, p3);
    // Maps s from 0..1 onto the middle interval t1..t2. The blends below then give p1 at s = 0 and
    // p2 at s = 1; p0 and p3 only shape the bend.
    const float t = t1 + (t2 - t1) * s;
    const Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    const Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    const Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    const Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

}  // namespace

Vec3 CatmullRomThrough(const Vec3* points, std::size_t count, float u) {
    if (count == 0) return Vec3(0);
    if (count == 1) return points[0];
    const float last = static_cast<float>(count - 1);
    u = std::clamp(u, 0.0f, last);
    // The last point has no segment after it: i + 1 below would read past the array.
    if (u >= last) return points[count - 1];
    const auto i = static_cast<std::size_t>(u);
    const float s = u - static_cast<float>(i);
    if (s <= 0) return points[i];
    const Vec3& p1 = points[i];
    const Vec3& p2 = points[i + 1];
    const Vec3 p0 = i > 0 ? points[i - 1] : 2.0f * p1 - p2;                 // mirrored ends
    const Vec3 p3 = i + 2 < count ? points[i + 2] : 2.0f * p2 - p1;
    return Segment(p0, p1, p2, p3, s);
}

void PathFollower::OnEnable() {
    if (startOnEnable) Play();
}

bool PathFollower::Play() {
    // The state is cleared before the checks, so an early return leaves the follower stopped with
    // length 0.
    moving_ = false;
    length_ = 0;
    travelled_ = 0;
    Object* r = root.Get();
    if (!r) return false;
    std::array<Vec3, kMaxPoints> points{};
    const std::size_t count = std::min(r->ChildCount(), kMaxPoints);
    if (count < 2) return false;
    for (std::size_t i = 0; i < count; ++i) points[i] = r->Child(i)->Position();

    auto& samples = *samples_;
    auto& distances = *distances_;
    const float span = static_cast<float>(count - 1);
    for (std::size_t k = 0; k <= kSamples; ++k) {
        samples[k] = CatmullRomThrough(points.data(), count, span * static_cast<float>(k) / kSamples);
        // A running sum of straight pieces, so the table never decreases, which the binary search
        // in PointAt relies on.
        distances[k] = k == 0 ? 0 : distances[k - 1] + glm::length(samples[k] - samples[k - 1]);
    }
    samples[kSamples] = points[count - 1];
    length_ = distances[kSamples];
    moving_ = true;
    Place();
    return true;
}

Vec3 PathFollower::PointAt(float distance) const {
    const auto& samples = *samples_;
    const auto& distances = *distances_;
    if (distance <= 0) return samples[0];
    if (distance >= length_) return samples[kSamples];
    // Finds the first sample at or past the distance, then blends from the one before it. With
    // table lengths 0, 2, 5 and distance 3, k is 2, the piece is 3 long and f is 1/3.
    const auto* upper = std::lower_bound(distances.begin(), distances.end(), distance);
    const auto k = static_cast<std::size_t>(upper - distances.begin());
    if (k == 0) return samples[0];
    const float piece = distances[k] - distances[k - 1];
    const float f = piece > 0 ? (distance - distances[k - 1]) / piece : 1.0f;
    return samples[k - 1] + (samples[k] - samples[k - 1]) * f;
}

void PathFollower::Place() {
    Object& self = GetObject();
    const Vec3 at = PointAt(travelled_);
    if (faceAlong) {
        // The direction a little further on (or, on the last point, the way the path arrived).
        const float step = std::max(0.05f, length_ / kSamples);
        // Near the end there is no point a full step ahead, so it looks back instead. With length
        // 256 the step is 2; at 255 the direction runs from 254 to 255.
        const Vec3 ahead = travelled_ + step <= length_ ? PointAt(travelled_ + step) - at
                                                        : at - PointAt(length_ - step);
        // Where the points coincide there is no direction to normalize, so the rotation stays as
        // it was.
        if (glm::length(ahead) > 1e-5f) self.SetRotation(QuatLookRotation(glm::normalize(ahead)));
    }
    self.SetPosition(at);
}

void PathFollower::Update() {
    if (!moving_) return;
    // Clamped so that a long frame lands on the end. Place runs before moving_ is cleared, so the
    // object does reach the last point.
    travelled_ = std::min(length_, travelled_ + speed * GetWorld().GetTime().DeltaTime());
    Place();
    if (travelled_ >= length_) moving_ = false;
}

}  // namespace engine
