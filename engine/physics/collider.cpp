/*
 * Registers a collider with the world's PhysicsSystem while it is enabled, and finds its body
 * through the record kept for it, giving null when there is no record or body.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/detail/records.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
    const detail::ColliderRecord* rec = *record_;
    return rec && rec->body ? rec->body->rigidbody : nullptr;
}

void Collider::OnEnable() {
    if (auto* physics = GetWorld().GetSystem<PhysicsSystem>()) physics->Add(*this);
}

void Collider::OnDisable() {
    if (auto* physics = GetWorld().GetSystem<PhysicsSystem>()) physics->Remove(*this);
}

}  // namespace engine
