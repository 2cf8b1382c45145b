#pragma once
// A camera looks along its object's +z with +y up. Its field of view is vertical, in degrees.
// Screen points are pixels with the origin at the bottom-left corner and y up.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class World;

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 At(float distance) const { return origin + direction * distance; }
};

class Camera : public ComponentOf<Camera> {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    Color background{0.55f, 0.8f, 1.0f, 1};
    int depth = 0;  // cameras draw in increasing depth

    // The live camera tagged "MainCamera" (or else the first live camera) of a world.
    static Camera* Main(const World& world);

    Ray ScreenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const;
    // x, y in pixels (bottom-left origin); z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint, const Vec2& screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
