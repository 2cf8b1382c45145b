#pragma once
// The collider shapes: box, sphere, capsule and a static triangle mesh.

#include "engine/physics/collider.hpp"

#include <vector>

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    Vec3 size{1, 1, 1};  // full size in local units

    ColliderKind Kind() const override { return ColliderKind::Box; }
    ShapeParams Params() const override;
    bool HasParams(const ShapeParams& params) const override;
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    float radius = 0.5f;  // scaled by the largest axis of the lossy scale

    ColliderKind Kind() const override { return ColliderKind::Sphere; }
    ShapeParams Params() const override;
    bool HasParams(const ShapeParams& params) const override;
};

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2;   // total, caps included
    int direction = 1;  // the axis the capsule lies along: 0 x, 1 y, 2 z

    ColliderKind Kind() const override { return ColliderKind::Capsule; }
    ShapeParams Params() const override;
    bool HasParams(const ShapeParams& params) const override;
};

// A triangle list for level geometry. It never moves with a Rigidbody: on a body it is ignored
// (and logged). Change the triangles through SetTriangles so the physics shape is rebuilt.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    ColliderKind Kind() const override { return ColliderKind::Mesh; }
    ShapeParams Params() const override;
    bool HasParams(const ShapeParams& params) const override;

    void SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;  // three per triangle
    std::uint64_t revision_ = 0;
};

}  // namespace engine
