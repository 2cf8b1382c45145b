#pragma once
// Plays through an SDL2 audio device: 44 100 Hz float stereo (SDL converts if the hardware wants
// something else). The device callback runs the Mixer on SDL's audio thread; the main thread
// changes the mixer's state only while holding SDL's device lock, and every change is a few
// stores into fixed arrays, so neither side allocates or waits long.

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/mixer.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // Starts SDL's audio subsystem and opens the default device; nullptr (and the reason in
    // `error`) when either fails. The subsystem is released again on failure and on destruction.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error);

    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return name_; }
    bool Audible() const override { return true; }
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void SetMusic(const AudioClip* clip) override;
    void SetMusicPlaying(bool playing) override;
    void SetMusicVolume(float volume) override;

    int Frequency() const { return frequency_; }
    int BufferFrames() const { return bufferFrames_; }
    // Buffers the device has asked for so far (its callback is running if this grows).
    std::uint64_t CallbackCount() const;

private:
    SdlAudioBackend() = default;
    static void Callback(void* self, std::uint8_t* stream, int length);

    std::uint32_t device_ = 0;
    std::string name_;
    int frequency_ = 0;
    int bufferFrames_ = 0;
    Mixer mixer_;                     // guarded by the device lock
    std::uint64_t callbackCount_ = 0;  // guarded by the device lock
};

}  // namespace engine
