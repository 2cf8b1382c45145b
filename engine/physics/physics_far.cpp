// Static colliders far from every body wait outside the Bullet world, whose step visits every
// object it holds. They are filed in a coarse grid by the centre of their bounds; the cells within
// one cell's width of a body are awake, and a collider in an awake cell is in the world. Nothing
// changes for contacts: a waiting collider is more than half a cell from every body. Colliders
// larger than half a cell are always in the world.
//
// A moving static collider (a spinning hazard, an item riding a turntable) far from every body is
// parked: Bullet keeps it where it last had it, and working out its new placement waits until a
// body comes within kParkMargin of its reach, or its world scale (its own or an ancestor's)
// changes. Nothing changes for contacts either: while parked, both where Bullet has it and where
// it really is are that far from every body's bounds. Where it really is is bounded about an
// anchor (itself or an ancestor) and the bound is kept while only turns happen on the way up.
#include "engine/core/world.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/physics_world.hpp"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr btScalar kCell = 256;  // metres
// Beyond a parked collider's reach: what a body may travel in one step and more.
constexpr btScalar kParkMargin = 8;
// How often a parked collider is asked whether its object still moves, in steps.
constexpr std::uint8_t kParkRestCheck = 16;

bool CellOf(const btVector3& point, std::int64_t& cell) {
    const btScalar x = std::floor(point.x() / kCell), z = std::floor(point.z() / kCell);
    if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > 1e9f || std::fabs(z) > 1e9f) return false;
    cell = (static_cast<std::int64_t>(x) << 32) ^ (static_cast<std::int64_t>(z) & 0xFFFFFFFF);
    return true;
}

// Bullet's bounds of a shape turned any way have their centre within the length of its local
// bounds' centre from its origin, and half a size of at most its local bounds' half diagonal.
void MeasureShape(const btCollisionShape& shape, ColliderRecord& rec) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    rec.boundsCentre = ((min + max) * btScalar(0.5)).length();
    rec.boundsHalf = ((max - min) * btScalar(0.5)).length();
}

// Where the origin of a collider filed in `cell` may go while its bounds stay small and keep
// their centre in that cell: the cell less the centre's play at each edge, with room for the
// rounding of Bullet's bounds. Empty when the shape or the cell is too far out for that.
void SetStayRegion(ColliderRecord& rec, std::int64_t cell) {
    rec.stayMin[0] = rec.stayMin[1] = 1;
    rec.stayMax[0] = rec.stayMax[1] = 0;
    if (rec.boundsHalf < 0 || rec.boundsHalf > 60 || rec.boundsCentre > 60) return;
    const double x0 = static_cast<double>(cell >> 32) * kCell;
    const double z0 = static_cast<double>(static_cast<std::int32_t>(cell & 0xFFFFFFFF)) * kCell;
    const double farthest = std::max({std::fabs(x0), std::fabs(z0), std::fabs(x0 + kCell), std::fabs(z0 + kCell)});
    if (farthest > 1e6) return;
    const double slack = rec.boundsCentre * 1.01 + 1e-4 + 1e-5 * (farthest + rec.boundsCentre + rec.boundsHalf);
    rec.stayMin[0] = static_cast<float>(x0 + slack);
    rec.stayMax[0] = static_cast<float>(x0 + kCell - slack);
    rec.stayMin[1] = static_cast<float>(z0 + slack);
    rec.stayMax[1] = static_cast<float>(z0 + kCell - slack);
}

bool InStayRegion(const ColliderRecord& rec, const btVector3& origin) {
    return origin.x() >= rec.stayMin[0] && origin.x() <= rec.stayMax[0] && origin.z() >= rec.stayMin[1] &&
           origin.z() <= rec.stayMax[1] && std::fabs(origin.y()) <= 1e5f;
}

// Whether every ancestor is scaled evenly: then turns change none of the lengths of the object's
// axes in the world (its own scale comes before its own turn).
bool EvenlyScaledAbove(const Object& o) {
    for (const Object* a = o.Parent(); a; a = a->Parent()) {
        const Vec3 s = a->LocalScale();
        if (std::fabs(s.x) != std::fabs(s.y) || std::fabs(s.x) != std::fabs(s.z)) return false;
    }
    return true;
}

// How far from its object's position a collider's shape may reach, turned any way. Its shape was
// built for the scale the object had then; under an unevenly scaled ancestor a turn can lengthen
// the object's axes up to its largest stretch, `stretch`, from at least the shortest of them.
// Infinite for a shape flattened to nothing.
btScalar Reach(const ColliderRecord& rec, bool evenAbove, float stretch) {
    if (evenAbove) return rec.boundsCentre + rec.boundsHalf + glm::length(rec.params.center * rec.placedScale);
    const float least = std::min({std::fabs(rec.scale.x), std::fabs(rec.scale.y), std::fabs(rec.scale.z)});
    if (!(least > 0)) return BT_LARGE_FLOAT;
    return (rec.boundsCentre + rec.boundsHalf) * std::max(1.0f, stretch / least) + stretch * glm::length(rec.params.center);
}

}  // namespace

bool PhysicsWorld::CellAwake(std::int64_t cell) const {
    return allStaticsAwake_ || std::binary_search(awakeCells_.begin(), awakeCells_.end(), cell);
}

void PhysicsWorld::PutInWorld(ColliderRecord& rec, bool in) {
    if (!rec.object || rec.inWorld == in) return;
    rec.inWorld = in;
    if (in) {
        AddToWorld(*rec.object, rec.layer);
    } else {
        RemoveFromWorld(*rec.object);
    }
}

void PhysicsWorld::FileStatic(ColliderRecord& rec) {
    std::int64_t cell = ColliderRecord::kNoCell;
    if (rec.object && !rec.body) {
        // A moving collider mostly stays well inside its cell from one step to the next: it is
        // filed where it was, and is in the world as it was (as its cell is awake or not: the
        // cells' waking and sleeping keep that up to date).
        if (rec.cell != ColliderRecord::kNoCell && InStayRegion(rec, rec.object->getWorldTransform().getOrigin())) return;
        if (rec.boundsHalf < 0) MeasureShape(*rec.shape, rec);
        btVector3 min, max;
        rec.shape->getAabb(rec.object->getWorldTransform(), min, max);
        const btVector3 extent = max - min;
        const bool small = extent.x() <= kCell / 2 && extent.y() <= kCell / 2 && extent.z() <= kCell / 2;
        if (!small || !CellOf((min + max) * btScalar(0.5), cell)) cell = ColliderRecord::kNoCell;
        if (cell != ColliderRecord::kNoCell) SetStayRegion(rec, cell);
    }
    if (cell != rec.cell) {
        UnfileStatic(rec);
        if (cell != ColliderRecord::kNoCell) {
            std::vector<ColliderRecord*>& list = cells_[cell];
            rec.cell = cell;
            rec.cellIndex = list.size();
            list.push_back(&rec);
        }
    }
    PutInWorld(rec, rec.cell == ColliderRecord::kNoCell || CellAwake(rec.cell));
}

void PhysicsWorld::UnfileStatic(ColliderRecord& rec) {
    if (rec.cell == ColliderRecord::kNoCell) return;
    std::vector<ColliderRecord*>& list = cells_[rec.cell];
    ColliderRecord* last = list.back();
    list[rec.cellIndex] = last;
    last->cellIndex = rec.cellIndex;
    list.pop_back();
    rec.cell = ColliderRecord::kNoCell;
}

void PhysicsWorld::UpdateAwakeCells() {
    awakeNext_.clear();
    auto wakeAround = [this](const btVector3& min, const btVector3& max) {
        std::int64_t low = 0, high = 0;
        if (!CellOf(min - btVector3(kCell, 0, kCell), low) || !CellOf(max + btVector3(kCell, 0, kCell), high)) return false;
        const std::int64_t x0 = low >> 32, x1 = high >> 32;
        const auto z0 = static_cast<std::int32_t>(low & 0xFFFFFFFF), z1 = static_cast<std::int32_t>(high & 0xFFFFFFFF);
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int32_t z = z0; z <= z1; ++z)
                awakeNext_.push_back((x << 32) ^ (static_cast<std::int64_t>(z) & 0xFFFFFFFF));
        return true;
    };
    // The bodies keep together (the runner and its chain): their joint bounds usually do.
    btVector3 unionMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), unionMax = -unionMin;
    auto boundsOf = [](const BodyRecord& body, btVector3& min, btVector3& max) {
        if (const btBroadphaseProxy* proxy = body.inWorld ? body.body->getBroadphaseHandle() : nullptr) {
            min = proxy->m_aabbMin;
            max = proxy->m_aabbMax;
        } else {
            min = max = body.body->getWorldTransform().getOrigin();
        }
    };
    for (const auto& body : bodies_) {
        btVector3 min, max;
        boundsOf(*body, min, max);
        unionMin.setMin(min);
        unionMax.setMax(max);
    }
    if (!bodies_.empty() && unionMax.x() - unionMin.x() <= kCell && unionMax.z() - unionMin.z() <= kCell) {
        // Most steps the bodies stay within the same cells: the same block is awake already.
        std::int64_t low = 0, high = 0;
        const bool inBlock = CellOf(unionMin - btVector3(kCell, 0, kCell), low) &&
                             CellOf(unionMax + btVector3(kCell, 0, kCell), high);
        if (inBlock && awakeBlock_ && low == awakeLow_ && high == awakeHigh_ && !allStaticsAwake_) return;
        awakeBlock_ = wakeAround(unionMin, unionMax);
        awakeLow_ = low;
        awakeHigh_ = high;
    } else {
        awakeBlock_ = false;
        for (const auto& body : bodies_) {
            btVector3 min, max;
            boundsOf(*body, min, max);
            wakeAround(min, max);
        }
    }
    std::sort(awakeNext_.begin(), awakeNext_.end());
    awakeNext_.erase(std::unique(awakeNext_.begin(), awakeNext_.end()), awakeNext_.end());
    if (allStaticsAwake_) {
        // After a raycast everything was in: each goes back where it belongs.
        allStaticsAwake_ = false;
        awakeCells_.swap(awakeNext_);
        for (auto& [cell, list] : cells_)
            for (ColliderRecord* rec : list) PutInWorld(*rec, CellAwake(cell));
        return;
    }
    // One merge of the sorted lists: cells that fell asleep, cells that woke.
    auto put = [this](std::int64_t cell, bool in) {
        const auto it = cells_.find(cell);
        if (it == cells_.end()) return;
        for (ColliderRecord* rec : it->second) PutInWorld(*rec, in);
    };
    std::size_t i = 0, j = 0;
    while (i < awakeCells_.size() || j < awakeNext_.size()) {
        if (j == awakeNext_.size() || (i < awakeCells_.size() && awakeCells_[i] < awakeNext_[j])) {
            put(awakeCells_[i++], false);
        } else if (i == awakeCells_.size() || awakeNext_[j] < awakeCells_[i]) {
            put(awakeNext_[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    awakeCells_.swap(awakeNext_);
}

void PhysicsWorld::WakeAllStatics() {
    if (allStaticsAwake_) return;
    allStaticsAwake_ = true;
    for (auto& [cell, list] : cells_)
        for (ColliderRecord* rec : list) PutInWorld(*rec, true);
}

bool PhysicsWorld::Parkable(const ColliderRecord& head) const {
    for (const ColliderRecord* rec = &head; rec; rec = rec->nextOnObject)
        if (!rec->built || !rec->moving || rec->body || !rec->object || rec->pending || rec->boundsHalf < 0) return false;
    return true;
}

void PhysicsWorld::SettleParked() {
    if (parked_.empty() && parkCandidates_.empty()) return;
    // The bodies' bounds as the last step left them, stretched to where scripts have put them
    // since and to where this step takes them (Bullet's bounds of a moving body reach ahead to
    // it), and by the margin.
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), max = -min;
    for (const auto& body : bodies_) {
        const btVector3& origin = body->body->getWorldTransform().getOrigin();
        const btVector3 ahead = origin + body->body->getLinearVelocity() * stepSeconds_;
        btVector3 extent(0, 0, 0);
        if (const btBroadphaseProxy* proxy = body->inWorld ? body->body->getBroadphaseHandle() : nullptr) {
            extent = proxy->m_aabbMax - proxy->m_aabbMin;
            min.setMin(proxy->m_aabbMin);
            max.setMax(proxy->m_aabbMax);
        }
        min.setMin(origin - extent);
        max.setMax(origin + extent);
        min.setMin(ahead - extent);
        max.setMax(ahead + extent);
    }
    const btVector3 margin(kParkMargin, kParkMargin, kParkMargin);
    min -= margin;
    max += margin;
    // A sum of versions up the ancestors stands for the same ancestors while no object changed parent.
    const std::uint64_t hierarchy = world_.HierarchyVersion();
    // Where Bullet has its colliders, and where its object may be, both clear of the bodies.
    auto clear = [&](const ColliderRecord& head) {
        const btVector3& c = head.parkedCentre;
        const btScalar r = head.parkedRadius;
        const bool nowClear = c.x() + r < min.x() || c.x() - r > max.x() || c.y() + r < min.y() ||
                              c.y() - r > max.y() || c.z() + r < min.z() || c.z() - r > max.z();
        const bool wasClear = head.parkedMax.x() < min.x() || head.parkedMin.x() > max.x() ||
                              head.parkedMax.y() < min.y() || head.parkedMin.y() > max.y() ||
                              head.parkedMax.z() < min.z() || head.parkedMin.z() > max.z();
        return nowClear && wasClear;
    };
    // Where the object may be, bounded about its anchor (not worked out: a hazard riding a turning
    // one would have the turning one's placement worked out every step for it); false when its
    // world scale may have changed. Asked with no object having left its parent since parking.
    auto bound = [&](ColliderRecord& head, const Object& anchor, const Object::ReachVersion& version) {
        if (head.parkedObject->PeekScaleVersion() != head.parkedScaleVersion) return false;
        const float offset = head.parkedObject->OffsetFrom(anchor);
        head.parkedAnchor = &anchor;
        head.parkedReachVersion = version;
        head.parkedCentre = ToBt(anchor.Position());
        head.parkedRadius = head.parkedReach + (offset > 0 ? anchor.LargestStretch() * offset : 0);
        return true;
    };
    // The bound stands while the reach version does. When something above the anchor changed
    // alone (the anchor rides a turning object), the next one up anchors it from then on.
    auto bounded = [&](ColliderRecord& head) {
        // No object left its parent since: the anchor is still this one or an ancestor of it.
        if (head.parkedHierarchy != hierarchy) return false;
        const Object& o = *head.parkedObject;
        const Object* anchor = head.parkedAnchor;
        const Object::ReachVersion now = o.PeekReachVersion(anchor);
        if (now == head.parkedReachVersion) return true;
        if (now.own == head.parkedReachVersion.own && anchor->Parent()) {
            anchor = anchor->Parent();
            return bound(head, *anchor, o.PeekReachVersion(anchor));
        }
        return bound(head, *anchor, now);
    };
    for (std::size_t i = 0; i < parked_.size();) {
        // One that stopped moving is caught up with once and no longer looked at every step: it
        // is reported again when it next moves. Whether it still moves is asked every
        // kParkRestCheck steps only (its placement's version reads every ancestor).
        ColliderRecord& head = *parked_[i];
        bool moved = true;
        if (--head.parkedRestCheck == 0) {
            head.parkedRestCheck = kParkRestCheck;
            const std::uint64_t version = head.parkedObject->PeekPlacementVersion();
            moved = version != head.parkedVersion;
            head.parkedVersion = version;
        }
        if (moved && bounded(head) && clear(head)) {
            ++i;
        } else {
            Unpark(head, true);  // the last one moved into place i
        }
    }
    // Its shapes' reach is known at the scale they were built for: one whose object was just
    // scaled waits for its new shapes. (Only asked of one that is clear: it settles the placement.)
    auto asBuilt = [](const ColliderRecord& head) {
        const Vec3 scale = AbsScale(head.collider->GetObject());
        for (const ColliderRecord* rec = &head; rec; rec = rec->nextOnObject)
            if (ScaleChanged(rec->scale, scale)) return false;
        return true;
    };
    for (ColliderRecord* head : parkCandidates_) {
        if (head->parkedIndex >= 0) continue;
        const Object& o = head->collider->GetObject();
        if (Parkable(*head)) {
            head->parkedObject = &o;
            head->parkedVersion = o.PeekPlacementVersion();
            head->parkedRestCheck = kParkRestCheck;
            head->parkedScaleVersion = o.PeekScaleVersion();
            head->parkedHierarchy = hierarchy;
            head->parkedReach = 0;
            head->parkedMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            head->parkedMax = -head->parkedMin;
            const bool evenAbove = EvenlyScaledAbove(o);
            const float stretch = evenAbove ? 1 : o.LargestStretch();
            for (const ColliderRecord* rec = head; rec; rec = rec->nextOnObject) {
                const btScalar reach = Reach(*rec, evenAbove, stretch);
                const btVector3& at = rec->object->getWorldTransform().getOrigin();
                head->parkedReach = std::max(head->parkedReach, reach);
                head->parkedMin.setMin(at - btVector3(reach, reach, reach));
                head->parkedMax.setMax(at + btVector3(reach, reach, reach));
            }
            float offset = 0;
            const Object& anchor = o.PositionAnchor(offset);
            if (bound(*head, anchor, o.PeekReachVersion(&anchor)) && clear(*head) && asBuilt(*head)) {
                head->parkedIndex = static_cast<int>(parked_.size());
                parked_.push_back(head);
                continue;
            }
        }
        CatchUp(*head);
    }
    parkCandidates_.clear();
}

void PhysicsWorld::Unpark(ColliderRecord& head, bool catchUp) {
    const auto index = static_cast<std::size_t>(head.parkedIndex);
    ColliderRecord* last = parked_.back();
    parked_[index] = last;
    last->parkedIndex = static_cast<int>(index);
    parked_.pop_back();
    head.parkedIndex = -1;
    if (catchUp) {
        CatchUp(head);
    } else {
        // Its move was reported once and not read since: it is looked at again in the next step.
        Object& o = head.collider->GetObject();
        changed_.push_back({&o, o.GetHandle()});
    }
}

void PhysicsWorld::CatchUp(ColliderRecord& head) {
    for (ColliderRecord* rec = &head; rec; rec = rec->nextOnObject) SyncCollider(*rec);
    head.collider->GetObject().TransformVersion();  // read: its next move is reported again
}

void PhysicsWorld::UnparkAll() {
    for (ColliderRecord* head : parked_) {
        head->parkedIndex = -1;
        head->collider->GetObject().TransformVersion();
    }
    parked_.clear();
}

}  // namespace engine::detail
