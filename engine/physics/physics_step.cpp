// One fixed step: catch up with script changes, simulate, write poses back, report contacts.
#include "engine/core/object.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine::detail {

namespace {
// A script's change to a collider's shape fields is seen within this many steps.
constexpr std::size_t kPollRound = 16;
}  // namespace

Vec3 AbsScale(const Object& o) {
    const Vec3 s = o.LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// The scale read back from a rotating object's matrix wobbles in its last bits from step to
// step; only a change beyond that noise (a tween, a script) is a new shape.
bool ScaleChanged(const Vec3& built, const Vec3& now) {
    constexpr float kRelative = 1e-5f;
    for (int i = 0; i < 3; ++i) {
        const float limit = kRelative * std::max({std::fabs(built[i]), std::fabs(now[i]), 1e-3f});
        if (std::fabs(built[i] - now[i]) > limit) return true;
    }
    return false;
}

void PhysicsWorld::Step(float dt) {
    stepSeconds_ = dt;
    Sync();
    const auto started = std::chrono::steady_clock::now();
    dynamics_.stepSimulation(dt, 0, dt);
    bulletStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    aabbsStale_ = true;
    WriteBack();
    CollectTouching();
    DiffTouching();
    Deliver();
}

void PhysicsWorld::Sync(bool everything) {
    ResolveAttachments();
    if (filtersDirty_) {
        filtersDirty_ = false;
        for (auto& rec : colliders_)
            if (rec->object && rec->inWorld) {
                RemoveFromWorld(*rec->object);
                AddToWorld(*rec->object, rec->layer);
            }
        for (auto& body : bodies_)
            if (body->inWorld) {
                dynamics_.removeRigidBody(body->body.get());
                AddToWorld(*body->body, body->layer);
            }
    }
    SyncColliders(everything);
    for (auto& body : bodies_) SyncBody(*body);
    SettleParked();
    UpdateAwakeCells();
    if (everything) WakeAllStatics();
}

// Colliders under a body that came or went may move with another body now.
void PhysicsWorld::ResolveAttachments() {
    for (std::size_t i = 0; i < attachRoots_.size(); ++i) {
        const ObjectEntry root = attachRoots_[i];
        if (!HandleTable::IsAlive(root.handle)) continue;
        subtreeScratch_.clear();
        root.object->GetComponentsInChildren(subtreeScratch_);
        for (Collider* collider : subtreeScratch_) {
            ColliderRecord* rec = *collider->record_;
            if (!rec) continue;
            BodyRecord* body = FindBody(*collider);
            if (body == rec->body) continue;
            Teardown(*rec, true);
            rec->body = body;
            MarkForBuild(*rec);
        }
    }
    attachRoots_.clear();
}

void PhysicsWorld::SyncColliders(bool everything) {
    changedNow_.swap(changed_);
    ++syncRound_;
    if (!everything) {
        for (const ObjectEntry& entry : changedNow_) {
            if (!HandleTable::IsAlive(entry.handle)) continue;
            // An object reported twice (moved by the step's write-back, then by a script) is
            // caught up with once: the second visit would find nothing new.
            auto* first = static_cast<ColliderRecord*>(entry.object->WatchData());
            if (first && first->syncRound == syncRound_) continue;
            if (first) first->syncRound = syncRound_;
            if (first && first->parkedIndex >= 0) continue;  // looked at once the bodies are placed
            if (first && Parkable(*first)) {
                parkCandidates_.push_back(first);
                continue;
            }
            for (auto* rec = first; rec; rec = rec->nextOnObject) SyncCollider(*rec);
            // Read by now (the version read clears the object's report), unless the object has no
            // collider any more: reading it lets its next change be reported again.
            entry.object->TransformVersion();
        }
        // In turn, for shape fields changed by a script on a collider that stays put: each is
        // looked at once in kPollRound steps. Moves and layer changes were reported above, so only
        // the shape is compared here.
        const std::size_t count = colliders_.size();
        const std::size_t slice = (count + kPollRound - 1) / kPollRound;
        // The records polled are those at pollCursor_ % count on: the remainder is worked out
        // once (the list may have changed size), then kept in step without a division each.
        std::size_t index = count ? pollCursor_ % count : 0;
        pollCursor_ += slice;
        for (std::size_t k = 0; k < slice; ++k) {
            ColliderRecord& rec = *colliders_[index];
            if (++index == count) index = 0;
            if (ShapeChanged(rec)) {
                auto* head = static_cast<ColliderRecord*>(rec.collider->GetObject().WatchData());
                if (head && head->parkedIndex >= 0) Unpark(*head, false);
                SyncCollider(rec);
            }
        }
    } else {
        for (auto& rec : colliders_) SyncCollider(*rec);
        UnparkAll();
        for (const ObjectEntry& entry : changedNow_)
            if (HandleTable::IsAlive(entry.handle)) entry.object->TransformVersion();
    }
    changedNow_.clear();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        ColliderRecord& rec = *pending_[i];
        rec.pending = false;
        SyncCollider(rec);
    }
    pending_.clear();
}

bool PhysicsWorld::ShapeChanged(const ColliderRecord& rec) const {
    const Collider& c = *rec.collider;
    return !rec.built || c.isTrigger != rec.trigger || !c.HasParams(rec.params);
}

void PhysicsWorld::SyncCollider(ColliderRecord& rec) {
    const Collider& c = *rec.collider;
    const Object& o = c.GetObject();
    const std::uint64_t version = o.TransformVersion();
    const bool moved = version != rec.version;
    const Vec3 scale = !rec.built || moved ? AbsScale(o) : rec.scale;
    if (!rec.built || !c.HasParams(rec.params) || c.isTrigger != rec.trigger || ScaleChanged(rec.scale, scale)) {
        Teardown(rec, true);
        Build(rec, c.Params(), scale);
        return;
    }
    rec.version = version;
    if (!rec.object) return;
    if (o.Layer() != rec.objectLayer) {
        rec.objectLayer = o.Layer();
        rec.layer = SimulatedLayer(o);
        if (rec.inWorld) {
            RemoveFromWorld(*rec.object);
            AddToWorld(*rec.object, rec.layer);
        }
    }
    if (moved && !rec.body) {
        // A script moved a static collider: it follows. From its first move on Bullet treats it
        // as kinematic, refreshing its bounds within the step like those of moving bodies.
        const Vec3 position = o.Position();
        const Quat rotation = o.Rotation();
        if (rec.moving && SameBits(position, rec.placedPosition) && SameBits(rotation, rec.placedRotation) &&
            SameBits(scale, rec.placedScale))
            return;
        rec.placedPosition = position;
        rec.placedRotation = rotation;
        rec.placedScale = scale;
        rec.object->setWorldTransform(ColliderPose(rec, position, rotation, scale));  // `scale` was read: it moved
        if (!rec.moving) {
            rec.moving = true;
            const int flags = rec.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
            rec.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rec.object->forceActivationState(DISABLE_DEACTIVATION);
        }
        FileStatic(rec);
        aabbsStale_ = true;
    }
}

void PhysicsWorld::SyncBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    Object& o = rb.GetObject();
    btRigidBody& body = *b.body;
    const float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    if (!b.inWorld || b.compoundDirty || mass != b.builtMass || rb.isKinematic != b.builtKinematic) RebuildBody(b);
    if (o.Layer() != b.objectLayer) {
        b.objectLayer = o.Layer();
        b.layer = SimulatedLayer(o);
        dynamics_.removeRigidBody(&body);
        AddToWorld(body, b.layer);
    }

    const std::uint64_t version = o.TransformVersion();
    if (version != b.version) {
        // A script moved it: teleport, keeping the velocity of a dynamic body.
        const btTransform pose = MakeTransform(o.Position(), o.Rotation()) * b.shapeOffset;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        if (rb.isKinematic) {
            body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
            body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        }
        b.version = version;
    }
    if (rb.movePosition_->has_value() || rb.moveRotation_->has_value()) {
        btTransform objectTarget = b.ObjectPose();
        if (rb.movePosition_->has_value()) objectTarget.setOrigin(ToBt(**rb.movePosition_));
        if (rb.moveRotation_->has_value()) objectTarget.setRotation(ToBt(glm::normalize(**rb.moveRotation_)));
        const btTransform target = objectTarget * b.shapeOffset;
        body.setWorldTransform(target);
        // A kinematic body keeps its interpolation pose, so the step derives the velocity it pushes with.
        if (!rb.isKinematic) body.setInterpolationWorldTransform(target);
        b.movedByCode = true;
    }

    if (!rb.isKinematic) {
        body.setLinearVelocity(ToBt(rb.velocity));
        body.setAngularVelocity(ToBt(rb.angularVelocity));
        body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        body.setLinearFactor(btVector3(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1));
        body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
        body.applyCentralForce(ToBt(*rb.pendingForce_));
    }
    *rb.pendingForce_ = Vec3(0);

    for (ColliderRecord* trigger : b.triggers)
        trigger->object->setWorldTransform(b.ObjectPose() * trigger->localToBody);
}

void PhysicsWorld::WriteBack() {
    for (auto& bPtr : bodies_) {
        BodyRecord& b = *bPtr;
        Rigidbody& rb = *b.rigidbody;
        const bool moves = !rb.isKinematic || b.movedByCode;
        b.movedByCode = false;
        rb.movePosition_->reset();
        rb.moveRotation_->reset();
        if (!moves) continue;
        const btTransform pose = b.ObjectPose();
        Object& o = rb.GetObject();
        o.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.version = o.TransformVersion();  // our own write, not a script move
        if (!rb.isKinematic) {
            rb.velocity = FromBt(b.body->getLinearVelocity());
            rb.angularVelocity = FromBt(b.body->getAngularVelocity());
        }
    }
}

}  // namespace engine::detail
