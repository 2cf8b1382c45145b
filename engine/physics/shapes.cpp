/*
 * Makes Bullet shapes from ShapeParams and a scale. MakeShape picks a helper by kind; box, sphere
 * and capsule need only the params, while a mesh also reads its triangles from the collider.
 * Sizes, and the scale of a mesh, are held to at least kMinExtent. A null result means there is
 * nothing to collide with, and Build then marks the collider ignored.
 */
#include "engine/physics/detail/shapes.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/shape_colliders.hpp"
#include "engine/util/log.hpp"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr float kMinExtent = 1e-3f;  // Bullet misbehaves with flat or point shapes

std::unique_ptr<btCollisionShape> MakeBox(const ShapeParams& p, const Vec3& scale) {
    // abs turns a negative size or scale positive, and flat sides get the minimum: size (2, 0, -4)
    // at scale 1 gives half extents (1, 0.001, 2).
    const Vec3 half = glm::max(glm::abs(p.size * scale) * 0.5f, Vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet's margin sits inside the box; keep it small next to thin boxes.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

std::unique_ptr<btCollisionShape> MakeSphere(const ShapeParams& p, const Vec3& scale) {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    const float r = std::max(std::fabs(p.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> MakeCapsule(const ShapeParams& p, const Vec3& scale) {
    const int axis = std::clamp(p.direction, 0, 2);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(std::fabs(p.radius) * across, kMinExtent);
    // Bullet's capsule height leaves the caps out: at scale 1, height 2 and radius 0.5 leave a
    // cylinder of 1, while height 0.8 leaves 0, a plain sphere.
    const float cylinder = std::max(std::fabs(p.height) * along - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

std::unique_ptr<btCollisionShape> MakeMesh(const MeshCollider& collider, const Vec3& scale,
                                           std::unique_ptr<btTriangleMesh>& mesh) {
    const std::string& name = collider.GetObject().Name();
    const auto& vertices = collider.Vertices();
    const auto& indices = collider.Indices();
    if (indices.size() % 3 != 0)
        Log::Error("MeshCollider on \"{}\": {} indices is not a whole number of triangles; the last {} are ignored",
                   name, indices.size(), indices.size() % 3);
    mesh = std::make_unique<btTriangleMesh>(true, false);
    std::size_t skipped = 0;
    // i + 2 keeps the loop off an incomplete last triple: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            ++skipped;
            continue;
        }
        mesh->addTriangle(ToBt(vertices[a]), ToBt(vertices[b]), ToBt(vertices[c]));
    }
    if (skipped > 0)
        Log::Error("MeshCollider on \"{}\": {} triangles use vertex indices beyond its {} vertices and are ignored",
                   name, skipped, vertices.size());
    if (mesh->getNumTriangles() == 0) {
        Log::Error("MeshCollider on \"{}\": no triangles to collide with", name);
        mesh.reset();
        return nullptr;
    }
    // The shape points into mesh without owning it, so the caller must keep mesh alive for as long
    // as the shape.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The vertices were added unscaled, so the scale is applied here, to the whole shape.
    shape->setLocalScaling(ToBt(glm::max(scale, Vec3(kMinExtent))));
    return shape;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const ShapeParams& params, const Vec3& scale,
                                            std::unique_ptr<btTriangleMesh>& mesh) {
    mesh.reset();
    switch (params.kind) {
        case ColliderKind::Box: return MakeBox(params, scale);
        case ColliderKind::Sphere: return MakeSphere(params, scale);
        case ColliderKind::Capsule: return MakeCapsule(params, scale);
        // The cast relies on the params coming from this same collider, as MeshCollider::Params
        // sets this kind.
        case ColliderKind::Mesh: return MakeMesh(static_cast<const MeshCollider&>(collider), scale, mesh);
    }
    return nullptr;
}

}  // namespace engine::detail
