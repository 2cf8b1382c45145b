#include "content/runner_physics.hpp"

#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_colliders.hpp"

namespace trailshot::content {

namespace {
// The runner's box: about a person's size, its feet at the object's origin.
constexpr engine::Vec3 kRunnerSize{0.8f, 1.8f, 0.8f};
// A chain bullet's ball is the cartridge lying on its side, centred on the object: the bullets
// turn toward the one ahead, and a ball off the centre would swing into the road as they pitch,
// so the road would throw them up in a wave down the chain.
constexpr float kChainRadius = 0.11f;
}  // namespace

void DefineRunnerLayers(engine::World& world) {
    world.DefineLayer(kRunnerLayer, "Player");
    world.DefineLayer(kChainBulletLayer, "BulletChain");
}

void ApplyRunnerLayerMatrix(engine::World& world) {
    auto* physics = world.GetSystem<engine::PhysicsSystem>();
    if (!physics) return;
    physics->SetLayersCollide(kChainBulletLayer, kChainBulletLayer, false);
    physics->SetLayersCollide(kChainBulletLayer, kRunnerLayer, false);
}

void AddRunnerBody(engine::Object& runner) {
    runner.SetLayer(kRunnerLayer);
    auto* body = runner.AddComponent<engine::Rigidbody>();
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    auto* box = runner.AddComponent<engine::BoxCollider>();
    box->size = kRunnerSize;
    box->center = {0, kRunnerSize.y / 2, 0};
}

void AddChainBulletBody(engine::Object& bullet) {
    bullet.SetLayer(kChainBulletLayer);
    auto* body = bullet.AddComponent<engine::Rigidbody>();
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    auto* ball = bullet.AddComponent<engine::SphereCollider>();
    ball->radius = kChainRadius;
    ball->center = {0, 0, 0};
}

}  // namespace trailshot::content
