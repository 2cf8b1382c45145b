#pragma once
// What a trigger or collision callback learns about the other side of a contact. Valid for the
// duration of the callback; keep `colliderRef` (not the pointers) to remember the collider.

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/collider.hpp"

#include <string_view>

namespace engine {

class Object;

struct Contact {
    Collider* collider = nullptr;  // the other collider
    Ref<Collider> colliderRef;     // the same, safe to keep
    Object* object = nullptr;      // the other collider's object
    Rigidbody* rigidbody = nullptr;  // the body the other collider moves with, if any
    std::string_view tag;          // the other object's tag
    int layer = 0;                 // the other object's layer
    bool isTrigger = false;        // a trigger contact (either side is a trigger)
    // Collisions only: where the two touch, and the direction pushing this side away from the other.
    Vec3 point{0};
    Vec3 normal{0};

    bool CompareTag(std::string_view t) const { return tag == t; }
};

}  // namespace engine
