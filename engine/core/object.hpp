#pragma once
// Objects of the scene graph: a name, a tag, a layer, an active flag, a transform, a parent with an
// ordered list of children, and components. Objects are created and destroyed through the World.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Object;

// A system that mirrors objects (physics) and must notice when one moves or changes layer,
// without visiting every object each step.
class ObjectWatcher {
public:
    // The first change after the object's TransformVersion was last read: its placement (or a
    // parent's) or its layer. Called in the middle of the change: note the object, read it later.
    virtual void ObjectChanged(Object& object) = 0;

protected:
    ~ObjectWatcher() = default;
};

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& GetWorld() const { return *world_; }
    Handle GetHandle() const { return handle_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ReportChange();
    }

    // --- Activity ---
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Part of the running scene (templates are not: they never wake or step).
    bool InScene() const { return inScene_; }
    bool IsDestroyed() const { return destroyed_; }

    // --- Hierarchy ---
    Object* Parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays, else keeps the local values.
    void SetParent(Object* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children_.size(); }
    // Room for `count` children, made at a load so that objects parented here mid-run take no heap block.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    Object* Child(std::size_t index) const;
    Object* FindChild(std::string_view name) const;  // direct child by name
    // A descendant by a path of names separated by '/': "Body/Gun/Muzzle".
    Object* Find(std::string_view path) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    bool IsChildOf(const Object* ancestor) const;  // true for itself too

    // --- Transform ---
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    // SetLocalRotation(q) given glm::normalize(q), as the object keeps it: for a caller that keeps
    // the normalised turn of a value it sets again and again (an animated angle).
    void SetKeptLocalRotation(const Quat& normalized);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(QuatFromEuler(e)); }

    Vec3 Position() const { return !worldDirty_ || originValid_ ? Vec3(localToWorld_[3]) : StalePosition(); }
    Quat Rotation() const { return worldDirty_ ? StaleRotation() : worldRotation_; }
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return ForwardOf(Rotation()); }
    Vec3 Right() const { return RightOf(Rotation()); }
    Vec3 Up() const { return UpOf(Rotation()); }
    // Turns forward (+z) toward the point, keeping +y up as far as possible.
    void LookAt(const Vec3& point, const Vec3& up = Vec3(0, 1, 0));
    // Rotates by Euler degrees about the object's own axes (or the world's).
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void Translate(const Vec3& offset, bool worldSpace = true);

    const Mat4& LocalToWorld() const {
        if (worldDirty_) Settle();
        return localToWorld_;
    }
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;
    // Grows whenever the world placement changes (own or a parent's); lets systems such as
    // physics notice that a script moved the object.
    std::uint64_t TransformVersion() const {
        LocalToWorld();  // reading the version settles the placement, so later moves count again
        changeReported_ = false;
        return transformVersion_;
    }
    // Versions read without settling the placement or letting the next move be reported again
    // (TransformVersion does both).
    // The scale versions of the object and all its ancestors added up: it grows whenever the
    // world scale may have changed (a new local scale or a new parent on the way up).
    std::uint64_t PeekScaleVersion() const { return SumUpTheChain(&Object::scaleVersion_); }
    // The versions of the object and all its ancestors added up, read the same way: it grows with
    // every change of the world placement, also while a stale ancestor no longer passes its
    // changes down (so the object's own version stays).
    std::uint64_t PeekPlacementVersion() const { return SumUpTheChain(&Object::transformVersion_); }
    // What can carry this object away from `anchor` (itself or an ancestor), in two sums: `own`,
    // the offset versions from this object up to `anchor` (they grow with a new local position,
    // local scale or parent; a turn only swings the object about `anchor`), and `above`, the
    // placement versions of every ancestor of `anchor` (any change there moves `anchor`). While
    // both and the world's HierarchyVersion stay, the object stays within
    // anchor.LargestStretch() * OffsetFrom(anchor) of where `anchor` was, and its own
    // LargestStretch stays.
    struct ReachVersion {
        std::uint64_t own = 0, above = 0;
        friend bool operator==(const ReachVersion&, const ReachVersion&) = default;
    };
    ReachVersion PeekReachVersion(const Object* anchor) const {
        ReachVersion v;
        const Object* o = this;
        for (; o && o != anchor; o = o->parent_) v.own += o->offsetVersion_;
        if (!o) return v;
        v.own += o->offsetVersion_;
        for (o = o->parent_; o; o = o->parent_) v.above += o->transformVersion_;
        return v;
    }
    // How far this object's position may be from that of `anchor` (itself or an ancestor) turned
    // any way, in the space of anchor's placement: the lengths of the local positions on the way,
    // each stretched by the scales below it.
    float OffsetFrom(const Object& anchor) const;
    // Where the world position is, found without working out any stale placement of a parent:
    // within LargestStretch() * `offset` of the position of the object returned, the nearest one
    // from this one up whose position is cheap to know (`offset` is 0 when that is this one).
    // Float rounding may put it a hair farther.
    const Object& PositionAnchor(float& offset) const {
        offset = 0;
        return PositionCheap() ? *this : FarPositionAnchor(offset);
    }
    // The most this object's world placement stretches a length: the product of the largest
    // scale of it and of each ancestor.
    float LargestStretch() const;
    // One watcher per object, counted: each Watch is undone by one Unwatch. The watcher may keep
    // a pointer of its own on the object (what it mirrors the object with).
    void Watch(ObjectWatcher& watcher);
    void Unwatch();
    void* WatchData() const { return watchData_; }
    void SetWatchData(void* data) { watchData_ = data; }

    // --- Components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = As<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (T* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    // On itself or a descendant, depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && inScene_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && inScene_) return;
        GetComponents<T>(out);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // On itself or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t i) const { return components_[i].get(); }
    void DestroyComponent(Component* component);  // at the end of the frame

private:
    friend class World;
    friend class Component;
    Object(World& world, std::string name);

    // The component as a T, or null: the same answer as a dynamic_cast, faster for the classes
    // made with ComponentOf.
    template <class T>
    static T* As(Component* c) {
        if constexpr (ComponentKindOf<T>) {
            return c->IsKind(T::KindTag()) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    void MarkWorldDirty() {
        ++transformVersion_;
        ReportChange();
        positionOnly_ = false;
        // A rotation worked out while stale may have been read by a child for its own (a child's
        // position settles the parent whole instead).
        const bool rotationWorkedOut = rotationValid_;
        originValid_ = false;
        rotationValid_ = false;
        if (worldDirty_ && !rotationWorkedOut) return;  // children of a dirty object are dirty already
        worldDirty_ = true;
        inverseDirty_ = true;
        if (!children_.empty()) MarkChildrenDirty();
    }
    // A counter of the object and of every ancestor, added up.
    template <class Counter>
    std::uint64_t SumUpTheChain(Counter Object::*counter) const {
        std::uint64_t sum = 0;
        for (const Object* o = this; o; o = o->parent_) sum += o->*counter;
        return sum;
    }
    void MarkChildrenDirty();
    void KeepLocalRotation(const Quat& normalized);  // a new one
    void MarkKeepingOrigin();  // MarkWorldDirty for a change of the own rotation or scale
    // The placement worked out anew (it is stale), whole or only the part asked for.
    void Settle() const;
    Vec3 StalePosition() const;
    // Worked out, or only a product with a parent's placement that is worked out.
    bool PositionCheap() const { return !worldDirty_ || originValid_ || !parent_ || !parent_->worldDirty_; }
    const Object& FarPositionAnchor(float& offset) const;  // PositionAnchor past this one
    void WorkOutOrigin() const;  // the matrix's last column, from the parent's placement
    Quat StaleRotation() const;
    void MarkWrittenUnchanged();
    void ReportChange() {
        if (watcher_ && !changeReported_) {
            changeReported_ = true;
            watcher_->ObjectChanged(*this);
        }
    }
    void RefreshActiveInHierarchy();

    World* world_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inScene_ = false;
    bool persistent_ = false;
    bool destroyed_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    // While askedKnown_, the value SetLocalRotation was last given, of which localRotation_ is the
    // normalized form: the same value again (a heading held every frame) needs no normalizing.
    Quat askedLocalRotation_{1, 0, 0, 0};
    bool askedKnown_ = true;
    Vec3 localScale_{1, 1, 1};
    std::uint32_t scaleVersion_ = 0;   // grows with each new local scale and each new parent
    std::uint32_t offsetVersion_ = 0;  // and with each new local position
    // ComposeTrs of the local values, kept while they stay: a child of a moving object needs
    // only the product with its parent's new placement.
    mutable Mat4 localMatrix_{1.0f};
    mutable bool localMatrixDirty_ = true;
    mutable Mat4 localToWorld_{1.0f};
    mutable Mat4 worldToLocal_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool worldDirty_ = true;    // the placement is stale (and so are the children's)
    mutable bool inverseDirty_ = true;  // worldToLocal_ is stale
    // Stale only because the own local position moved since the placement was worked out.
    mutable bool positionOnly_ = false;
    // While the placement is stale, parts of it already worked out for a caller that wanted only
    // them: the world position (the matrix's last column) or the world rotation.
    mutable bool originValid_ = false;
    mutable bool rotationValid_ = false;
    std::uint64_t transformVersion_ = 0;
    ObjectWatcher* watcher_ = nullptr;
    void* watchData_ = nullptr;
    int watchCount_ = 0;
    mutable bool changeReported_ = false;  // until TransformVersion is read again
};

}  // namespace engine
