#include "engine/core/object.hpp"

#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Object::Object(World& world, std::string name) : world_(&world), handle_(HandleTable::Allocate()), name_(std::move(name)) {}

Object::~Object() {
    // Components and children go first, while the object is still whole.
    components_.clear();
    children_.clear();
    HandleTable::Release(handle_);
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshSubtree(*this);
}

// Reads the parent's flag as it stands, so a parent must be refreshed before its children.
void Object::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_ || destroyed_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    std::unique_ptr<Object> self = world_->Detach(*this);
    parent_ = parent;
    ++scaleVersion_;
    ++offsetVersion_;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        world_->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
        localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        localMatrixDirty_ = true;
    }
    MarkWorldDirty();
    world_->SetInScene(*this, parent ? parent->inScene_ : true);
    world_->RefreshSubtree(*this);
}

Object* Object::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// For "Body/Gun" the first pass finds Body among the children and the second finds Gun below it; a
// missing name ends the walk with null, and an empty path returns this object.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = at->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::size_t Object::SiblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

void Object::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    const std::size_t from = SiblingIndex();
    // The index counts positions after the removal: in A, B, C, D, moving A to 2 gives B, C, A, D.
    // The clamp makes a too large index mean last.
    index = std::min(index, list.size() - 1);
    std::unique_ptr<Object> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// --- Transform ---

void Object::MarkChildrenDirty() {
    for (auto& c : children_) c->MarkWorldDirty();
}

// A write of the value an object already has (an animation holding a pose every frame): the
// placements stay valid, but versions grow and watchers hear of it as for any write.
void Object::MarkWrittenUnchanged() {
    ++transformVersion_;
    ReportChange();
    if (worldDirty_) return;
    for (auto& c : children_) c->MarkWrittenUnchanged();
}

void Object::SetLocalPosition(const Vec3& p) {
    if (SameBits(localPosition_, p)) return MarkWrittenUnchanged();
    localPosition_ = p;
    ++offsetVersion_;
    localMatrix_[3] = Vec4(p, 1);  // ComposeTrs's last column: the rest does not depend on it
    const bool onlyPosition = !worldDirty_ || positionOnly_;
    MarkWorldDirty();
    positionOnly_ = onlyPosition;
}

void Object::SetLocalRotation(const Quat& q) {
    if (askedKnown_ && SameBits(askedLocalRotation_, q)) return MarkWrittenUnchanged();
    const Quat normalized = glm::normalize(q);
    askedLocalRotation_ = q;
    askedKnown_ = true;
    if (SameBits(localRotation_, normalized)) return MarkWrittenUnchanged();
    KeepLocalRotation(normalized);
}

void Object::SetKeptLocalRotation(const Quat& normalized) {
    if (SameBits(localRotation_, normalized)) return MarkWrittenUnchanged();
    askedKnown_ = false;
    KeepLocalRotation(normalized);
}

void Object::KeepLocalRotation(const Quat& normalized) {
    localRotation_ = normalized;
    localMatrixDirty_ = true;
    MarkKeepingOrigin();
}

void Object::SetLocalScale(const Vec3& s) {
    if (SameBits(localScale_, s)) return MarkWrittenUnchanged();
    localScale_ = s;
    ++scaleVersion_;
    ++offsetVersion_;
    localMatrixDirty_ = true;
    MarkKeepingOrigin();
}

// The own turn or scale leaves the world position where it was (the matrix's last column is the
// parent's placement times the local position alone): if it was worked out, it stays.
void Object::MarkKeepingOrigin() {
    const bool originKept = !worldDirty_ || originValid_;
    MarkWorldDirty();
    originValid_ = originKept;
}

void Object::Settle() const {
    if (positionOnly_) {
        // Only the own position moved (the parent's placement, the rotation and the scale are as
        // they were): the last column of the same product, the rest stays.
        if (!originValid_) WorkOutOrigin();
        worldDirty_ = false;
        positionOnly_ = false;
        originValid_ = false;
        rotationValid_ = false;
        return;
    }
    if (localMatrixDirty_) {
        localMatrix_ = ComposeTrs(localPosition_, localRotation_, localScale_);
        localMatrixDirty_ = false;
    }
    if (parent_) {
        localToWorld_ = parent_->LocalToWorld() * localMatrix_;
        if (!rotationValid_) worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    } else {
        localToWorld_ = localMatrix_;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
    originValid_ = false;
    rotationValid_ = false;
}

namespace {
float LargestOf(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

const Object& Object::FarPositionAnchor(float& offset) const {
    const Object* o = this;
    offset = 0;  // how far from `o`'s position, in the space of o's placement
    while (!o->PositionCheap()) {
        offset = glm::length(o->localPosition_) + LargestOf(o->localScale_) * offset;
        o = o->parent_;
    }
    return *o;
}

float Object::OffsetFrom(const Object& anchor) const {
    float offset = 0;
    for (const Object* o = this; o && o != &anchor; o = o->parent_)
        offset = glm::length(o->localPosition_) + LargestOf(o->localScale_) * offset;
    return offset;
}

float Object::LargestStretch() const {
    float stretch = 1;
    for (const Object* a = this; a; a = a->parent_) stretch *= LargestOf(a->localScale_);
    return stretch;
}

// The last column of the product Settle works out, alone (the same bits): for a point that
// rides on a moving object and is asked only where it is.
// The object stays stale meanwhile, so its next moves need not tell its children again.
Vec3 Object::StalePosition() const {
    if (!originValid_) {
        WorkOutOrigin();
        originValid_ = true;
    }
    return Vec3(localToWorld_[3]);
}

void Object::WorkOutOrigin() const {
    const Vec4 p(localPosition_, 1);
    if (parent_) {
        const Mat4& m = parent_->LocalToWorld();
        localToWorld_[3] = m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3] * p[3];
    } else {
        localToWorld_[3] = p;
    }
}

// The rotation Settle works out, alone (the same bits): a spinning child of a spinning object
// asks for it before it turns itself.
Quat Object::StaleRotation() const {
    // (Still right after a move of the own position alone, but flagged all the same: a child may
    // work out its own from it, and must hear of the next turn.)
    if (!rotationValid_) {
        if (!positionOnly_)
            worldRotation_ = parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
        rotationValid_ = true;
    }
    return worldRotation_;
}

// Kept until the placement changes: children placed in this object's space ask for it often.
Mat4 Object::WorldToLocal() const {
    const Mat4& m = LocalToWorld();
    if (inverseDirty_) {
        worldToLocal_ = glm::inverse(m);
        inverseDirty_ = false;
    }
    return worldToLocal_;
}


Vec3 Object::LossyScale() const {
    const Mat4& m = LocalToWorld();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Object::SetPosition(const Vec3& p) {
    if (parent_) {
        SetLocalPosition(Vec3(parent_->WorldToLocal() * Vec4(p, 1)));
    } else {
        SetLocalPosition(p);
    }
}

void Object::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Object::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Object::LookAt(const Vec3& point, const Vec3& up) {
    const Vec3 dir = point - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(QuatLookRotation(dir, up));
}

void Object::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat delta = QuatFromEuler(eulerDegrees);
    if (worldSpace) {
        SetRotation(delta * Rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

void Object::Translate(const Vec3& offset, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? offset : Rotation() * offset));
}

Vec3 Object::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
Vec3 Object::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }
Vec3 Object::TransformDirection(const Vec3& local) const { return Rotation() * local; }
Vec3 Object::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

void Object::Watch(ObjectWatcher& watcher) {
    watcher_ = &watcher;
    ++watchCount_;
}

// After two Watch calls the first Unwatch changes only the count; the second clears the watcher
// and the report flag, so a later watcher hears of the first change.
void Object::Unwatch() {
    if (watchCount_ > 0 && --watchCount_ == 0) {
        watcher_ = nullptr;
        watchData_ = nullptr;
        changeReported_ = false;
    }
}

// --- Components ---

void Object::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    // The reference stays valid after the move below, since only the owning pointer changes hands.
    Component& c = *component;
    components_.push_back(std::move(component));
    world_->RefreshComponent(c);
}

void Object::DestroyComponent(Component* component) { world_->Destroy(component); }

}  // namespace engine
