#pragma once
// The game's sounds, made in code when the game starts: one clip per sound index (0 to 16, in
// the order of the table in game/base/sound_index.hpp) and a cheerful music loop.

#include "engine/audio/audio.hpp"
#include "engine/audio/synth.hpp"

#include <array>
#include <string_view>

namespace trailshot::content {

inline constexpr int kSoundCount = 17;

struct SoundBank {
    std::array<engine::AudioClipId, kSoundCount> effects{};
    engine::AudioClipId music;
};

// The samples of effect `index` (0 to 16) and its name; an empty buffer for other indices.
engine::synth::Samples SynthesizeEffect(int index);
std::string_view EffectName(int index);
engine::synth::Samples SynthesizeMusic();

// Synthesizes every clip into `audio` once.
SoundBank AddGameSounds(engine::Audio& audio);

}  // namespace trailshot::content
