// Rays against the colliders, filtered by a layer mask and a maximum length.
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/physics_world.hpp"
#include "engine/physics/raycast_hit.hpp"

#include <cmath>

namespace engine::detail {

namespace {

// Closest hit among the layers of the mask, triggers only when asked; remembers the compound
// child that was hit so the right collider of a body is reported.
struct MaskedClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    MaskedClosestRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layers(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers || object->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    std::uint32_t layers;
    bool hitTriggers;
    int childIndex = -1;
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit, bool hitTriggers) {
    const float length = glm::length(ray.direction);
    if (!(maxDistance > 0) || !(length > 0) || !std::isfinite(length)) return false;
    const Vec3 direction = ray.direction / length;
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    Sync(true);
    if (aabbsStale_) {
        // Bodies moved in the last step; their bounds in the broadphase are from before it.
        dynamics_.updateAabbs();
        aabbsStale_ = false;
    }
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + direction * reach);
    MaskedClosestRay callback(from, to, mask.bits, hitTriggers);
    dynamics_.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    ColliderRecord* rec = Resolve(callback.m_collisionObject, callback.childIndex);
    if (!rec) return false;
    hit.point = FromBt(callback.m_hitPointWorld);
    btVector3 n = callback.m_hitNormalWorld;
    if (n.length2() > 0) n.normalize();
    hit.normal = FromBt(n);
    hit.distance = static_cast<float>(callback.m_closestHitFraction) * reach;
    hit.collider = rec->collider;
    hit.object = &rec->collider->GetObject();
    return true;
}

}  // namespace engine::detail
