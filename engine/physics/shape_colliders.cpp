/*
 * Takes a snapshot of a collider's shape settings as ShapeParams and later tells whether it still
 * matches the live collider. A new shape field must go into both Params() and HasParams(), or
 * changes to it go unnoticed.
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
    // The triangles stay out of the snapshot; this count stands for them, so comparing never walks
    // vertex data.
    p.meshRevision = revision_;
    return p;
}

// Each compares the fields its Params() sets; the others hold Params()'s defaults on both sides.
bool BoxCollider::HasParams(const ShapeParams& p) const {
    return p.kind == ColliderKind::Box && p.center == center && p.size == size;
}

bool SphereCollider::HasParams(const ShapeParams& p) const {
    return p.kind == ColliderKind::Sphere && p.center == center && p.radius == radius;
}

bool CapsuleCollider::HasParams(const ShapeParams& p) const {
    return p.kind == ColliderKind::Capsule && p.center == center && p.radius == radius && p.height == height &&
           p.direction == direction;
}

bool MeshCollider::HasParams(const ShapeParams& p) const {
    // Counted per collider, so compare only with this collider's own snapshots: two different
    // meshes, each set once, both hold 1.
    return p.kind == ColliderKind::Mesh && p.center == center && p.meshRevision == revision_;
}

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Rises even when the new triangles equal the old; a snapshot taken at 0 stops matching after
    // the first call.
    ++revision_;
}

}  // namespace engine
