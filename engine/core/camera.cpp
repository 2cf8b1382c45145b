/*
 * Converts between screen pixels and world space, and finds the camera a world should use. The
 * conversions share one path: pixels map to a -1 to 1 viewport, are scaled by the view's half
 * extents, then turned and moved by the object's rotation and position; WorldToScreenPoint runs it
 * backwards. Live cameras of all worlds sit in one list, filled by OnEnable and emptied by
 * OnDisable, so Main filters by world.
 */
#include "engine/core/camera.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Vec2 ToViewport(const Vec2& p, const Vec2& size) {
    // On an 800 x 600 screen, (400, 150) becomes (0, -0.5). A side without size maps to the
    // centre.
    return {size.x > 0 ? 2 * p.x / size.x - 1 : 0, size.y > 0 ? 2 * p.y / size.y - 1 : 0};
}
}  // namespace

void Camera::OnEnable() { LiveCameras().push_back(this); }

void Camera::OnDisable() { std::erase(LiveCameras(), this); }

Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : LiveCameras()) {
        if (&c->GetWorld() != &world) continue;
        if (c->GetObject().CompareTag("MainCamera")) return c;
        // Remembers the earliest enabled camera, but keeps looking for a tagged one.
        if (!first) first = c;
    }
    return first;
}

Ray Camera::ScreenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const {
    const Object& o = GetObject();
    const Vec2 v = ToViewport(screenPoint, screenSize);
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
    Ray ray;
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel shifts the origin across the near plane and
        // not the direction.
        const Vec3 local(v.x * orthographicSize * aspect, v.y * orthographicSize, nearClip);
        ray.origin = o.Position() + o.Rotation() * local;
        ray.direction = o.Forward();
        return ray;
    }
    const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
    const Vec3 local = glm::normalize(Vec3(v.x * t * aspect, v.y * t, 1));
    ray.direction = o.Rotation() * local;
    ray.origin = o.Position();
    return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Object& o = GetObject();
    const Vec3 local = glm::inverse(o.Rotation()) * (world - o.Position());
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
    Vec2 v;
    if (orthographic) {
        v = {local.x / (orthographicSize * aspect), local.y / orthographicSize};
    } else {
        const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
        // Avoids dividing by zero in the camera's own plane. The returned z stays unadjusted, so a
        // negative value still marks a point behind the camera.
        const float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
        v = {local.x / (z * t * aspect), local.y / (z * t)};
    }
    return {(v.x + 1) * 0.5f * screenSize.x, (v.y + 1) * 0.5f * screenSize.y, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p, const Vec2& screenSize) const {
    const Object& o = GetObject();
    const Vec2 v = ToViewport(Vec2(p), screenSize);
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
    Vec3 local;
    if (orthographic) {
        local = {v.x * orthographicSize * aspect, v.y * orthographicSize, p.z};
    } else {
        const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
        // p.z is depth along the forward axis, not distance along the ray: at 90 degrees and depth
        // 10, the top edge is 10 units up.
        local = {v.x * t * aspect * p.z, v.y * t * p.z, p.z};
    }
    return o.Position() + o.Rotation() * local;
}

}  // namespace engine
