#pragma once
// A Rigidbody makes its object (and the colliders on it and its children) move under physics.
// Dynamic bodies fall with gravity, are pushed by contacts and write their pose back to the
// object after every fixed step. Kinematic bodies only move where code puts them (MovePosition
// or the transform) and push dynamic bodies out of the way.
// A script may move a dynamic body's object at any time: the body is teleported there before the
// next step and keeps its velocity, so code can set x and z every frame while gravity and the
// ground decide y.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <optional>

namespace engine {

namespace detail {
struct BodyRecord;
class PhysicsWorld;
}

enum class ForceMode {
    Force,           // mass × distance / s², applied over the next step
    Acceleration,    // distance / s², over the next step, whatever the mass
    Impulse,         // mass × distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

class Rigidbody : public ComponentOf<Rigidbody> {
public:
    float mass = 1;
    float drag = 0;            // linear damping per second, 0 to 1
    float angularDrag = 0.05f; // angular damping per second, 0 to 1
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 velocity{0};          // world units per second; read back after every step
    Vec3 angularVelocity{0};   // radians per second about the world axes
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    void SetVelocity(const Vec3& v) { velocity = v; }
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step, pushing what it meets. Dynamic: a teleport.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    Transient<detail::BodyRecord*> record_;
    Transient<Vec3> pendingForce_;         // summed forces for the next step
    Transient<std::optional<Vec3>> movePosition_;
    Transient<std::optional<Quat>> moveRotation_;
};

}  // namespace engine
