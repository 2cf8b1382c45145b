#pragma once
// The game's sounds, made in code when the game starts: one clip per sound index (in the
// order of game/base/sound_index.hpp) and a cheerful music loop.

#include "engine/audio/audio.hpp"
#include "engine/audio/synth.hpp"
#include "game/base/sound_index.hpp"

#include <array>
#include <string_view>

namespace trailshot::content {

struct SoundBank {
    std::array<engine::AudioClipId, sound::kCount> effects{};
    engine::AudioClipId music;
};

// The samples of effect `index` (0 to 16) and its name; an empty buffer for other indices.
engine::synth::Samples SynthesizeEffect(int index);
std::string_view EffectName(int index);
engine::synth::Samples SynthesizeMusic();

// Synthesizes every clip into `audio` once.
SoundBank AddGameSounds(engine::Audio& audio);

}  // namespace trailshot::content
