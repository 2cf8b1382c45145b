#pragma once
// A sound the game can play: mono float samples at the one rate the whole audio path runs at.
// Clips are immutable once handed to Audio, which is what lets the mixer read them from the
// audio thread without copying or locking.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 44100;  // frames per second everywhere in the audio path

struct AudioClip {
    std::string name;
    std::vector<float> samples;  // mono, nominally in [-1, 1]

    double Seconds() const { return static_cast<double>(samples.size()) / kAudioSampleRate; }
};

// A clip added to Audio. The default value names no clip.
struct AudioClipId {
    int index = -1;

    bool Valid() const { return index >= 0; }
    friend bool operator==(AudioClipId, AudioClipId) = default;
};

}  // namespace engine
