#pragma once
// Colliders give an object a physics shape. A collider belongs to the nearest live Rigidbody on
// its object or a parent; without one it is static (a script may still move it, and it follows).
// A trigger reports enter and exit but never pushes. The shape scales with the object's lossy
// scale. Enabling and disabling the component adds and removes it; the object's layer and tag
// are read from its object.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <cstdint>

namespace engine {

namespace detail {
struct ColliderRecord;
class PhysicsWorld;
}

class Rigidbody;

enum class ColliderKind : std::uint8_t { Box, Sphere, Capsule, Mesh };

// What a collider's shape is, before scaling; compared to notice changes made by scripts.
struct ShapeParams {
    ColliderKind kind = ColliderKind::Box;
    Vec3 center{0};
    Vec3 size{1};      // box: full size
    float radius = 0.5f;
    float height = 2;  // capsule: total height, caps included
    int direction = 1; // capsule axis: 0 x, 1 y, 2 z
    std::uint64_t meshRevision = 0;
    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};

class Collider : public AbstractComponentOf<Collider> {
public:
    bool isTrigger = false;
    Vec3 center{0};  // in the object's local space

    virtual ColliderKind Kind() const = 0;
    virtual ShapeParams Params() const = 0;
    // Params() == params, without building them: the physics step asks it of a few colliders
    // every step to notice shape fields a script changed.
    virtual bool HasParams(const ShapeParams& params) const = 0;

    // The live Rigidbody this collider moves with, or null when it is static.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

private:
    friend class detail::PhysicsWorld;
    Transient<detail::ColliderRecord*> record_;
};

}  // namespace engine
