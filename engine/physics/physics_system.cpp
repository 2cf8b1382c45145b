/*
 * Passes the public physics calls on to a detail::PhysicsWorld held in impl_, which keeps the
 * records and the Bullet world. Colliders and bodies arrive through the constructor, which scans
 * the world's objects once, or through Add, and leave through Remove. FixedStep advances the
 * simulation, while the scene callbacks set two flags on impl_: quiet is raised by an unload and
 * lowered by the next load, and firstStep makes the following step refill the memory pool.
 */
#include "engine/physics/physics_system.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_memory_pool.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

#include <utility>
#include <vector>

namespace engine {

// The comma operator runs InstallBulletMemoryPool before the PhysicsWorld is made, whose
// constructor already allocates Bullet shapes and bodies.
PhysicsSystem::PhysicsSystem(World& world)
    : impl_((InstallBulletMemoryPool(), std::make_unique<detail::PhysicsWorld>(world))) {
    // Pick up what went live before the system was added: bodies first, so colliders find them.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
        world.Root(i)->GetComponentsInChildren(bodies);
        world.Root(i)->GetComponentsInChildren(colliders);
    }
    // Components that are not live get no record here; they come through Add once they are.
    for (Rigidbody* b : bodies)
        if (b->IsLive()) impl_->AddBody(*b);
    for (Collider* c : colliders)
        if (c->IsLive()) impl_->AddCollider(*c);
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// PhysicsWorld type.
PhysicsSystem::~PhysicsSystem() = default;

Vec3 PhysicsSystem::Gravity() const { return impl_->gravity; }
void PhysicsSystem::SetGravity(const Vec3& gravity) { impl_->gravity = gravity; }

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) { impl_->SetLayersCollide(a, b, collide); }
bool PhysicsSystem::LayersCollide(int a, int b) const { return impl_->LayersCollide(a, b); }

bool PhysicsSystem::Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit, bool hitTriggers) {
    return impl_->Raycast(ray, maxDistance, mask, hit, hitTriggers);
}

bool PhysicsSystem::RaycastFromCamera(const Camera& camera, Vec2 screenPoint, Vec2 screenSize, float maxDistance,
                                      LayerMask mask, RaycastHit& hit, bool hitTriggers) {
    return impl_->Raycast(camera.ScreenPointToRay(screenPoint, screenSize), maxDistance, mask, hit, hitTriggers);
}

std::size_t PhysicsSystem::ColliderCount() const { return impl_->ColliderCount(); }
std::size_t PhysicsSystem::BodyCount() const { return impl_->BodyCount(); }
std::size_t PhysicsSystem::TouchingPairCount() const { return impl_->TouchingPairCount(); }
double PhysicsSystem::BulletStepSeconds() const { return impl_->BulletStepSeconds(); }

void PhysicsSystem::FixedStep(World&, float dt) {
    impl_->Step(dt);
    // A scene's first step built its Bullet side from the pool: topped up again, the pool serves
    // what the run adds as it goes (see ReserveBulletMemory).
    if (std::exchange(impl_->firstStep, false)) ReserveBulletMemory();
}
void PhysicsSystem::SceneUnloading(World&) { impl_->quiet = true; }
void PhysicsSystem::SceneLoaded(World&) {
    impl_->quiet = false;
    // Arms the refill in FixedStep again, so it runs once for this scene and not on every step.
    impl_->firstStep = true;
}

void PhysicsSystem::Add(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsSystem::Remove(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsSystem::Add(Rigidbody& body) { impl_->AddBody(body); }
void PhysicsSystem::Remove(Rigidbody& body) { impl_->RemoveBody(body); }

}  // namespace engine
