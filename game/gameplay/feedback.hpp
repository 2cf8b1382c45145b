#pragma once
// Feedback shared by the gameplay rules: a sound by index through the live sound player, and one
// short vibration when the saved "Vibrate" setting is 1.

namespace engine {
class World;
}

namespace trailshot {

void PlayGameSound(int index);
void VibrateIfOn(engine::World& world);

}  // namespace trailshot
