#include "engine/anim/clip_playback.hpp"

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/util/log.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// More loops than this in one step are not played out one by one (a clip far shorter than a frame).
constexpr int kMaxLoopsPerStep = 1000;

// Copies of one animated thing (the guards of a castle) turn in step: the last angle turned into
// a rotation on this thread serves the next copy asking for the same angle.
struct Turn {
    bool known = false;
    Vec3 euler{0};
    Quat kept{1, 0, 0, 0};  // the rotation as an object keeps it (normalised)
};
thread_local Turn tLastTurn;

const Turn& TurnOf(const Vec3& euler) {
    Turn& t = tLastTurn;
    if (!t.known || !SameBits(euler, t.euler)) {
        t.euler = euler;
        t.kept = glm::normalize(QuatFromEuler(euler));
        t.known = true;
    }
    return t;
}

// The last track sampled in a step, and when, for the next copy. Only someone's code can free a
// clip and make another in its place, or change keys: the sample is shared only between two runs
// of code (setters, activity, events), and never outside the step.
struct SharedSample {
    bool on = false;
    const AnimationTrack* track = nullptr;
    float time = 0;
    Vec4 value{0};
};
thread_local SharedSample tSample;

Vec4 SampleOf(const AnimationTrack& track, float time) {
    SharedSample& s = tSample;
    if (!s.on) return track.Sample(time);
    if (s.track != &track || !SameBits(s.time, time)) {
        s.track = &track;
        s.time = time;
        s.value = track.Sample(time);
    }
    return s.value;
}

// Sharing stops while a clip that runs code plays, and starts afresh after it.
class CodeRuns {
public:
    explicit CodeRuns(bool runs) : runs_(runs), sharing_(tSample.on) {
        if (runs_) tSample = {};
    }
    ~CodeRuns() {
        if (runs_) tSample = {sharing_};
    }
    CodeRuns(const CodeRuns&) = delete;
    CodeRuns& operator=(const CodeRuns&) = delete;

private:
    bool runs_;
    bool sharing_;
};

bool Placement(TrackProperty p) {
    return p == TrackProperty::LocalPosition || p == TrackProperty::LocalEuler || p == TrackProperty::LocalScale;
}
}  // namespace

ClipPlayback::SharedSamples::SharedSamples() { tSample = {true}; }
ClipPlayback::SharedSamples::~SharedSamples() { tSample = {}; }

bool ClipPlayback::Owner::StillOurs() const {
    return component && component->IsLive() && (!generation || *generation == expected);
}

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, bool loop, Object& root) {
    clip_ = std::move(clip);
    // A clip without length cannot loop: it ends as soon as it starts.
    loop_ = loop && clip_ && clip_->length > kTimeEpsilon;
    ended_ = false;
    fresh_ = true;
    time_ = 0;
    elapsed_ = 0;
    nextEvent_ = 0;
    bindings_.clear();
    runsCode_ = false;
    still_ = false;
    posed_ = false;
    if (!clip_) return;
    runsCode_ = !clip_->events.empty();
    still_ = !runsCode_;
    for (const AnimationTrack& track : clip_->tracks) {
        const TrackProperty p = track.property;
        runsCode_ = runsCode_ || p == TrackProperty::Active || p == TrackProperty::Float || p == TrackProperty::Colour;
        still_ = still_ && Placement(p) && track.times.size() == 1 && track.values.size() == 1;
        Object* target = root.Find(track.path);
        if (!target)
            Log::Error("Animation clip \"{}\" on \"{}\": no child \"{}\" to animate", clip_->name, root.Name(), track.path);
        bindings_.push_back({target, target ? target->GetHandle() : Handle{}});
    }
}

void ClipPlayback::Clear() {
    clip_.reset();
    runsCode_ = false;
    still_ = false;
    posed_ = false;
    bindings_.clear();
    ended_ = false;
    fresh_ = false;
    time_ = 0;
    elapsed_ = 0;
    nextEvent_ = 0;
}

float ClipPlayback::NormalizedTime() const {
    if (!clip_) return 0;
    if (clip_->length <= kTimeEpsilon) return ended_ || !fresh_ ? 1.0f : 0.0f;
    return static_cast<float>(elapsed_ / clip_->length);
}

bool ClipPlayback::MoveHead(double seconds, Result& result, int& loops) {
    if (!clip_ || ended_) return false;
    if (seconds < 0) seconds = 0;
    if (seconds == 0 && !fresh_) return false;  // frozen: nothing moves, nothing is due
    fresh_ = false;
    const double length = clip_->length;
    double target = time_ + seconds;
    if (!loop_) {
        if (target + kTimeEpsilon >= length) {
            result.ended = true;
            result.leftover = std::max(0.0, target - length);
            target = length;
        }
        elapsed_ = target;
    } else {
        elapsed_ += seconds;
        while (target + kTimeEpsilon >= length && loops < kMaxLoopsPerStep) {
            target -= length;
            ++loops;
        }
        if (loops == kMaxLoopsPerStep) target = std::fmod(target, length);
        if (target < 0) target = 0;
    }

    time_ = target;
    ended_ = result.ended;
    return true;
}

void ClipPlayback::MoveAtRest(double seconds) {
    Result result;
    int loops = 0;
    MoveHead(seconds, result, loops);
}

void ClipPlayback::MoveAndPose(double seconds) {
    Result result;
    int loops = 0;
    if (MoveHead(seconds, result, loops)) ApplyPose(time_);
}

ClipPlayback::Result ClipPlayback::Advance(double seconds, Object& root, const Owner& owner) {
    Result result;
    int loops = 0;
    // Held while setters and events run: one of them may drop the owner's last reference. A clip
    // that only places objects runs no code of anyone's (and the count is shared between threads).
    std::shared_ptr<const AnimationClip> hold;
    if (runsCode_ && clip_ && !ended_ && (seconds > 0 || fresh_)) hold = clip_;
    const CodeRuns codeRuns(runsCode_);
    if (!MoveHead(seconds, result, loops)) return result;
    const double length = clip_->length;
    const double target = time_;
    ApplyPose(target);
    // Placing objects runs nobody's code: without events or setters the owner cannot have moved on.
    if (!runsCode_) return result;
    if (!owner.StillOurs()) {
        result.interrupted = true;
        return result;
    }

    // The rest of the current loop, then every whole loop passed, then the new loop up to the target.
    for (int i = 0; i < loops; ++i) {
        if (!RunEvents(length, root, owner)) {
            result.interrupted = true;
            return result;
        }
        nextEvent_ = 0;
    }
    if (!RunEvents(target, root, owner)) result.interrupted = true;
    return result;
}

bool ClipPlayback::RunEvents(double until, Object& root, const Owner& owner) {
    const AnimationClip& clip = *clip_;
    while (nextEvent_ < clip.events.size() && clip.events[nextEvent_].time <= until + kTimeEpsilon) {
        const AnimationEvent& event = clip.events[nextEvent_++];
        event.action.Run(&root);
        if (!owner.StillOurs()) return false;
    }
    return true;
}

void ClipPlayback::ApplyPose(double time) {
    const AnimationClip& clip = *clip_;
    const auto t = static_cast<float>(time);
    // A pose at rest already applied: writing what an object holds would change nothing.
    const bool rewriteOnlyMoved = still_ && posed_;
    posed_ = true;
    // Only activity and setters run code, which may start the play head anew (other bindings).
    const auto bound = [&] { return std::min(bindings_.size(), clip.tracks.size()); };
    for (std::size_t i = 0, n = bound(); i < n; ++i) {
        Binding& binding = bindings_[i];
        if (!binding.object || !HandleTable::IsAlive(binding.handle)) continue;
        const AnimationTrack& track = clip.tracks[i];
        if (track.times.empty()) continue;
        // A track of one key (a pose at rest) has that value all along.
        const Vec4 v = track.times.size() == 1 ? track.values.front() : SampleOf(track, t);
        Object& target = *binding.object;
        switch (track.property) {
            case TrackProperty::LocalPosition:
                if (rewriteOnlyMoved && SameBits(target.LocalPosition(), Vec3(v))) break;
                target.SetLocalPosition(Vec3(v));
                break;
            case TrackProperty::LocalEuler: {
                // A held angle (a pose at rest) is turned into a rotation once.
                const Vec3 euler(v);
                if (!binding.hasEuler || !SameBits(euler, binding.euler)) {
                    binding.euler = euler;
                    binding.eulerKept = TurnOf(euler).kept;
                    binding.hasEuler = true;
                }
                if (rewriteOnlyMoved && SameBits(target.LocalRotation(), binding.eulerKept)) break;
                target.SetKeptLocalRotation(binding.eulerKept);
                break;
            }
            case TrackProperty::LocalScale:
                if (rewriteOnlyMoved && SameBits(target.LocalScale(), Vec3(v))) break;
                target.SetLocalScale(Vec3(v));
                break;
            case TrackProperty::Active: {
                const bool on = v.x >= 0.5f;
                if (target.ActiveSelf() == on) break;
                target.SetActive(on);
                n = bound();
                break;
            }
            case TrackProperty::Float:
                if (!track.floatSetter) break;
                track.floatSetter(target, v.x);
                n = bound();
                break;
            case TrackProperty::Colour:
                if (!track.colourSetter) break;
                track.colourSetter(target, Color::FromVec4(v));
                n = bound();
                break;
        }
    }
}

}  // namespace engine
