/*
 * Inverts, measures and builds affine maps stored as two axis vectors and an origin.
 */
#include "engine/ui/affine2.hpp"

#include <cmath>

namespace engine {

bool Affine2::Unapply(const Vec2& p, Vec2& out) const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // The limit is on area: a uniform scale below about 1e-6 counts as degenerate, and out stays
    // untouched.
    if (std::abs(det) < 1e-12f) return false;
    const Vec2 d = p - origin;
    // Cramer's rule: axes (2,0) and (0,4) with d = (6,8) give det 8 and out (3,2).
    out = {(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
    return true;
}

// Unturned maps are the common case: they skip the trigonometry.
float Affine2::RotationDegrees() const {
    // A negative x must reach atan2, which yields a half turn.
    if (axisX.y == 0 && axisX.x > 0) return 0;
    return std::atan2(axisX.y, axisX.x) * kRadToDeg;
}

Vec2 Affine2::Scale() const {
    if (axisX.y == 0 && axisY.x == 0) return {std::abs(axisX.x), std::abs(axisY.y)};
    return {std::sqrt(axisX.x * axisX.x + axisX.y * axisX.y), std::sqrt(axisY.x * axisY.x + axisY.y * axisY.y)};
}

Affine2 Affine2::Trs(const Vec2& t, float degrees, const Vec2& scale) {
    if (degrees == 0) return {{scale.x, 0}, {0, scale.y}, t};
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {Vec2(c, s) * scale.x, Vec2(-s, c) * scale.y, t};
}

}  // namespace engine
