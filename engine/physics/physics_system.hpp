#pragma once
// The physics of a World, on Bullet. Add it before the scene is built:
//   auto& physics = world.AddSystem<engine::PhysicsSystem>(world);
// Every fixed step (World's FixedDeltaTime) it
//   1. picks up colliders and bodies that came, went or changed, and teleports the bodies and
//      colliders whose objects a script moved since the last step (velocities are kept);
//   2. advances the simulation by one fixed step;
//   3. writes the pose of every dynamic body back to its object;
//   4. compares the pairs that touch now with those of the last step and delivers trigger and
//      collision enter and exit, sorted, to every live component of both objects.
// Contacts are never delivered during the simulation step, so callbacks may destroy, deactivate
// or move anything. A collider that stops being live (disabled, its object deactivated or
// destroyed) gets its exits at once; when it is live again it enters what it is inside of anew.
// Triggers only report a pair in which at least one side moves with a Rigidbody.
// Two fresh worlds fed the same inputs give the same results on the same build and machine.

#include "engine/core/camera.hpp"
#include "engine/core/math.hpp"
#include "engine/core/system.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/raycast_hit.hpp"

#include <memory>

namespace engine {

class Collider;
class Rigidbody;
class World;

namespace detail {
class PhysicsWorld;
}

class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    // The layer collision matrix: which layers' colliders touch (and trigger) each other.
    // Every pair collides until told otherwise.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Nearest collider on a layer of `mask` within maxDistance along the ray. Triggers only when
    // asked. Sees the colliders as they stand now, script moves included.
    bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit, bool hitTriggers = false);
    // The same through a screen point (pixels, bottom-left origin) of a camera.
    bool RaycastFromCamera(const Camera& camera, Vec2 screenPoint, Vec2 screenSize, float maxDistance,
                           LayerMask mask, RaycastHit& hit, bool hitTriggers = false);

    // Counts for tools and tests.
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    std::size_t TouchingPairCount() const;
    // Wall time spent inside Bullet's own simulation step, summed over every fixed step: what a
    // bare Bullet world of these objects costs, for benchmarks to set our own work against.
    double BulletStepSeconds() const;

    void FixedStep(World& world, float dt) override;
    void SceneUnloading(World& world) override;  // a scene's contacts end without exits
    void SceneLoaded(World& world) override;

    // Called by the components as they become live or stop being live.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

private:
    std::unique_ptr<detail::PhysicsWorld> impl_;
};

}  // namespace engine
