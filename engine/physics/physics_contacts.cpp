// Contacts: which collider pairs touch after a step, what changed since the last one, and
// delivery of enter and exit to both sides once the step is over.
#include "engine/core/object.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <utility>

namespace engine::detail {

namespace {
constexpr btScalar kKeepTouchingDistance = 0.005f;
constexpr std::uint8_t kMaxGapSteps = 3;

bool KeyLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
    return a0 != a1 ? a0 < a1 : b0 < b1;
}
}  // namespace

bool PhysicsWorld::WasTouching(std::uint64_t idA, std::uint64_t idB) const {
    const auto it = std::lower_bound(touching_.begin(), touching_.end(), std::pair{idA, idB},
                                     [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                         return KeyLess(p.idA, p.idB, key.first, key.second);
                                     });
    return it != touching_.end() && it->idA == idA && it->idB == idB;
}

ColliderRecord* PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
    if (body->solids.empty()) return nullptr;
    if (body->solids.size() == 1) return body->solids.front();  // its shape is simulated directly
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body->solids.size()) return body->solids.front();
    return body->solids[static_cast<std::size_t>(childIndex)];
}

void PhysicsWorld::CollectTouching() {
    current_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        // Bounding boxes overlapping is not enough: a point must be at or inside the surface.
        const btManifoldPoint* deepest = nullptr;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (!deepest || pt.getDistance() < deepest->getDistance()) deepest = &pt;
        }
        if (!deepest || deepest->getDistance() > kKeepTouchingDistance) continue;
        ColliderRecord* a = Resolve(m->getBody0(), deepest->m_index0);
        ColliderRecord* b = Resolve(m->getBody1(), deepest->m_index1);
        if (!a || !b || a == b) continue;
        if (a->body && a->body == b->body) continue;
        if (!a->body && !b->body) continue;
        // A resting body hovers a fraction of a millimetre around the surface: a pair that
        // touched in the last step keeps touching within a small slack, or it would flicker.
        if (deepest->getDistance() > 0 && !WasTouching(std::min(a->id, b->id), std::max(a->id, b->id))) continue;
        Pair pair;
        pair.trigger = a->trigger || b->trigger;
        pair.point = FromBt((deepest->getPositionWorldOnA() + deepest->getPositionWorldOnB()) * btScalar(0.5));
        Vec3 normal = FromBt(deepest->m_normalWorldOnB);  // from body1 toward body0
        if (b->id < a->id) {
            std::swap(a, b);
            normal = -normal;
        }
        pair.idA = a->id;
        pair.idB = b->id;
        pair.a = a;
        pair.b = b;
        pair.normal = normal;
        current_.push_back(pair);
    }
    std::sort(current_.begin(), current_.end(),
              [](const Pair& x, const Pair& y) { return KeyLess(x.idA, x.idB, y.idA, y.idB); });
    // One pair can come from several manifolds (compound children): keep the first.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                   current_.end());
    KeepBriefGaps();
}

namespace {
const btBroadphaseProxy* ProxyOf(const ColliderRecord& rec) {
    if (rec.object) return rec.object->getBroadphaseHandle();
    return rec.body && rec.body->inWorld ? rec.body->body->getBroadphaseHandle() : nullptr;
}
}  // namespace

// A body resting on the ground, teleported sideways every frame, now and then has no contact
// point for a single step. A pair that touched keeps touching through a gap of a few steps while
// the two bounding boxes still overlap; once they part it ends at once.
void PhysicsWorld::KeepBriefGaps() {
    const std::size_t found = current_.size();
    std::size_t j = 0;
    for (const Pair& before : touching_) {
        while (j < found && KeyLess(current_[j].idA, current_[j].idB, before.idA, before.idB)) ++j;
        if (j < found && current_[j].idA == before.idA && current_[j].idB == before.idB) continue;
        if (before.gapSteps >= kMaxGapSteps) continue;
        const btBroadphaseProxy* pa = ProxyOf(*before.a);
        const btBroadphaseProxy* pb = ProxyOf(*before.b);
        if (!pa || !pb || !TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) continue;
        Pair kept = before;
        ++kept.gapSteps;
        current_.push_back(kept);
    }
    if (current_.size() != found)
        std::sort(current_.begin(), current_.end(),
                  [](const Pair& x, const Pair& y) { return KeyLess(x.idA, x.idB, y.idA, y.idB); });
}

PhysicsWorld::Event PhysicsWorld::MakeEvent(EventKind kind, const Pair& pair) const {
    Event e;
    e.kind = kind;
    e.trigger = pair.trigger;
    e.a = pair.a->collider;
    e.b = pair.b->collider;
    e.ha = pair.a->handle;
    e.hb = pair.b->handle;
    e.point = pair.point;
    e.normal = pair.normal;
    return e;
}

void PhysicsWorld::DiffTouching() {
    // Both lists are sorted by key: one merge finds what ended and what began. Exits go first,
    // then enters, each in key order (keys are registration order, so runs repeat).
    enters_.clear();
    std::size_t i = 0, j = 0;
    while (i < touching_.size() || j < current_.size()) {
        if (j == current_.size() ||
            (i < touching_.size() && KeyLess(touching_[i].idA, touching_[i].idB, current_[j].idA, current_[j].idB))) {
            events_.push_back(MakeEvent(EventKind::Exit, touching_[i++]));
        } else if (i == touching_.size() ||
                   KeyLess(current_[j].idA, current_[j].idB, touching_[i].idA, touching_[i].idB)) {
            enters_.push_back(MakeEvent(EventKind::Enter, current_[j++]));
        } else {
            ++i;
            ++j;
        }
    }
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    touching_.swap(current_);
}

void PhysicsWorld::EmitExits(const ColliderRecord& rec) {
    for (const Pair& pair : touching_)
        if (!quiet && (pair.a == &rec || pair.b == &rec)) events_.push_back(MakeEvent(EventKind::Exit, pair));
    std::erase_if(touching_, [&rec](const Pair& p) { return p.a == &rec || p.b == &rec; });
}

// A collider leaving while its enters still wait in this delivery: the other side never hears
// of the pair at all, rather than an exit before its enter.
void PhysicsWorld::DropPendingEnters(const ColliderRecord& rec) {
    if (!delivering_) return;
    for (std::size_t i = deliverIndex_ + 1; i < events_.size(); ++i) {
        Event& e = events_[i];
        if (e.kind != EventKind::Enter || (e.ha != rec.handle && e.hb != rec.handle)) continue;
        e.kind = EventKind::Dropped;
        const bool recIsA = e.ha == rec.handle;
        const Collider* otherCollider = recIsA ? e.b : e.a;
        if (!HandleTable::IsAlive(recIsA ? e.hb : e.ha) || !*otherCollider->record_) continue;
        const std::uint64_t other = (*otherCollider->record_)->id;
        std::erase_if(touching_, [&](const Pair& p) {
            return (p.a == &rec && p.idB == other) || (p.b == &rec && p.idA == other);
        });
    }
}

void PhysicsWorld::Deliver() {
    if (delivering_) return;  // the running delivery picks up what was added
    delivering_ = true;
    for (deliverIndex_ = 0; deliverIndex_ < events_.size(); ++deliverIndex_) {
        const Event event = events_[deliverIndex_];  // copied: callbacks may add events
        Dispatch(event);
    }
    events_.clear();
    delivering_ = false;
}

namespace {

using ContactCallback = void (Component::*)(const Contact&);

ContactCallback CallbackFor(bool enter, bool trigger) {
    if (trigger) return enter ? &Component::OnTriggerEnter : &Component::OnTriggerExit;
    return enter ? &Component::OnCollisionEnter : &Component::OnCollisionExit;
}

Contact MakeContact(Collider& other, bool trigger, const Vec3& point, const Vec3& normal) {
    Contact c;
    c.collider = &other;
    c.colliderRef = &other;
    c.object = &other.GetObject();
    c.rigidbody = other.AttachedRigidbody();
    c.tag = c.object->Tag();
    c.layer = c.object->Layer();
    c.isTrigger = trigger;
    if (!trigger) {
        c.point = point;
        c.normal = normal;
    }
    return c;
}

// Every live component of the object; stops if a callback destroys the object outright.
void SendToObject(Object& o, const Contact& contact, ContactCallback callback) {
    const Handle handle = o.GetHandle();
    const std::size_t count = o.ComponentCount();
    for (std::size_t i = 0; i < count && i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (c->IsLive()) (c->*callback)(contact);
        if (!HandleTable::IsAlive(handle)) return;
    }
}

// The collider's object, then its body's object when that is another one.
void SendTo(Collider& self, const Contact& contact, ContactCallback callback, Handle selfHandle) {
    Object& o = self.GetObject();
    Rigidbody* rb = self.AttachedRigidbody();
    Object* bodyObject = rb ? &rb->GetObject() : nullptr;
    const Handle bodyHandle = bodyObject ? bodyObject->GetHandle() : Handle{};
    SendToObject(o, contact, callback);
    if (bodyObject && bodyObject != &o && HandleTable::IsAlive(selfHandle) && HandleTable::IsAlive(bodyHandle))
        SendToObject(*bodyObject, contact, callback);
}

}  // namespace

void PhysicsWorld::Dispatch(const Event& e) {
    if (e.kind == EventKind::Dropped) return;
    if (!HandleTable::IsAlive(e.ha) || !HandleTable::IsAlive(e.hb)) return;
    // An enter only while both colliders are still in the simulation.
    if (e.kind == EventKind::Enter && (!*e.a->record_ || !*e.b->record_)) return;
    const ContactCallback callback = CallbackFor(e.kind == EventKind::Enter, e.trigger);
    SendTo(*e.a, MakeContact(*e.b, e.trigger, e.point, e.normal), callback, e.ha);
    // The first side's callbacks may have destroyed either collider outright.
    if (!HandleTable::IsAlive(e.ha) || !HandleTable::IsAlive(e.hb)) return;
    SendTo(*e.b, MakeContact(*e.a, e.trigger, e.point, -e.normal), callback, e.hb);
}

}  // namespace engine::detail
