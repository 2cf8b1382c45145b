#pragma once
// Class-wide state that belongs to a world. `Single<T>` is the `ins` of a class with one instance
// per world; `WorldValue<T>` is a class-wide value kept across scene loads. Both are declared as
// static members and read like the plain statics they replace (`Mng::ins->pool`, `ins = this`,
// `UIPlay::countTurn = 2`), but each resolves against World::Current(): two worlds in one process
// never share them, and every new world starts from the initial values, so nothing needs resetting
// by hand.

#include "engine/core/world.hpp"

#include <cassert>
#include <cstdint>
#include <utility>

namespace engine {

namespace detail {
// Remembers where the last world it was asked about keeps the value: one compare per access.
template <class T>
class WorldSlot {
public:
    template <class Make>
    T* In(World* world, Make&& make) const {
        if (!world) return nullptr;
        if (world->Id() != cachedWorld_) {
            cached_ = &world->Keep<T>(this, std::forward<Make>(make));
            cachedWorld_ = world->Id();
        }
        return cached_;
    }

private:
    mutable std::uint64_t cachedWorld_ = 0;
    mutable T* cached_ = nullptr;
};
}  // namespace detail

template <class T>
class Single {
public:
    Single() = default;
    Single(const Single&) = delete;
    Single& operator=(const Single&) = delete;

    // The instance in `world` / in the current world; nullptr when it has none.
    T* Of(World& world) const { return *slot_.In(&world, [] { return static_cast<T*>(nullptr); }); }
    T* Get() const {
        T** slot = slot_.In(World::Current(), [] { return static_cast<T*>(nullptr); });
        return slot ? *slot : nullptr;
    }
    operator T*() const { return Get(); }
    T* operator->() const {
        T* instance = Get();
        assert(instance && "no instance of this class in the current world");
        return instance;
    }
    // The instance registers itself (Awake) and leaves (OnDestroy) in the current world, which is
    // its own world while the world calls it.
    Single& operator=(T* instance) {
        if (T** slot = slot_.In(World::Current(), [] { return static_cast<T*>(nullptr); })) *slot = instance;
        return *this;
    }

private:
    detail::WorldSlot<T*> slot_;
};

template <class T>
class WorldValue {
public:
    explicit WorldValue(T initial = T{}) : initial_(std::move(initial)) {}
    WorldValue(const WorldValue&) = delete;
    WorldValue& operator=(const WorldValue&) = delete;

    T& Of(World& world) const { return *slot_.In(&world, [this] { return initial_; }); }
    // The value of the current world. With no world at all (a programming error) a scratch copy
    // of the initial value, so nothing outlives the call.
    T& Get() const {
        T* value = slot_.In(World::Current(), [this] { return initial_; });
        assert(value && "class-wide value read with no world");
        if (!value) {
            scratch_ = initial_;
            return scratch_;
        }
        return *value;
    }
    operator T&() const { return Get(); }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    WorldValue& operator=(const T& value) {
        Get() = value;
        return *this;
    }
    template <class U>
    WorldValue& operator=(U&& value) {
        Get() = std::forward<U>(value);
        return *this;
    }

private:
    T initial_;
    mutable T scratch_{};
    detail::WorldSlot<T> slot_;
};

}  // namespace engine
