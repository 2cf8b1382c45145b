#pragma once
// Feedback shared by the gameplay rules: a sound by index through the live sound player, one
// short vibration when the saved "Vibrate" setting is 1, the HUD's gold reward and the pooled
// bullet-hit effect.

#include "engine/core/math.hpp"
#include "game/base/sound_index.hpp"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace trailshot {

void PlayGameSound(sound::Id index);
void VibrateIfOn(engine::World& world);
// Through the HUD's flying coin; straight into the run's gold when the scene has no HUD.
void RewardGold(int amount);
// A bullet-hit effect from the pool, placed and started.
void PlayBulletHit(const engine::Vec3& at);
// The shot bullet a target was hit by: the object carrying the shot's component, or the collider's.
engine::Object& ShotOf(engine::Object& colliderObject);

}  // namespace trailshot
