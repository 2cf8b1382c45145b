/*
 * Plays one named clip at a time on the component's object. Play looks the clip up, restarts the
 * shared playback and marks the run as playing; Advance then moves it on by the frame's time until
 * it ends or Stop is called. Play and Stop both raise a generation counter, which ties a step in
 * progress to the run it began with.
 */
#include "engine/anim/animation.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/util/log.hpp"

#include <algorithm>

namespace engine {

Animation& Animation::AddClip(std::string name, std::shared_ptr<const AnimationClip> clip) {
    if (clip) {
        if (std::string problem = clip->Problem(); !problem.empty())
            Log::Error("Animation clip \"{}\" added as \"{}\": {}", clip->name, name, problem);
    }
    // A known name has its clip swapped in place, so the order of the list, and with it the
    // fallback in Play, stays the same. A null clip is stored too, but Play by name refuses it.
    const int known = ClipIndex(name);
    if (known >= 0) {
        clips[static_cast<std::size_t>(known)].clip = std::move(clip);
    } else {
        clips.push_back({std::move(name), std::move(clip)});
    }
    run_->playback.Reserve(MostTracks());  // at a load: becoming live mid-run takes no heap block
    return *this;
}

int Animation::ClipIndex(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

std::size_t Animation::MostTracks() const {
    std::size_t most = 0;
    for (const NamedClip& c : clips)
        if (c.clip) most = std::max(most, c.clip->tracks.size());
    return most;
}

std::unique_ptr<Component> Animation::Clone() const {
    auto copy = std::make_unique<Animation>(*this);
    copy->run_->playback.Reserve(MostTracks());
    return copy;
}

void Animation::OnEnable() {
    JoinSystem();
    run_->playback.Reserve(MostTracks());
    if (playOnEnable && !clips.empty()) Play();
}

// Stopping first means a later enable does not resume the old run: it starts afresh through
// playOnEnable or a new Play.
void Animation::OnDisable() {
    Stop();
    LeaveSystem();
}

bool Animation::Play() {
    // The first clip is used only when no default is named; a default name that matches nothing
    // fails in Play(name) instead.
    if (defaultClip.empty()) {
        if (clips.empty()) {
            Log::Error("Animation on \"{}\" has no clip to play", GetObject().Name());
            return false;
        }
        return Play(clips.front().name);
    }
    return Play(defaultClip);
}

bool Animation::Play(std::string_view name) {
    if (!IsLive()) {
        Log::Debug("Animation on \"{}\" is not live: Play(\"{}\") ignored", GetObject().Name(), name);
        return false;
    }
    const int index = ClipIndex(name);
    if (index < 0 || !clips[static_cast<std::size_t>(index)].clip) {
        Log::Error("Animation on \"{}\": no clip \"{}\"", GetObject().Name(), name);
        return false;
    }
    Runtime& r = *run_;
    const auto& clip = clips[static_cast<std::size_t>(index)].clip;
    r.clip = index;
    r.playing = true;
    r.startedFrame = GetWorld().GetTime().FrameCount();
    ++r.generation;
    r.playback.Start(clip, clip->loop, GetObject());
    return true;
}

void Animation::Stop() {
    Runtime& r = *run_;
    if (!r.playing) return;
    r.playing = false;
    ++r.generation;
}

bool Animation::IsPlaying() const { return run_->playing; }

bool Animation::IsPlaying(std::string_view name) const {
    const Runtime& r = *run_;
    return r.playing && r.clip >= 0 && static_cast<std::size_t>(r.clip) < clips.size() &&
           clips[static_cast<std::size_t>(r.clip)].name == name;
}

const AnimationClip* Animation::PlayingClip() const { return run_->playing ? run_->playback.Clip() : nullptr; }

void Animation::Advance(const Time& time, std::uint64_t frame) {
    Runtime& r = *run_;
    if (!r.playing) return;
    // A clip started this frame steps by 0 seconds, so it begins at its start. A negative speed
    // holds it still: 0.02 s at speed -1 gives -0.02, raised to 0.
    const double seconds = r.startedFrame == frame ? 0.0 : std::max(0.0f, FrameSeconds(time) * speed);
    const ClipPlayback::Owner owner{this, &r.generation, r.generation};
    const ClipPlayback::Result result = r.playback.Advance(seconds, GetObject(), owner);
    // After an interruption the playing flag may belong to a newer Play, so this step's end must
    // not clear it.
    if (!result.interrupted && result.ended) r.playing = false;
}

}  // namespace engine
