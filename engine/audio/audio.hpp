#pragma once
// The audio front the game talks to: a table of clips, overlapping one-shots and one looping music
// source, played through whichever backend the owner hands in (the null backend by default).
// Switching sound or music off is the game's decision; this class plays what it is asked to.
//
// Every one-shot is also recorded with its time and the caller's tag, so headless runs and tests
// can check what was heard and when without a device. The record keeps the latest kReservedPlays
// plays at most, so a long session does not grow it for ever.

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct PlayRecord {
    AudioClipId clip;
    int tag;      // what the caller passed, kNoTag when nothing
    double time;  // from the time source, real seconds since start-up
};

class Audio {
public:
    static constexpr int kNoTag = -1;
    static constexpr std::size_t kReservedPlays = 4096;

    // nullptr means the null backend.
    explicit Audio(std::unique_ptr<AudioBackend> backend = nullptr);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Takes the clip for the lifetime of this object. Samples that are not finite numbers are
    // silenced (and logged with the clip's name) rather than let through to the speakers.
    AudioClipId AddClip(AudioClip clip);
    const AudioClip* Clip(AudioClipId id) const;  // nullptr for an unknown id
    int ClipCount() const { return static_cast<int>(clips_.size()); }

    // Plays the clip once over whatever is already playing; volume is a gain from 0 (1: as authored).
    // An unknown id is logged and plays nothing.
    void PlayOneShot(AudioClipId clip, float volume = 1.0f, int tag = kNoTag);

    // The looping music clip; AudioClipId{} for none. Changing it restarts from its beginning.
    void SetMusic(AudioClipId clip);
    AudioClipId Music() const { return music_; }
    // Starts the music from its beginning; music already playing carries on.
    void PlayMusic();
    void StopMusic();
    bool IsMusicPlaying() const { return musicPlaying_; }
    // Clamped to [0, 1]. Fades are the caller's: set the volume every frame.
    void SetMusicVolume(float volume);
    float MusicVolume() const { return musicVolume_; }

    // Real seconds since start-up, read once per one-shot. Until one is set every play is at 0.
    void SetTimeSource(std::function<double()> now);
    std::span<const PlayRecord> Plays() const { return plays_; }
    // Plays recorded once but dropped from the front of the record to keep it bounded.
    std::size_t DroppedPlays() const { return droppedPlays_; }
    // Keeps the reserved room, so later plays still do not allocate.
    void ClearPlays() { plays_.clear(); }

    AudioBackend& Backend() { return *backend_; }
    const AudioBackend& Backend() const { return *backend_; }

private:
    double Now() const { return now_ ? now_() : 0.0; }

    // Clips first: the backend (and its audio thread) must go before the clips it reads.
    std::vector<std::unique_ptr<const AudioClip>> clips_;
    std::unique_ptr<AudioBackend> backend_;
    std::function<double()> now_;
    std::vector<PlayRecord> plays_;
    std::size_t droppedPlays_ = 0;
    AudioClipId music_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
