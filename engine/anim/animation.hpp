#pragma once
// Animation: a clip player with a few named clips (a nail board's "Open" and "Close", a popup).
//
//   board->anim->Play("Open");   // from its start, whatever was playing
//   popup->anim->Stop();         // the pose stays where it is
//
// A clip that does not loop stops playing when it ends (after its end events). With
// playOnEnable the default clip (the first, or `defaultClip`) starts each time the component becomes
// live, so a pooled popup plays again when it is shown again; leaving live stops playback.
// Timing is the animator's: a clip played during a frame shows its first pose in that frame and
// moves on from the next. Stepped by the AnimationSystem.

#include "engine/anim/animated_component.hpp"
#include "engine/anim/clip_playback.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animation : public ComponentOf<Animation, AnimatedComponent> {
public:
    struct NamedClip {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };

    Animation() = default;
    // With one clip (the default one).
    Animation(std::string name, std::shared_ptr<const AnimationClip> clip) { AddClip(std::move(name), std::move(clip)); }

    std::vector<NamedClip> clips;
    std::string defaultClip;  // empty: the first clip
    bool playOnEnable = true;
    float speed = 1;

    // Adds (or replaces) a clip under a name, and makes room for playing its tracks (a popup
    // built at a load and first shown mid-run takes no heap block then).
    Animation& AddClip(std::string name, std::shared_ptr<const AnimationClip> clip);

    bool Play();                       // the default clip
    bool Play(std::string_view name);  // false (with a message) when unknown or not live
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    const AnimationClip* PlayingClip() const;  // null when stopped

    // A copy (a pooled popup made from its template at a load) makes that room at once too.
    std::unique_ptr<Component> Clone() const override;
    void OnEnable() override;
    void OnDisable() override;
    void Advance(const Time& time, std::uint64_t frame) override;

private:
    struct Runtime {
        int clip = -1;
        bool playing = false;
        std::uint64_t startedFrame = 0;
        std::uint32_t generation = 0;
        ClipPlayback playback;
    };
    int ClipIndex(std::string_view name) const;
    std::size_t MostTracks() const;

    Transient<Runtime> run_;
};

}  // namespace engine
