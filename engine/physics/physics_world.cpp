// The records behind colliders and bodies: registration, building and tearing down their Bullet side.
#include "engine/physics/detail/physics_world.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_memory_pool.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/shapes.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/util/log.hpp"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// Static in our terms: a collider with no body, whether it stands still or a script moves it
// (Bullet then simulates it as a kinematic object, so that its bounds follow inside the step).
bool WithoutBody(const btCollisionObject& o) {
    if (o.isStaticObject()) return true;
    // The index has to be tested before the cast: a rigid body's user pointer is a BodyRecord, and
    // only objects marked kColliderObject carry a ColliderRecord.
    return o.getUserIndex() == kColliderObject && !static_cast<const ColliderRecord*>(o.getUserPointer())->body;
}
}  // namespace

// Both sides must accept each other's layer, then pairs without a Rigidbody on either side are
// dropped. For layers 3 and 5, the first test needs bit 3 in the mask of layer 5 and the second
// needs bit 5 in the mask of layer 3.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask)) return false;
    if (!(b->m_collisionFilterGroup & a->m_collisionFilterMask)) return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !(WithoutBody(*oa) && WithoutBody(*ob));
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // One mask per layer with all 32 bits set, so every layer starts out colliding with every
    // other and with itself.
    collideMask_.fill(0xFFFFFFFFu);
    dynamics_.setGravity(ToBt(gravity));
    dynamics_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Static colliders only get new bounds when they move; Sync updates those by hand.
    dynamics_.setForceUpdateAllAabbs(false);
    colliders_.reserve(1024);
    bodies_.reserve(256);
    spareColliders_.reserve(256);
    spareBodies_.reserve(256);
    changed_.reserve(1024);
    changedNow_.reserve(1024);
    pending_.reserve(256);
    parked_.reserve(1024);
    parkCandidates_.reserve(1024);
    attachRoots_.reserve(64);
    subtreeScratch_.reserve(64);
    detachScratch_.reserve(64);
    touching_.reserve(512);
    // Records (and their Bullet bodies) for the bodies a run adds as it goes: a chain grows one
    // body per pickup.
    for (int i = 0; i < kSpareBodies; ++i) spareBodies_.push_back(NewBodyRecord());
    for (int i = 0; i < kSpareColliders; ++i) spareColliders_.push_back(std::make_unique<ColliderRecord>());
    ReserveBulletMemory();
    current_.reserve(512);
    events_.reserve(256);
    enters_.reserve(256);
}

// Bullet objects leave the dynamics world before the records that own them are freed. A component
// may already be gone by now, so its handle is checked before its record pointer is cleared; a
// surviving component is then not left pointing at a freed record.
PhysicsWorld::~PhysicsWorld() {
    for (auto& body : bodies_) {
        if (body->inWorld) dynamics_.removeRigidBody(body->body.get());
        if (HandleTable::IsAlive(body->handle)) *body->rigidbody->record_ = nullptr;
    }
    for (auto& rec : colliders_) {
        // A collider's object can exist without being in the world; without a broadphase handle
        // there is nothing to remove.
        if (rec->object && rec->object->getBroadphaseHandle()) dynamics_.removeCollisionObject(rec->object.get());
        if (HandleTable::IsAlive(rec->handle)) {
            *rec->collider->record_ = nullptr;
            // Balances the Watch made in AddCollider.
            rec->collider->GetObject().Unwatch();
        }
    }
}

// Keeps the matrix symmetric, which the two-way test in PairFilter relies on. SetLayersCollide(2,
// 5, false) clears bit 5 in row 2 and bit 2 in row 5. Layers outside 0 to 31 are ignored, since
// they have no row and no bit.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (collide) {
        collideMask_[ua] |= 1u << b;
        collideMask_[ub] |= 1u << a;
    } else {
        collideMask_[ua] &= ~(1u << b);
        collideMask_[ub] &= ~(1u << a);
    }
    // Objects already in the world still carry the mask AddToWorld gave them, so a change to the
    // matrix alone does not reach them.
    filtersDirty_ = true;
}

// Reading row a is enough because SetLayersCollide writes both rows. A layer out of range collides
// with nothing here.
bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (collideMask_[static_cast<std::size_t>(a)] >> b) & 1u;
}

// The result is used as a shift count and as an index into the masks, so it must lie in 0 to 31.
int SimulatedLayer(const Object& object) {
    const int layer = object.Layer();
    if (layer >= 0 && layer < 32) return layer;
    Log::Error("Physics: object \"{}\" has layer {}, outside 0 to 31; it collides as Default", object.Name(), layer);
    return 0;
}

// --- Registration ---

std::unique_ptr<BodyRecord> PhysicsWorld::NewBodyRecord() {
    auto rec = std::make_unique<BodyRecord>();
    rec->compound = std::make_unique<btCompoundShape>(true, 1);
    // Zero mass and no motion state: RebuildBody sets the real mass later, and poses are written
    // straight into the body.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec->compound.get());
    rec->body = std::make_unique<btRigidBody>(info);
    rec->solids.reserve(4);
    rec->triggers.reserve(4);
    return rec;
}

// Walks from the collider's own object towards the root and takes the first Rigidbody that has a
// record. One that is not registered is passed over, so the collider can end up on a body further
// up; null means it has none.
BodyRecord* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Object* o = &collider.GetObject(); o; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* rb = dynamic_cast<Rigidbody*>(o->ComponentAt(i));
            if (rb && *rb->record_) return *rb->record_;
        }
    }
    return nullptr;
}

// Only registers the collider: the record is queued in pending_ and gets its Bullet shape later,
// in Build. Adding a collider that already has a record does nothing.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (*collider.record_) return;
    std::unique_ptr<ColliderRecord> rec;
    if (spareColliders_.empty()) {
        rec = std::make_unique<ColliderRecord>();
    } else {
        rec = std::move(spareColliders_.back());
        spareColliders_.pop_back();
        *rec = ColliderRecord{};  // its Bullet objects were freed when it was retired
    }
    rec->collider = &collider;
    rec->handle = collider.GetHandle();
    rec->id = ++nextId_;
    rec->body = FindBody(collider);
    rec->pending = true;
    pending_.push_back(rec.get());
    *collider.record_ = rec.get();
    Object& o = collider.GetObject();
    // The parked state is read from the head of the object's list, so it has to be undone before
    // the new record becomes the head.
    if (auto* head = static_cast<ColliderRecord*>(o.WatchData()); head && head->parkedIndex >= 0) Unpark(*head, false);
    o.Watch(*this);
    // The object's watch data heads a linked list of its collider records, newest first. Adding A
    // and then B to one object gives B, A, null.
    rec->nextOnObject = static_cast<ColliderRecord*>(o.WatchData());
    o.SetWatchData(rec.get());
    // The raw pointers stored above stay good, since moving the unique_ptr does not move the
    // record.
    colliders_.push_back(std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderRecord* rec = *collider.record_;
    if (!rec) return;
    // Its exits go out now, while the collider still exists (it may be freed right after).
    DropPendingEnters(*rec);
    // events_ may already hold entries when this is called from a callback, so only the range
    // added here is dispatched and cut off again. With 3 entries waiting and 2 exits emitted,
    // first is 3, last is 5, and the list ends at 3 again.
    const std::size_t first = events_.size();
    EmitExits(*rec);
    const std::size_t last = events_.size();
    // The body is rebuilt at once, as its Bullet shape must not outlive the collider shape freed
    // here.
    Teardown(*rec, true);
    *collider.record_ = nullptr;
    Object& o = collider.GetObject();
    if (o.WatchData() == rec) {
        o.SetWatchData(rec->nextOnObject);
    } else {
        for (auto* r = static_cast<ColliderRecord*>(o.WatchData()); r; r = r->nextOnObject)
            if (r->nextOnObject == rec) {
                r->nextOnObject = rec->nextOnObject;
                break;
            }
    }
    o.Unwatch();
    // The record is about to be retired, and pending_ must not keep a pointer to it.
    if (rec->pending) std::erase(pending_, rec);
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [rec](const std::unique_ptr<ColliderRecord>& r) { return r.get() == rec; });
    if (it != colliders_.end()) {
        spareColliders_.push_back(std::move(*it));
        colliders_.erase(it);
    }
    for (std::size_t i = first; i < last; ++i) {
        // Copied, because a callback can remove further colliders and grow events_, which would
        // move its elements.
        const Event event = events_[i];
        Dispatch(event);
    }
    events_.resize(first);
}

// The new body is not put into the Bullet world here; RebuildBody does that once its shape and
// mass are set. A retired record is preferred over allocating a new one.
void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (*rigidbody.record_) return;
    const Object& o = rigidbody.GetObject();
    const btTransform start = MakeTransform(o.Position(), o.Rotation());
    std::unique_ptr<BodyRecord> rec;
    if (spareBodies_.empty()) {
        rec = NewBodyRecord();
        rec->body->setWorldTransform(start);
        rec->body->setInterpolationWorldTransform(start);
    } else {
        // A retired record keeps its (empty) compound and its Bullet body, out of the world.
        rec = std::move(spareBodies_.back());
        spareBodies_.pop_back();
        // Starting from a fresh record resets every field to its default, while the costly parts
        // and the lists' capacity are carried over.
        BodyRecord fresh;
        fresh.compound = std::move(rec->compound);
        fresh.body = std::move(rec->body);
        fresh.solids = std::move(rec->solids);
        fresh.triggers = std::move(rec->triggers);
        fresh.solids.clear();
        fresh.triggers.clear();
        *rec = std::move(fresh);
        btRigidBody& body = *rec->body;
        body.setCollisionShape(rec->compound.get());
        body.setWorldTransform(start);
        body.setInterpolationWorldTransform(start);
        // Without these resets the body would start with the motion and forces of the Rigidbody it
        // served before.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
    }
    rec->rigidbody = &rigidbody;
    rec->handle = rigidbody.GetHandle();
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(kBodyObject);
    rec->version = o.TransformVersion();
    *rigidbody.record_ = rec.get();
    bodies_.push_back(std::move(rec));
    // Colliders on this object or below it may have been registered earlier with another body or
    // none, so the object is queued for a new lookup.
    attachRoots_.push_back({&rigidbody.GetObject(), rigidbody.GetObject().GetHandle()});  // they now move with it
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodyRecord* body = *rigidbody.record_;
    if (!body) return;
    // Removed while the body still has its shape, before the compound is emptied below.
    if (body->inWorld) dynamics_.removeRigidBody(body->body.get());
    body->inWorld = false;
    // Nothing may point at the colliders' shapes once they go.
    body->body->setCollisionShape(body->compound.get());
    while (body->compound->getNumChildShapes() > 0)
        body->compound->removeChildShapeByIndex(body->compound->getNumChildShapes() - 1);
    // Copied out, so the record keeps its lists' room for the next body it serves.
    std::vector<ColliderRecord*>& attached = detachScratch_;
    attached.assign(body->solids.begin(), body->solids.end());
    attached.insert(attached.end(), body->triggers.begin(), body->triggers.end());
    body->solids.clear();
    body->triggers.clear();
    // They may belong to a body further up, or be static now: looked up again before the next step.
    auto detach = [this](ColliderRecord& rec) {
        // No rebuild is asked for, because this body is going away and its shape lists are already
        // empty.
        Teardown(rec, false);
        rec.body = nullptr;
        MarkForBuild(rec);
        attachRoots_.push_back({&rec.collider->GetObject(), rec.handle});
    };
    // Each detached record has a null body afterwards, so the sweep over colliders_ below does not
    // handle it twice.
    for (ColliderRecord* rec : attached) detach(*rec);
    // Colliders that were built but not yet attached also lose their body.
    for (auto& rec : colliders_)
        if (rec->body == body) detach(*rec);
    *rigidbody.record_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [body](const std::unique_ptr<BodyRecord>& b) { return b.get() == body; });
    if (it != bodies_.end()) {
        spareBodies_.push_back(std::move(*it));
        bodies_.erase(it);
    }
}

// The pending flag mirrors membership in pending_, which keeps a record from being queued twice.
void PhysicsWorld::MarkForBuild(ColliderRecord& rec) {
    if (rec.pending) return;
    rec.pending = true;
    pending_.push_back(&rec);
}

// --- The Bullet side of a record ---

void PhysicsWorld::AddToWorld(btCollisionObject& object, int layer) {
    // The layer must be in 0 to 31, as SimulatedLayer returns it. Layer 3 gives group 8; layer 31
    // gives a negative int, but the bit tests still work.
    const int group = static_cast<int>(1u << layer);
    const int mask = static_cast<int>(collideMask_[static_cast<std::size_t>(layer)]);
    // Rigid bodies need their own add call, or Bullet would not simulate them as bodies.
    if (auto* body = btRigidBody::upcast(&object)) {
        dynamics_.addRigidBody(body, group, mask);
    } else {
        dynamics_.addCollisionObject(&object, group, mask);
    }
}

void PhysicsWorld::RemoveFromWorld(btCollisionObject& object) {
    // An object that is not in the world has no broadphase handle, so removing it again does
    // nothing.
    if (!object.getBroadphaseHandle()) return;
    if (auto* body = btRigidBody::upcast(&object)) {
        dynamics_.removeRigidBody(body);
    } else {
        dynamics_.removeCollisionObject(&object);
    }
}

btTransform PhysicsWorld::ColliderPose(const ColliderRecord& rec) const {
    return ColliderPose(rec, rec.collider->GetObject().LossyScale());
}

btTransform PhysicsWorld::ColliderPose(const ColliderRecord& rec, const Vec3& lossyScale) const {
    const Object& o = rec.collider->GetObject();
    return ColliderPose(rec, o.Position(), o.Rotation(), lossyScale);
}

btTransform PhysicsWorld::ColliderPose(const ColliderRecord& rec, const Vec3& position, const Quat& rotation,
                                       const Vec3& lossyScale) const {
    // The centre is scaled in the object's space first and then rotated into the world. Centre
    // (1,0,0) with scale 2 and a half turn about Y gives (-2,0,0), so an object at (5,0,0) has its
    // collider at (3,0,0). The pose itself carries no scale; the shape is built with it.
    const Vec3 offset = rotation * (rec.params.center * lossyScale);
    return MakeTransform(position + offset, rotation);
}

// Ends in one of four ways: ignored, when a mesh sits under a body or no shape could be made; a
// solid on a body, which gets no collision object of its own and joins the body's shape; a trigger
// on a body, which becomes a kinematic object; or a collider without a body, which becomes a
// static one.
void PhysicsWorld::Build(ColliderRecord& rec, const ShapeParams& params, const Vec3& scale) {
    Collider& c = *rec.collider;
    const Object& o = c.GetObject();
    // Stored before any call to ColliderPose, which reads the centre from rec.params.
    rec.params = params;
    rec.trigger = c.isTrigger;
    rec.scale = scale;
    rec.built = true;
    rec.ignored = false;
    rec.moving = false;
    rec.boundsCentre = rec.boundsHalf = -1;
    rec.version = o.TransformVersion();
    rec.objectLayer = o.Layer();
    rec.layer = 0;  // solids on a body collide on the body's layer
    if (params.kind == ColliderKind::Mesh && rec.body) {
        Log::Error("MeshCollider on \"{}\": a mesh collider is static only and is ignored under a Rigidbody", o.Name());
        rec.ignored = true;
        return;
    }
    rec.shape = MakeShape(c, params, scale, rec.mesh);
    if (!rec.shape) {
        rec.ignored = true;
        return;
    }
    if (rec.body) {
        const Object& bodyObject = rec.body->rigidbody->GetObject();
        const btTransform bodyPose = MakeTransform(bodyObject.Position(), bodyObject.Rotation());
        // The collider's pose as seen from the body's object. With an unrotated body at (10,0,0)
        // and a collider at (12,1,0), the offset is (2,1,0).
        rec.localToBody = bodyPose.inverse() * ColliderPose(rec);
        if (!rec.trigger) {
            rec.body->solids.push_back(&rec);
            rec.body->compoundDirty = true;
            return;
        }
    }
    rec.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *rec.object;
    object.setCollisionShape(rec.shape.get());
    object.setUserPointer(&rec);
    object.setUserIndex(kColliderObject);
    // Bullet still finds contacts for an object with this flag but does not push anything apart.
    int flags = rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (rec.body) {
        // A trigger riding on a body: moved to the body's pose before every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object.setWorldTransform(rec.body->ObjectPose() * rec.localToBody);
        object.forceActivationState(DISABLE_DEACTIVATION);
        rec.body->triggers.push_back(&rec);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object.setWorldTransform(ColliderPose(rec));
        object.forceActivationState(ISLAND_SLEEPING);  // its bounds are refreshed only when moved
    }
    object.setCollisionFlags(flags);
    rec.layer = SimulatedLayer(o);
    if (rec.body) {
        PutInWorld(rec, true);
    } else {
        FileStatic(rec);
    }
}

// Undoes Build and leaves the record registered, so it can be built again. A caller passing false
// for rebuildBody must already have taken the shape off the body.
void PhysicsWorld::Teardown(ColliderRecord& rec, bool rebuildBody) {
    if (auto* head = static_cast<ColliderRecord*>(rec.collider->GetObject().WatchData()); head && head->parkedIndex >= 0)
        Unpark(*head, false);
    UnfileStatic(rec);
    if (rec.object) {
        // Bullet's world holds a plain pointer to the object, so it is taken out before the object
        // is freed.
        RemoveFromWorld(*rec.object);
        rec.object.reset();
    }
    rec.inWorld = false;
    if (BodyRecord* body = rec.body) {
        std::erase(body->triggers, &rec);
        if (std::erase(body->solids, &rec) > 0) {
            body->compoundDirty = true;
            // The compound still points at this shape: take it out before the shape goes.
            if (rebuildBody) RebuildBody(*body);
        }
    }
    rec.shape.reset();
    rec.mesh.reset();
    rec.built = false;
    rec.childIndex = -1;
}

// Gives the body its shape, mass, flags and layer from the current components, then puts it into
// the world. It is taken out first because Bullet sorts bodies by their flags and filters when
// they are added.
void PhysicsWorld::RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (b.inWorld) dynamics_.removeRigidBody(&body);
    b.inWorld = false;
    // Read before the body's transform and shapeOffset are overwritten below.
    const btTransform objectPose = b.ObjectPose();
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    btCollisionShape* shape = &compound;
    // A single solid is used directly, without the compound around it, so the Bullet body sits at
    // the collider's pose and not at the object's. With the object at (5,0,0) and the collider 1
    // above it, the body is placed at (5,1,0) and shapeOffset holds the difference. With none or
    // several, the two poses are the same.
    if (b.solids.size() == 1) {
        shape = b.solids.front()->shape.get();
        b.solids.front()->childIndex = 0;
        b.shapeOffset = b.solids.front()->localToBody;
    } else {
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            compound.addChildShape(b.solids[i]->localToBody, b.solids[i]->shape.get());
            b.solids[i]->childIndex = static_cast<int>(i);
        }
        compound.recalculateLocalAabb();
        b.shapeOffset = btTransform::getIdentity();
    }
    body.setCollisionShape(shape);
    const btTransform pose = objectPose * b.shapeOffset;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);

    const bool kinematic = rb.isKinematic;
    // Bullet takes zero mass to mean an unmovable body, so a dynamic body with mass 0 or less gets
    // 0.0001 instead.
    const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !b.solids.empty()) shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // Needs the new transform and inertia, so it comes after both.
    body.updateInertiaTensor();
    // Bullet marks every body without mass static; a kinematic one is not, or it would never
    // meet static colliders (and triggers) at all.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Set before the body is added, since adding is when Bullet would give it the world's gravity.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The raw layer is kept beside the simulated one: an object on layer 40 has objectLayer 40 and
    // layer 0.
    b.objectLayer = rb.GetObject().Layer();
    b.layer = SimulatedLayer(rb.GetObject());
    AddToWorld(body, b.layer);
    // Sleeping bodies get no new contacts: keep every body awake.
    body.forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    b.compoundDirty = false;
    // This is the mass after clamping, not the component's own value: 0 for a kinematic body and
    // never below 0.0001 for a dynamic one.
    b.builtMass = mass;
    b.builtKinematic = kinematic;
}

}  // namespace engine::detail
