#pragma once
// The play head of one clip on one object: where it is in the clip, which events are still due in
// the current loop, and the objects its tracks animate. Shared by the animator and the clip player.
//
// An event runs exactly once each time the play head passes its time: an event at 0 when the play
// head starts (and starts each loop), an event at the end when it reaches the end (of each loop).
// A long step that passes several events (or several loops) runs them all, in time order.

#include "engine/anim/animation_clip.hpp"
#include "engine/core/handle.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Object;

class ClipPlayback {
public:
    // Event code may restart, stop or disable whoever plays the clip; the play head checks this
    // after every call it makes and stops at once when the owner moved on.
    struct Owner {
        const Component* component = nullptr;  // must stay live
        const std::uint32_t* generation = nullptr;  // must keep the value it had
        std::uint32_t expected = 0;
        bool StillOurs() const;
    };

    struct Result {
        bool interrupted = false;  // the owner changed during a call: this play head is not ours now
        bool ended = false;        // a clip that does not loop reached its end in this step
        double leftover = 0;       // clip seconds of the step left past the end
    };

    // While one lives (the AnimationSystem's step), copies playing a track at the same time (the
    // guards of a castle, in step) share its sample, as long as no one's code runs in between.
    class SharedSamples {
    public:
        SharedSamples();
        ~SharedSamples();
        SharedSamples(const SharedSamples&) = delete;
        SharedSamples& operator=(const SharedSamples&) = delete;
    };

    // Room for the bindings of clips with up to `tracks` tracks, so starting one never allocates.
    void Reserve(std::size_t tracks) { bindings_.reserve(tracks); }
    // Puts the play head at 0 of `clip` on `root`, binding each track to the object it animates.
    void Start(std::shared_ptr<const AnimationClip> clip, bool loop, Object& root);
    void Clear();

    // Moves on by `seconds` of clip time: applies the pose at the new time, then runs the events
    // passed on the way. A step of 0 right after Start applies the first pose and the events at 0.
    Result Advance(double seconds, Object& root, const Owner& owner);
    // The play head moves as Advance would move it, but no pose is applied (for a pose at rest,
    // or a pose no one looks at: see Animator::onlyShown).
    void MoveAtRest(double seconds);
    // What Advance does for a clip that loops and runs no code (it never ends, and nobody's code
    // can take the play head away): the head moves and the pose is applied.
    bool LoopsWithoutCode() const { return loop_ && !runsCode_ && clip_ && !ended_; }
    void MoveAndPose(double seconds);
    // A looping clip of one pose that runs no code, applied at least once: stepping it changes
    // nothing but its time, unless a script moved its objects.
    bool AtRest() const { return still_ && LoopsOn(); }
    // A looping clip that runs no code, applied at least once: it moves its objects and nothing else.
    bool LoopsOn() const { return !runsCode_ && posed_ && loop_ && !ended_ && !fresh_; }

    const AnimationClip* Clip() const { return clip_.get(); }
    bool Loops() const { return loop_; }
    // The clip has events or tracks whose setters run code: stepping it may run anyone's code.
    bool RunsCode() const { return runsCode_; }
    bool Ended() const { return ended_; }
    double Time() const { return time_; }        // in the current loop
    double Elapsed() const { return elapsed_; }  // since Start, every loop counted
    // Loops played so far plus the fraction of this one (a clip that has ended stays at 1).
    float NormalizedTime() const;

private:
    struct Binding {
        Object* object = nullptr;
        Handle handle;
        bool hasEuler = false;  // the last angle a LocalEuler track gave, and its rotation as
        Vec3 euler{0};          // the object keeps it (normalised)
        Quat eulerKept{1, 0, 0, 0};
    };
    void ApplyPose(double time);
    // Moves the play head by `seconds`; false when nothing moves (ended, or frozen). `loops`: the
    // ends of loop passed.
    bool MoveHead(double seconds, Result& result, int& loops);
    // Runs the events due up to `until` in this loop; false once the owner moved on.
    bool RunEvents(double until, Object& root, const Owner& owner);

    std::shared_ptr<const AnimationClip> clip_;
    bool loop_ = false;
    bool ended_ = false;
    bool fresh_ = false;  // started, first pose not applied yet
    bool runsCode_ = false;  // the clip has events, or tracks whose setters run code (activity, setters)
    // A pose at rest: no code, and every track one key that places, turns or scales. Once applied,
    // it is written again only to an object that no longer holds it (a script moved it).
    bool still_ = false;
    bool posed_ = false;
    double time_ = 0;
    double elapsed_ = 0;
    std::size_t nextEvent_ = 0;
    std::vector<Binding> bindings_;
};

}  // namespace engine
