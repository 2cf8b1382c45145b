#pragma once
// The physics the runner's rules rely on: the runner's dynamic body (gravity decides its height,
// the script its x and z) with a box that enters the track's triggers and stands on "Ground";
// chain bullets' small bodies on their own layer, so they fall, jump and land with the runner
// but never push it or each other.

#include "content/template_kit.hpp"

namespace trailshot::content {

inline constexpr int kRunnerLayer = 9;        // "Player"
inline constexpr int kChainBulletLayer = 10;  // "BulletChain"

// Names the layers above.
void DefineRunnerLayers(engine::World& world);
// Chain bullets pass through the runner and each other (needs the physics system).
void ApplyRunnerLayerMatrix(engine::World& world);
void AddRunnerBody(engine::Object& runner);
void AddChainBulletBody(engine::Object& bullet);

}  // namespace trailshot::content
