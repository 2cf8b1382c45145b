#pragma once
// Ref<T>: a reference from a component field to an object or a component. It reads as null once
// the target is destroyed, and when a hierarchy is copied every Ref that pointed inside the
// original is pointed at the matching part of the copy. Components therefore keep plain Ref
// members and copying needs no code per field.

#include "engine/core/handle.hpp"

#include <cassert>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class Component;

class RefBase;

// Active while a hierarchy is being copied: every Ref copied meanwhile is recorded for remapping.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Current() { return current_; }

    void MapObject(const Object* from, Object* to) { objects_[from] = to; }
    void MapComponent(const Component* from, Component* to) { components_[from] = to; }
    void Track(RefBase* ref) { refs_.push_back(ref); }
    void Untrack(RefBase* ref);
    // Points every recorded Ref at the copy of its target, when the target was copied.
    void Remap();

private:
    static inline CloneContext* current_ = nullptr;
    CloneContext* previous_ = nullptr;
    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const Component*, Component*> components_;
    std::vector<RefBase*> refs_;
};

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other) : target_(other.target_), handle_(other.handle_), kind_(other.kind_) {
        if (CloneContext* ctx = CloneContext::Current()) ctx->Track(this);
    }
    RefBase& operator=(const RefBase& other) {
        target_ = other.target_;
        handle_ = other.handle_;
        kind_ = other.kind_;
        return *this;
    }
    ~RefBase() {
        if (CloneContext* ctx = CloneContext::Current()) ctx->Untrack(this);
    }

    bool IsSet() const { return HandleTable::IsAlive(handle_); }
    Handle GetHandle() const { return handle_; }

protected:
    enum class Kind : unsigned char { None, Object, Component };
    void SetObject(Object* object);
    void SetComponent(Component* component);
    void* Raw() const { return HandleTable::IsAlive(handle_) ? target_ : nullptr; }

private:
    friend class CloneContext;
    void* target_ = nullptr;
    Handle handle_{};
    Kind kind_ = Kind::None;
};

template <class T>
class Ref : public RefBase {
    static constexpr bool kIsObject = std::is_same_v<std::remove_const_t<T>, Object>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }  // NOLINT: implicit, like a pointer
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Set(nullptr);
        return *this;
    }

    T* Get() const {
        if constexpr (kIsObject) {
            return static_cast<T*>(Raw());
        } else {
            return static_cast<T*>(static_cast<Component*>(Raw()));
        }
    }
    // Dereferencing a reference that names nothing (never set, or its target destroyed) is a bug.
    T* operator->() const {
        T* target = Get();
        assert(target && "dereferenced an empty Ref");
        return target;
    }
    T& operator*() const {
        T* target = Get();
        assert(target && "dereferenced an empty Ref");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }  // NOLINT: reads like a pointer

private:
    void Set(T* target) {
        if constexpr (kIsObject) {
            SetObject(const_cast<Object*>(target));
        } else {
            SetComponent(const_cast<Component*>(static_cast<const Component*>(target)));
        }
    }
};

}  // namespace engine
