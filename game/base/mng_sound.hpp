#pragma once
// The sound player: one persistent instance reached through ins plays the game's sounds by index
// (0 to 16, see sound_index.hpp) and the looping music with a one-second fade in and out. Effects
// are audible while checkSound is set; the music follows the "Music" setting, not checkSound.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/tween.hpp"
#include "game/base/sound_index.hpp"

#include <vector>

namespace engine {
class Audio;
}

namespace trailshot {

class MngSound : public engine::ComponentOf<MngSound> {
public:
    static inline engine::Single<MngSound> ins;                // one per world
    static inline engine::WorldValue<bool> checkSound{true};  // effects audible (saved "Sound" is 1)
    static constexpr float kMusicFadeSeconds = 1;

    std::vector<engine::AudioClipId> clip;  // indexed by sound index; at least 17 entries
    engine::AudioClipId music;              // the looping music

    // The first instance becomes ins, survives scene loads and reads "Sound"; a later one
    // destroys itself.
    void Awake() override;
    void OnDestroy() override;

    // One shot of sound `index` when checkSound is set (overlapping earlier ones).
    void PlaySound(sound::Id index);
    // Starts the music and raises its volume from 0 to 1 over a second.
    void PlayMusic();
    // Lowers the music from 1 to 0 over a second, then stops it.
    void StopMusic();

private:
    engine::Audio* Output() const;
    engine::Transient<engine::TweenRef> fade;
};

}  // namespace trailshot
