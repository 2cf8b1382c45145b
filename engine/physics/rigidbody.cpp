/*
 * Queues forces and moves for the physics step, and registers the body with the world's
 * PhysicsSystem, if there is one, while it is enabled.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

// Impulses change velocity at once, while forces add up in pendingForce_. A mass of zero or less
// counts as 1; an impulse of 6 on mass 2 adds 3.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    const float m = mass > 0 ? mass : 1;
    switch (mode) {
        case ForceMode::Force: *pendingForce_ += force; break;
        case ForceMode::Acceleration: *pendingForce_ += force * m; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::MovePosition(const Vec3& position) { *movePosition_ = position; }

void Rigidbody::MoveRotation(const Quat& rotation) { *moveRotation_ = rotation; }

void Rigidbody::OnEnable() {
    if (auto* physics = GetWorld().GetSystem<PhysicsSystem>()) physics->Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = GetWorld().GetSystem<PhysicsSystem>()) physics->Remove(*this);
}

}  // namespace engine
