#pragma once
// The software mixer behind every audible backend: a fixed set of one-shot voices plus one looping
// music source, mixed into interleaved stereo floats. It owns no device and never allocates, so the
// audio callback can call Mix directly and tests can call it with a plain buffer.
//
// Not thread-safe by itself: the SDL backend holds the device lock around every call.

#include "engine/audio/audio_clip.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

struct MixVoice {
    const AudioClip* clip = nullptr;
    std::size_t position = 0;  // next sample of the clip to play
    float volume = 1.0f;
    std::uint64_t serial = 0;  // start order: smaller is older
};

class Mixer {
public:
    // Enough for a burst of gun shots over pickups and breaks; past it the oldest voice gives way.
    static constexpr int kMaxVoices = 32;

    // Starts `clip` from its beginning. With every voice busy, the oldest one is replaced. An empty
    // clip starts nothing. The clip must outlive the voice.
    void Start(const AudioClip& clip, float volume);
    void StopVoices();
    std::span<const MixVoice> Voices() const { return {voices_.data(), static_cast<std::size_t>(voiceCount_)}; }

    // The music clip (nullptr for none); changing it rewinds to the start.
    void SetMusic(const AudioClip* clip);
    // Playing starts from the beginning when the music was stopped; playing music carries on.
    void SetMusicPlaying(bool playing);
    // Clamped to [0, 1]. A change is ramped across the next mixed buffer so fades do not click.
    void SetMusicVolume(float volume);
    bool MusicPlaying() const { return musicPlaying_; }
    std::size_t MusicPosition() const { return musicPosition_; }

    // The master bus never goes above this: louder sums are turned down at once and come back
    // up over kLimiterReleaseSeconds, so overlapping effects duck instead of clipping.
    static constexpr float kLimiterCeiling = 0.89f;  // about -1 dBFS
    static constexpr float kLimiterReleaseSeconds = 0.15f;

    // Overwrites `interleavedStereo` (left, right, left, ...) with the next frames of every voice
    // and the music through the master limiter (within ±kLimiterCeiling), and advances them. Voices that reach their clip's end stop;
    // the music wraps to its start without a gap. An odd trailing float is cleared.
    void Mix(std::span<float> interleavedStereo);

private:
    void MixVoices(float* out, std::size_t frames);
    void MixMusic(float* out, std::size_t frames);
    void Limit(float* out, std::size_t frames);

    std::array<MixVoice, kMaxVoices> voices_{};
    int voiceCount_ = 0;
    std::uint64_t nextSerial_ = 1;

    const AudioClip* music_ = nullptr;
    std::size_t musicPosition_ = 0;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.0f;         // what the owner asked for
    float musicAppliedVolume_ = 1.0f;  // where the last buffer ended
    bool musicVolumeSnap_ = true;      // fresh start: no ramp from a stale level
    float limiterGain_ = 1.0f;         // the master limiter's gain where the last buffer ended
};

}  // namespace engine
