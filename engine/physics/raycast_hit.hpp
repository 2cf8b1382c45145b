#pragma once
// The nearest thing a ray met.

#include "engine/core/math.hpp"

namespace engine {

class Collider;
class Object;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};       // of the surface hit, facing the ray
    float distance = 0;   // from the ray's origin
    Collider* collider = nullptr;
    Object* object = nullptr;  // the collider's object
};

}  // namespace engine
