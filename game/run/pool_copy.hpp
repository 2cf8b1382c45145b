#pragma once
// How the pools copy templates and find idle members; shared by every pool of the game.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/util/log.hpp"

#include <cassert>
#include <vector>

namespace trailshot::pooling {

// A copy of the template object under `parent` with the template's local placement.
inline engine::Object* CopyObject(engine::World& world, const engine::Object* original, engine::Object* parent,
                                  const char* what) {
    // A pool reached through another world's hub would hang its copies in that world.
    assert((!parent || &parent->GetWorld() == &world) && "a pool copies under an object of another world");
    if (!original) {
        engine::Log::Error("MngPool: no {} template in the scene", what);
        return nullptr;
    }
    assert(parent && "a pool is used before the scene gave it its parents");
    return world.Instantiate(*original, parent);
}

template <class T>
T* Copy(engine::World& world, const engine::Ref<T>& prefab, engine::Object* parent, const char* what) {
    const T* original = prefab.Get();
    engine::Object* copy = CopyObject(world, original ? &original->GetObject() : nullptr, parent, what);
    return copy ? copy->GetComponent<T>() : nullptr;
}

template <class T>
T* CopyAt(engine::World& world, const std::vector<engine::Ref<T>>& prefabs, int index, engine::Object* parent,
          const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= prefabs.size()) {
        engine::Log::Error("MngPool: {} template {} does not exist ({} templates)", what, index, prefabs.size());
        return nullptr;
    }
    return Copy(world, prefabs[static_cast<std::size_t>(index)], parent, what);
}

// The idle test of most pools, made once and shared by every search.
inline constexpr auto kInactive = [](const engine::Component& c) { return !c.GetObject().ActiveSelf(); };

// The first idle member, searching from the start so low positions are reused first. Members are
// given back by deactivating them; one destroyed by its user is a bug (the pool would copy the
// template again on every later call), caught here in debug builds.
template <class T, class Idle>
T* FirstIdle(const std::vector<engine::Ref<T>>& list, const Idle& idle) {
    for (const engine::Ref<T>& member : list) {
        T* t = member.Get();
        assert(t && !t->GetObject().IsDestroyed() && "a pooled object was destroyed: give it back by deactivating it");
        if (t && idle(*t)) return t;
    }
    return nullptr;
}

template <class T>
T* Record(std::vector<engine::Ref<T>>& list, T* created) {
    if (created) list.emplace_back(created);
    return created;
}

}  // namespace trailshot::pooling
