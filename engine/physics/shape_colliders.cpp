/*
 * Copies each collider's public fields into a ShapeParams value, leaving the fields its shape does
 * not use at their defaults.
 */
#include "engine/physics/shape_colliders.hpp"

namespace engine {

ShapeParams BoxCollider::Params() const {
    ShapeParams p;
    p.kind = ColliderKind::Box;
    p.center = center;
    p.size = size;
    return p;
}

ShapeParams SphereCollider::Params() const {
    ShapeParams p;
    p.kind = ColliderKind::Sphere;
    p.center = center;
    p.radius = radius;
    return p;
}

ShapeParams CapsuleCollider::Params() const {
    ShapeParams p;
    p.kind = ColliderKind::Capsule;
    p.center = center;
    p.radius = radius;
    p.height = height;
    p.direction = direction;
    return p;
}

ShapeParams MeshCollider::Params() const {
    ShapeParams p;
    p.kind = ColliderKind::Mesh;
    p.center = center;
    // The triangles themselves are not in ShapeParams; the revision stands for them, so
    // SetTriangles must raise it for a change to show.
    p.meshRevision = revision_;
    return p;
}

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++revision_;
}

}  // namespace engine
