#pragma once
// The back-and-forth slide shared by saws and sliding power gates: along world x (stateMove -1)
// or world z (any other non-zero value), over 4.4 units centred on `center`, reversing once the
// new coordinate reaches an end (so each end is overshot by at most one frame's step).

#include "engine/core/object.hpp"

namespace trailshot {

inline constexpr float kSlideHalfRange = 2.2f;

inline void SlideStep(engine::Object& o, int stateMove, float speed, float center, int& dir, float dt) {
    if (stateMove == 0) return;
    const bool alongX = stateMove == -1;
    engine::Vec3 p = o.Position();
    float& axis = alongX ? p.x : p.z;
    axis += speed * static_cast<float>(dir) * dt;
    o.SetPosition(p);
    if (axis >= center + kSlideHalfRange && dir == 1) {
        dir = -1;
    } else if (axis <= center - kSlideHalfRange && dir == -1) {
        dir = 1;
    }
}

}  // namespace trailshot
