#pragma once
// The Bullet world behind PhysicsSystem, and the records that tie it to our components.
// Private to engine/physics.

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/detail/records.hpp"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
class Rigidbody;
struct RaycastHit;
}  // namespace engine

namespace engine::detail {

// Pairs pass when their layers collide (the group/mask test) and at least one side can move:
// two static colliders never touch, whatever their layers.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class PhysicsWorld final : public ObjectWatcher {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    void Step(float dt);
    // An object with colliders moved or changed layer: it is looked at in the next step.
    void ObjectChanged(Object& object) override { changed_.push_back({&object, object.GetHandle()}); }
    bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit, bool hitTriggers);

    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    Vec3 gravity{0, -9.81f, 0};
    // While a scene is torn down its contacts end without exits.
    bool quiet = false;
    // A scene was loaded (or the world made): the next step is its first.
    bool firstStep = true;

    std::size_t ColliderCount() const { return colliders_.size(); }
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t TouchingPairCount() const { return touching_.size(); }
    double BulletStepSeconds() const { return bulletStepSeconds_; }

private:
    struct Pair {
        std::uint64_t idA = 0, idB = 0;  // idA < idB
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool trigger = false;
        Vec3 point{0};
        Vec3 normal{0};  // pushes a away from b
        std::uint8_t gapSteps = 0;  // steps in a row it has been kept without a contact point
    };
    enum class EventKind : std::uint8_t { Enter, Exit, Dropped };
    struct Event {
        EventKind kind = EventKind::Enter;
        bool trigger = false;
        Collider* a = nullptr;
        Collider* b = nullptr;
        Handle ha, hb;
        Vec3 point{0};
        Vec3 normal{0};
    };

    // Registration and the Bullet side of each record.
    static constexpr int kSpareBodies = 48, kSpareColliders = 128;
    static std::unique_ptr<BodyRecord> NewBodyRecord();
    BodyRecord* FindBody(const Collider& collider) const;
    void MarkForBuild(ColliderRecord& rec);
    void Build(ColliderRecord& rec, const ShapeParams& params, const Vec3& scale);
    void Teardown(ColliderRecord& rec, bool rebuildBody);
    void RebuildBody(BodyRecord& body);
    void AddToWorld(btCollisionObject& object, int layer);
    void RemoveFromWorld(btCollisionObject& object);

    // Far static colliders (physics_far.cpp): outside the Bullet world while no body is within
    // a cell of theirs, so a step costs what is near the bodies, not the size of the level.
    void FileStatic(ColliderRecord& rec);    // after it is built or moved
    void UnfileStatic(ColliderRecord& rec);  // before it is torn down
    void PutInWorld(ColliderRecord& rec, bool in);
    bool CellAwake(std::int64_t cell) const;
    void UpdateAwakeCells();  // before a step, once the bodies are placed
    void WakeAllStatics();    // a raycast sees everything
    // Moving static colliders far from every body are not moved in Bullet: nothing can touch
    // them there. Their objects are parked (by their first record) until a body comes near.
    bool Parkable(const ColliderRecord& head) const;
    void SettleParked();  // before a step, once the bodies are placed
    // Off the parked list; caught up with now, or reported again for the next step.
    void Unpark(ColliderRecord& head, bool catchUp);
    void UnparkAll();  // everything caught up with (a raycast)
    void CatchUp(ColliderRecord& head);  // all the object's records, and its report read
    btTransform ColliderPose(const ColliderRecord& rec) const;
    // The same, with the object's lossy scale already read.
    btTransform ColliderPose(const ColliderRecord& rec, const Vec3& lossyScale) const;
    // The same, with the object's placement already read.
    btTransform ColliderPose(const ColliderRecord& rec, const Vec3& position, const Quat& rotation,
                             const Vec3& lossyScale) const;

    // Before a step: catch up with what scripts changed. A step looks only at what changed: new
    // colliders, objects that moved or changed layer, and the subtrees a body came to or left.
    // Shape fields set on a collider that does not move are checked in turn, a sixteenth of the
    // colliders per step; a raycast looks at everything first.
    void Sync(bool everything = false);
    void ResolveAttachments();
    void SyncColliders(bool everything);
    void SyncCollider(ColliderRecord& rec);
    bool ShapeChanged(const ColliderRecord& rec) const;  // its fields differ from what was built
    void SyncBody(BodyRecord& body);
    void WriteBack();

    // After a step: touching pairs, their difference with the last step, delivery.
    void CollectTouching();
    void KeepBriefGaps();
    bool WasTouching(std::uint64_t idA, std::uint64_t idB) const;
    void DiffTouching();
    void EmitExits(const ColliderRecord& rec);
    void DropPendingEnters(const ColliderRecord& rec);
    Event MakeEvent(EventKind kind, const Pair& pair) const;
    void Deliver();
    void Dispatch(const Event& event);
    ColliderRecord* Resolve(const btCollisionObject* object, int childIndex) const;

    World& world_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
    PairFilter filter_;

    std::array<std::uint32_t, 32> collideMask_;
    bool filtersDirty_ = false;
    struct ObjectEntry {
        Object* object = nullptr;
        Handle handle;
    };
    std::vector<ObjectEntry> changed_, changedNow_;  // reported by objects, being handled
    std::vector<ColliderRecord*> pending_;           // new records, not yet built
    std::vector<ColliderRecord*> parked_;            // first records of parked objects
    std::vector<ColliderRecord*> parkCandidates_;    // moved this step, parked or caught up once the bodies are placed
    std::vector<ObjectEntry> attachRoots_;           // subtrees whose colliders may change body
    std::vector<Collider*> subtreeScratch_;
    std::vector<ColliderRecord*> detachScratch_;     // a removed body's colliders
    std::unordered_map<std::int64_t, std::vector<ColliderRecord*>> cells_;
    std::vector<std::int64_t> awakeCells_, awakeNext_;  // sorted
    bool allStaticsAwake_ = false;
    // The awake cells are the block around the bodies from awakeLow_ to awakeHigh_.
    bool awakeBlock_ = false;
    std::int64_t awakeLow_ = 0, awakeHigh_ = 0;
    std::size_t pollCursor_ = 0;
    std::uint64_t syncRound_ = 0;  // counts catch-ups with the changed objects
    bool aabbsStale_ = false;
    std::uint64_t nextId_ = 0;
    double bulletStepSeconds_ = 0;
    float stepSeconds_ = 1.0f / 60;  // of the step being taken

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    // Records of components that stopped being live, kept for the next ones: pooled objects come
    // and go all through a run, and reusing their records keeps those frames off the heap.
    std::vector<std::unique_ptr<ColliderRecord>> spareColliders_;
    std::vector<std::unique_ptr<BodyRecord>> spareBodies_;

    std::vector<Pair> touching_;  // sorted by (idA, idB), as of the last step
    std::vector<Pair> current_;
    std::vector<Event> events_;
    std::vector<Event> enters_;
    bool delivering_ = false;
    std::size_t deliverIndex_ = 0;  // the event being delivered
};

}  // namespace engine::detail
