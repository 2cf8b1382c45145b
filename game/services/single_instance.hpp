#pragma once
// The rule every persistent service follows when it wakes: the first instance becomes `ins` and
// survives scene loads; a later copy destroys itself.

#include "engine/core/class_wide.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace trailshot {

// True when `self` is (now) the instance; false when it is a later copy, destroyed at frame end.
template <class T>
bool BecomeSingleInstance(T* self, engine::Single<T>& ins) {
    if (T* current = ins; current && current != self) {
        self->GetWorld().Destroy(&self->GetObject());
        return false;
    }
    ins = self;
    self->GetWorld().DontDestroyOnLoad(&self->GetObject());
    return true;
}

}  // namespace trailshot
