#pragma once
// Components give objects their behaviour. Callbacks, in the order they come:
//   Awake       once, when the object is first active in the scene (all objects built with a
//               scene are awake, hub first by ExecutionOrder, before any Start)
//   OnEnable    each time the component becomes live (object active in hierarchy and enabled)
//   Start       once, before the first frame step after it became live
//   FixedUpdate every fixed physics step, Update every frame, LateUpdate after every Update
//   OnDisable   each time it stops being live, also just before destruction
//   OnDestroy   once, when destroyed (only if it was awake)
// Trigger and collision callbacks come from the physics layer after its step.
// Rule for timers: delayed calls and routines belong to their component; when it stops being live
// (deactivated, disabled or destroyed) they are all cancelled, and none can be started while it
// is not live. Tweens belong to their target object and die with it.

#include "engine/core/handle.hpp"
#include "engine/core/ref.hpp"

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace engine {

class Object;
class World;
class Routine;
struct Contact;

using RoutineId = std::uint32_t;

class Component {
public:
    Component();
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    World& GetWorld() const;
    Handle GetHandle() const { return handle_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in hierarchy, in the scene and enabled: receives frame steps.
    bool IsLive() const { return live_; }
    bool IsAwake() const { return awake_; }

    // Lower runs earlier in a batch of Awake calls (a scene build or a copy).
    virtual int ExecutionOrder() const { return 0; }
    // True for a component whose Update may sleep while it is out of sight (World::SetSightSleep):
    // an Update that reads only DeltaTime and the component's own state, and no LateUpdate or
    // FixedUpdate, so that replaying the missed frames on waking puts it where it would have been.
    virtual bool SleepsOutOfSight() const { return false; }
    bool IsAsleep() const { return asleep_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnCollisionExit(const Contact&) {}

    // A copy of this component with every field value; the copy belongs to no object yet.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Whether this is a `T` for a class made with ComponentOf<T, ...> (`tag` is its KindTag()):
    // Object::GetComponent<T> asks this instead of a dynamic_cast, which walks type names.
    virtual bool IsKind(const void* tag) const {
        (void)tag;
        return false;
    }

    // --- Delayed and repeating calls by operation name (game time) ---
    void Invoke(std::string_view name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delay, float interval, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();  // every call of this component
    bool IsInvoking(std::string_view name) const;

    // --- Routines (C++20 coroutines returning engine::Routine) ---
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    Component(const Component& other);

    // Which of the step callbacks a class overrides; the world only lists those.
    enum StepFlags : unsigned { kStepUpdate = 1, kStepLateUpdate = 2, kStepFixedUpdate = 4 };
    virtual unsigned StepMask() const { return 0; }

private:
    friend class Object;
    friend class World;
    friend class Scheduler;
    friend class RoutineRunner;

    Object* object_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool live_ = false;
    bool awake_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool queued_ = false;  // waiting in an open batch to go live
    int updateIndex_ = -1;
    int lateUpdateIndex_ = -1;
    int fixedUpdateIndex_ = -1;
    int sightIndex_ = -1;             // in the world's list of components that may sleep
    bool asleep_ = false;
    std::uint64_t missedFrom_ = 0;    // the first Update pass it slept through
    int pendingCalls_ = 0;     // delayed calls scheduled for this component
    int runningRoutines_ = 0;  // routines owned by this component
};

// Base for every concrete component: gives it Clone (through its copy constructor, so every
// plain member is copied) and tells the world which frame steps it needs.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

    using ComponentKind = Derived;
    static const void* KindTag() { return &kindTag_; }
    bool IsKind(const void* tag) const override { return tag == &kindTag_ || Base::IsKind(tag); }

protected:
    static inline const char kindTag_ = 0;  // its address names the class
    unsigned StepMask() const override {
        unsigned mask = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::Update), decltype(&Component::Update)>)
            mask |= Component::kStepUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::LateUpdate), decltype(&Component::LateUpdate)>)
            mask |= Component::kStepLateUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), decltype(&Component::FixedUpdate)>)
            mask |= Component::kStepFixedUpdate;
        return mask | Base::StepMask();
    }
};

// Base for an abstract component class that is looked up as such (GetComponent<Collider> finds a
// box or a sphere): gives it a kind tag as ComponentOf does, so the look-up needs no dynamic_cast.
// Its concrete classes are made with ComponentOf<T, TheAbstractClass>.
template <class Derived, class Base = Component>
class AbstractComponentOf : public Base {
public:
    using Base::Base;

    using ComponentKind = Derived;
    static const void* KindTag() { return &kindTag_; }
    bool IsKind(const void* tag) const override { return tag == &kindTag_ || Base::IsKind(tag); }

protected:
    static inline const char kindTag_ = 0;  // its address names the class
};

// A class made with ComponentOf<T, ...> or AbstractComponentOf<T, ...> itself (not a subclass of
// one).
template <class T>
concept ComponentKindOf = requires { typename T::ComponentKind; } && std::is_same_v<typename T::ComponentKind, T>;

// A member that is not copied with its component: the copy starts with a default value.
// For run-time state such as a physics body or a GPU handle.
template <class T>
class Transient {
public:
    Transient() = default;
    Transient(const Transient&) : value_() {}
    Transient& operator=(const Transient&) { return *this; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace engine
