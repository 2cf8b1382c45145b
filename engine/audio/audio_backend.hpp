#pragma once
// Where Audio's requests end up: a device that mixes them, or nothing at all. Calls come from the
// main thread only; clips passed in stay alive and unchanged until the backend is destroyed.

#include "engine/audio/audio_clip.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;  // e.g. "null", "sdl:pulseaudio"
    // True when something will actually be heard (or at least mixed).
    virtual bool Audible() const = 0;

    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    virtual void SetMusic(const AudioClip* clip) = 0;  // nullptr: no music
    virtual void SetMusicPlaying(bool playing) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

// Headless runs, servers and CI: accepts everything and mixes nothing.
class NullAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "null"; }
    bool Audible() const override { return false; }
    void PlayOneShot(const AudioClip&, float) override {}
    void SetMusic(const AudioClip*) override {}
    void SetMusicPlaying(bool) override {}
    void SetMusicVolume(float) override {}
};

// The SDL device when one opens, otherwise the null backend. Never fails: when it falls back,
// `message` (if given) says why; when SDL opens, it says which driver and format.
std::unique_ptr<AudioBackend> OpenBestAudioBackend(std::string* message = nullptr);

}  // namespace engine
