#include "game/run/hazards.hpp"

#include "engine/physics/shape_colliders.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"

#include <cmath>

namespace trailshot {

namespace {
constexpr float kRingRadius = 1.45f;
// The wall's end pieces are modelled for this width.
constexpr float kBulkheadModelWidth = 4.450537f;
}  // namespace

void Turntable::Init() {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!pool || count <= 0) return;
    engine::Object& self = GetObject();
    float scaleX = self.LocalScale().x;
    if (scaleX == 0) scaleX = 1;
    float step = 360.0f / static_cast<float>(count);
    float angle = 0;
    // The ring lies flat on the disc (the turntable's up is its local y; the ring grows with the
    // disc), angle 0 straight ahead, and every item keeps the size its own template gives it
    // whatever the turntable's scale, so
    // a ring bullet is picked up, and a ring nail hurts, only by running over it.
    for (int i = 0; i < count; ++i, angle += step) {
        engine::Object* item = nullptr;
        if (isBullet) {
            if (BulletItem* b = pool->GetBulletItem(&self)) item = &b->GetObject();
        } else {
            if (Nail* n = pool->GetNail(&self)) item = &n->GetObject();
        }
        if (!item) continue;
        const float own = item->LocalScale().x;  // as the template made it
        const float scale = own / scaleX;
        float radians = angle * engine::kDegToRad;
        item->SetLocalPosition({std::sin(radians) * kRingRadius, ringHeight, std::cos(radians) * kRingRadius});
        item->SetLocalEulerAngles({0, 0, 0});
        item->SetLocalScale({scale, scale, scale});
    }
}

void Bulkhead::Init() {
    float s = GetObject().LocalScale().x;
    if (s == 0) return;  // a zero-width wall: nothing to fit
    float a = kBulkheadModelWidth / s;
    for (auto& border : borders)
        if (border) border->SetLocalScale({a, 1, 1});
    // The zone reaches past the wall's free end by one unit, whatever the wall's width.
    if (auto* zone = boxCol ? boxCol->GetComponent<engine::BoxCollider>() : nullptr) {
        zone->center = {a * 0.1766375f, 0.0146091f, 2.491647e-16f};
        zone->size = {a * 0.404265f + 1, zone->size.y, zone->size.z};
    }
}

void LineHalf::Init(bool left) {
    isLeft = left;
    if (!left) return;
    if (border) border->SetLocalPosition({-0.09375f, -0.001000047f, 0});
    if (auto* col = boxCol ? boxCol->GetComponent<engine::BoxCollider>() : nullptr) col->center = {-0.09f, 0, 0};
}

}  // namespace trailshot
