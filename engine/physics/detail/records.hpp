#pragma once
// What the physics world keeps for each live collider and body. Private to engine/physics.

#include "engine/core/handle.hpp"
#include "engine/physics/collider.hpp"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Object;
}

namespace engine::detail {

struct BodyRecord;

// The object's layer, or Default when it is outside 0..31 (a broken level file): the layer
// picks a bit of the collision masks.
int SimulatedLayer(const Object& object);
// The object's world scale with every axis made positive: what its shapes are built for.
Vec3 AbsScale(const Object& o);
// Whether `now` differs from the scale a shape was built for by more than rounding.
bool ScaleChanged(const Vec3& built, const Vec3& now);

// Tells collision objects apart through btCollisionObject::getUserIndex.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderRecord {
    Collider* collider = nullptr;
    Handle handle;
    std::uint64_t id = 0;  // unique per registration: pair keys and delivery order
    BodyRecord* body = nullptr;  // the body it moves with, null when static
    ColliderRecord* nextOnObject = nullptr;  // the object's records form a list (its watch data)
    std::uint64_t syncRound = 0;  // the last catch-up that visited its object (kept on the list's head)

    // What the Bullet side was built from; a difference means a rebuild.
    bool built = false;
    bool pending = false;  // on the list of records to build
    bool moving = false;   // a static collider a script moves: Bullet keeps its bounds up to date
    // Where a moving one was last put, read from its object: a write that left all three as they
    // were (a pose an animation holds) puts it nowhere new.
    Vec3 placedPosition{0};
    Quat placedRotation{1, 0, 0, 0};
    Vec3 placedScale{0};
    // A static collider of modest size is filed in a coarse grid, and waits outside the Bullet
    // world while no body is anywhere near its cell.
    static constexpr std::int64_t kNoCell = INT64_MIN;
    std::int64_t cell = kNoCell;
    std::size_t cellIndex = 0;
    // Its shape's local bounds: their centre's distance from its origin and their half diagonal
    // (-1 until worked out).
    btScalar boundsCentre = -1;
    btScalar boundsHalf = -1;
    // The x and z its origin may take while it stays filed in `cell` (see physics_far.cpp).
    float stayMin[2] = {1, 1};
    float stayMax[2] = {0, 0};
    // Kept on the first record of an object's list while the object is parked: its moving
    // colliders are far from every body and stay where Bullet last had them (physics_far.cpp).
    int parkedIndex = -1;  // its place in the parked list, -1 when not parked
    const Object* parkedObject = nullptr;
    std::uint64_t parkedVersion = 0;  // the object's placement version when last asked
    std::uint8_t parkedRestCheck = 0;  // steps until it is asked again
    std::uint64_t parkedScaleVersion = 0;  // its world scale's version when parked
    std::uint64_t parkedHierarchy = 0;     // the world's hierarchy version then (the same ancestors)
    // Where its object may be: within parkedRadius of parkedCentre, where parkedAnchor (itself
    // or an ancestor) was, while nothing but turns changed from it up to the anchor and nothing
    // above (parkedReachVersion).
    const Object* parkedAnchor = nullptr;
    Object::ReachVersion parkedReachVersion;
    btVector3 parkedCentre{0, 0, 0};
    btScalar parkedRadius = 0;
    btScalar parkedReach = 0;  // the farthest any of its shapes reaches from the object's position
    btVector3 parkedMin{0, 0, 0}, parkedMax{0, 0, 0};  // the shapes' reach where Bullet has them
    bool inWorld = false;  // its own collision object is in the Bullet world
    bool ignored = false;  // nothing to simulate (a mesh on a body, an empty mesh)
    ShapeParams params;
    bool trigger = false;
    Vec3 scale{1};
    int objectLayer = 0;  // as the object had it; `layer` is what is simulated
    int layer = 0;
    std::uint64_t version = 0;  // the object's transform version when last placed

    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers on bodies have their own collision object; solid colliders
    // on a body are children of the body's compound shape instead.
    std::unique_ptr<btCollisionObject> object;
    btTransform localToBody = btTransform::getIdentity();
    int childIndex = -1;

};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    Handle handle;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> solids;    // compound children, in child order
    // Where the simulated frame sits on the object. A body with one solid collider simulates
    // that collider's shape directly (its centre is the centre of mass; Bullet's compound
    // collisions allocate on every step); with several it is a compound at the object's origin.
    btTransform shapeOffset = btTransform::getIdentity();
    btTransform ObjectPose() const { return body->getWorldTransform() * shapeOffset.inverse(); }
    std::vector<ColliderRecord*> triggers;  // following the body
    bool inWorld = false;
    bool compoundDirty = true;
    float builtMass = -1;
    bool builtKinematic = false;
    bool movedByCode = false;  // MovePosition/MoveRotation this step
    int objectLayer = 0;
    int layer = 0;
    std::uint64_t version = 0;
};

}  // namespace engine::detail
