#pragma once
// Bullet shapes for our colliders, with the object's scale baked in. Private to engine/physics.

#include "engine/physics/collider.hpp"

#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine::detail {

// Null when there is nothing to collide with (an empty or broken mesh; the reason is logged).
// `mesh` receives the triangle store a mesh shape points into.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const ShapeParams& params,
                                            const Vec3& scale, std::unique_ptr<btTriangleMesh>& mesh);

}  // namespace engine::detail
