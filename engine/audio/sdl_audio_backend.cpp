/*
 * Opens an SDL audio device and feeds it from a Mixer, or falls back to the null backend when that
 * fails. Open sets everything up while the device is paused and unpauses it last. From then on
 * SDL's callback pulls mixed buffers on its own thread, and each request from the game changes the
 * mixer under the device lock.
 */
#include "engine/audio/sdl_audio_backend.hpp"

#include <SDL.h>

#include <span>

namespace engine {

namespace {

// Holds the device lock for one small state change.
class DeviceLock {
public:
    // SDL holds this same lock while it runs the callback, so a change cannot land in the middle
    // of a Mix. The lock goes at the end of the scope, after a return value has been copied.
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: low enough for a gun shot to feel immediate

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    auto fail = [error](const char* what) -> std::unique_ptr<SdlAudioBackend> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio did not start");

    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::Callback;
    // The callback keeps this raw address. Moving the unique_ptr out to the caller does not move
    // the object, so it stays valid.
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so the callback always
    // sees 44 100 Hz float stereo.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->device_ == 0) {
        // The message is built before the subsystem closes, as closing it could replace SDL's last
        // error.
        auto result = fail("no audio device");
        // The backend's destructor skips its own release while device_ is 0, so the subsystem is
        // released once on this path.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->name_ = std::string("sdl:") + (driver ? driver : "unknown");
    backend->frequency_ = have.freq;
    backend->bufferFrames_ = have.samples;
    // SDL opens devices paused. Starting only now means that the first callback finds the fields
    // above filled in.
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        // Must come before the members go: the callback uses mixer_ until the device is closed.
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // SDL gives the length in bytes: 1024 stereo frames are 8192 bytes, so 2048 floats.
    const auto floats = static_cast<std::size_t>(length) / sizeof(float);
    backend->mixer_.Mix(std::span<float>(reinterpret_cast<float*>(stream), floats));
    // Needs no DeviceLock, because SDL already holds the lock around the callback.
    ++backend->callbackCount_;
}

void SdlAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    DeviceLock lock(device_);
    mixer_.Start(clip, volume);
}

void SdlAudioBackend::SetMusic(const AudioClip* clip) {
    DeviceLock lock(device_);
    mixer_.SetMusic(clip);
}

void SdlAudioBackend::SetMusicPlaying(bool playing) {
    DeviceLock lock(device_);
    mixer_.SetMusicPlaying(playing);
}

void SdlAudioBackend::SetMusicVolume(float volume) {
    DeviceLock lock(device_);
    mixer_.SetMusicVolume(volume);
}

std::uint64_t SdlAudioBackend::CallbackCount() const {
    DeviceLock lock(device_);
    return callbackCount_;
}

std::unique_ptr<AudioBackend> OpenBestAudioBackend(std::string* message) {
    std::string reason;
    if (auto sdl = SdlAudioBackend::Open(&reason)) {
        if (message) *message = std::string(sdl->Name()) + ", " + std::to_string(sdl->Frequency()) + " Hz";
        return sdl;
    }
    // Open has filled in the reason on this path, so the message says why there is no sound.
    if (message) *message = "silent (" + reason + ")";
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
