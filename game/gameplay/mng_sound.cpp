#include "game/gameplay/mng_sound.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"

namespace trailshot {

// Persistence across scene loads and the music fade come with the sound player's own rules.
void MngSound::Awake() {
    if (!ins) ins = this;
}

void MngSound::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void MngSound::PlaySound(int index) {
    if (!checkSound || index < 0 || static_cast<std::size_t>(index) >= clip.size()) return;
    if (engine::Audio* audio = GetWorld().GetService<engine::Audio>())
        audio->PlayOneShot(clip[static_cast<std::size_t>(index)], 1.0f, index);
}

void MngSound::PlayMusic() {}
void MngSound::StopMusic() {}

}  // namespace trailshot
