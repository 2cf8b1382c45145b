#pragma once
// A 2D affine map (rotation, scale, translation) for laying out screen UI on the canvas.

#include "engine/core/math.hpp"

namespace engine {

struct Affine2 {
    Vec2 axisX{1, 0};  // image of local +x
    Vec2 axisY{0, 1};  // image of local +y
    Vec2 origin{0, 0};

    Vec2 Apply(const Vec2& p) const { return axisX * p.x + axisY * p.y + origin; }
    Vec2 ApplyVector(const Vec2& v) const { return axisX * v.x + axisY * v.y; }
    // this ∘ local: first `local`, then this.
    Affine2 Then(const Affine2& local) const {
        return {ApplyVector(local.axisX), ApplyVector(local.axisY), Apply(local.origin)};
    }
    // Point back into local space; false when the map is degenerate (a scale of 0).
    bool Unapply(const Vec2& p, Vec2& out) const;
    // Counter-clockwise angle of local +x on the canvas.
    float RotationDegrees() const;
    Vec2 Scale() const;  // lengths of the two axes

    static Affine2 Translation(const Vec2& t) { return {{1, 0}, {0, 1}, t}; }
    // Translation × rotation (counter-clockwise degrees) × scale.
    static Affine2 Trs(const Vec2& t, float degrees, const Vec2& scale);
};

}  // namespace engine
