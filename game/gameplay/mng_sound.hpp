#pragma once
// The sound player: one persistent instance reached through ins plays the game's sounds by index
// (0 to 16) and the looping music. Effects are audible while checkSound is set. Each one-shot is
// played with its sound index as the audio tag, so the engine's play records name the game sound.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

#include <vector>

namespace trailshot {

class MngSound : public engine::ComponentOf<MngSound> {
public:
    static inline MngSound* ins = nullptr;
    static inline bool checkSound = true;  // effects audible (saved "Sound" is 1)

    std::vector<engine::AudioClipId> clip;  // indexed by sound index

    void Awake() override;
    void OnDestroy() override;

    // One shot of sound `index` when checkSound is set.
    void PlaySound(int index);
    void PlayMusic();
    void StopMusic();
};

}  // namespace trailshot
