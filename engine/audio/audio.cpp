/*
 * Keeps the table of clips and the record of plays, and passes playback requests on to the
 * backend. A clip id is an index into the table, and clips are only ever appended, so an id stays
 * good for the life of the object. PlayOneShot and SetMusic look the id up first, so the backend
 * does not see an unknown one.
 */
#include "engine/audio/audio.hpp"

#include "engine/util/log.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Audio::Audio(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    plays_.reserve(kReservedPlays);
}

// Ends the backend while the clips it may still be reading are alive.
Audio::~Audio() { backend_.reset(); }

AudioClipId Audio::AddClip(AudioClip clip) {
    std::size_t bad = 0;
    for (float& sample : clip.samples) {
        if (!std::isfinite(sample)) {
            sample = 0.0f;
            ++bad;
        }
    }
    if (bad > 0) {
        Log::Error("audio clip \"{}\": {} of {} samples are not finite numbers; they play as silence", clip.name,
                   bad, clip.samples.size());
    }
    // Each clip has its own allocation: when the table grows, only the pointers move, and the
    // address the backend holds stays valid.
    clips_.push_back(std::make_unique<const AudioClip>(std::move(clip)));
    return AudioClipId{static_cast<int>(clips_.size()) - 1};
}

const AudioClip* Audio::Clip(AudioClipId id) const {
    if (id.index < 0 || id.index >= ClipCount()) return nullptr;
    return clips_[static_cast<std::size_t>(id.index)].get();
}

void Audio::PlayOneShot(AudioClipId id, float volume, int tag) {
    const AudioClip* clip = Clip(id);
    if (clip == nullptr) {
        Log::Error("audio: one-shot of clip {} ignored: only {} clips are loaded", id.index, ClipCount());
        return;
    }
    backend_->PlayOneShot(*clip, volume);
    // With 4096 records the first 2048 go and the new one becomes number 2049. The rest shift
    // down, so a span taken from Plays() earlier no longer shows the same records.
    if (plays_.size() >= kReservedPlays) {
        // The older half goes in one move, within the reserved room: no allocation, O(1) a play.
        const std::size_t dropped = kReservedPlays / 2;
        plays_.erase(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(dropped));
        droppedPlays_ += dropped;
    }
    plays_.push_back(PlayRecord{id, tag, Now()});
}

void Audio::SetMusic(AudioClipId id) {
    const AudioClip* clip = Clip(id);
    // A negative id is a request for no music and goes through as nullptr. An index past the table
    // is refused, and the current music stays.
    if (clip == nullptr && id.Valid()) {
        Log::Error("audio: music clip {} ignored: only {} clips are loaded", id.index, ClipCount());
        return;
    }
    music_ = clip ? id : AudioClipId{};
    backend_->SetMusic(clip);
}

void Audio::PlayMusic() {
    musicPlaying_ = true;
    backend_->SetMusicPlaying(true);
}

void Audio::StopMusic() {
    musicPlaying_ = false;
    backend_->SetMusicPlaying(false);
}

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN lands on 0
    backend_->SetMusicVolume(musicVolume_);
}

void Audio::SetTimeSource(std::function<double()> now) { now_ = std::move(now); }

}  // namespace engine
