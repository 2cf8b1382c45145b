#include "engine/anim/animator.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/util/log.hpp"

#include <algorithm>

namespace engine {

namespace {
// States entered one after another within one step (clips ending at once, events jumping around).
constexpr int kMaxStatesPerStep = 8;
// CurrentState returns a reference, so its empty answer has to outlive the call.
const std::string kNoState;
}  // namespace

void Animator::OnEnable() {
    JoinSystem();
    Prepare();
}

void Animator::OnDisable() { LeaveSystem(); }

void Animator::Prepare() {
    Runtime& r = *run_;
    r.sizedFor = controller.get();
    r.playback.Clear();
    r.state = -1;
    ++r.generation;
    r.triggersSet = 0;
    if (!controller) {
        r.triggers.clear();
        return;
    }
    r.triggers.assign(controller->TriggerCount(), 0);
    r.playback.Reserve(controller->MaxTracks());
    if (controller->DefaultState() >= 0) Enter(controller->DefaultState());
}

// Entering the current state again restarts its clip. Triggers are left as they are.
void Animator::Enter(int state) {
    Runtime& r = *run_;
    const AnimatorState& s = controller->State(state);
    r.state = state;
    r.enteredFrame = GetWorld().GetTime().FrameCount();
    ++r.generation;
    r.playback.Start(s.clip, s.loop, GetObject());
}

bool Animator::Play(std::string_view state) {
    WakeUp();
    if (!IsLive()) {
        Log::Debug("Animator on \"{}\" is not live: Play(\"{}\") ignored", GetObject().Name(), state);
        return false;
    }
    if (run_->sizedFor != controller.get()) Prepare();
    const int index = controller ? controller->StateIndex(state) : -1;
    if (index < 0) {
        Log::Error("Animator on \"{}\": no state \"{}\" in controller \"{}\"", GetObject().Name(), state,
                   controller ? controller->Name() : std::string("(none)"));
        return false;
    }
    Enter(index);
    return true;
}

int Animator::FindTrigger(std::string_view trigger, const char* action) const {
    const int index = controller ? controller->TriggerIndex(trigger) : -1;
    if (index < 0)
        Log::Error("Animator on \"{}\": {} of unknown trigger \"{}\" (controller \"{}\")", GetObject().Name(), action, trigger,
                   controller ? controller->Name() : std::string("(none)"));
    return index;
}

void Animator::MarkTrigger(int index, bool set) {
    Runtime& r = *run_;
    if (index < 0 || static_cast<std::size_t>(index) >= r.triggers.size()) return;
    unsigned char& flag = r.triggers[static_cast<std::size_t>(index)];
    if (flag == static_cast<unsigned char>(set)) return;
    flag = static_cast<unsigned char>(set);
    if (set) {
        ++r.triggersSet;
    } else {
        --r.triggersSet;
    }
}

void Animator::SetTrigger(std::string_view trigger) {
    WakeUp();
    if (run_->sizedFor != controller.get()) Prepare();
    MarkTrigger(FindTrigger(trigger, "SetTrigger"), true);
}

void Animator::ResetTrigger(std::string_view trigger) { MarkTrigger(FindTrigger(trigger, "ResetTrigger"), false); }

bool Animator::IsTriggerSet(std::string_view trigger) const {
    const int index = controller ? controller->TriggerIndex(trigger) : -1;
    return index >= 0 && static_cast<std::size_t>(index) < run_->triggers.size() && run_->triggers[static_cast<std::size_t>(index)];
}

const std::string& Animator::CurrentState() const {
    const Runtime& r = *run_;
    if (!controller || r.sizedFor != controller.get() || r.state < 0) return kNoState;
    return controller->State(r.state).name;
}

bool Animator::IsInState(std::string_view state) const {
    const Runtime& r = *run_;
    return controller && r.state >= 0 && r.sizedFor == controller.get() && controller->State(r.state).name == state;
}

float Animator::NormalizedTime() const {
    const_cast<Animator*>(this)->WakeUp();  // its time moves on while it sleeps
    return run_->playback.NormalizedTime();
}

bool Animator::TakeTransition() {
    Runtime& r = *run_;
    if (r.triggersSet == 0) return false;  // every transition waits for a trigger
    const AnimatorTransition* t = controller->Taken(r.state, r.triggers);
    if (!t) return false;
    MarkTrigger(t->trigger, false);
    Enter(t->to);
    return true;
}

void Animator::Advance(const Time& time, std::uint64_t frame) { Step(FrameSeconds(time), frame); }

bool Animator::AtRest(std::uint64_t frame) const {
    const Runtime& r = *run_;
    if (!controller || r.sizedFor != controller.get() || r.state < 0 || useUnscaledTime || r.enteredFrame == frame) return false;
    if (r.triggersSet > 0) return false;
    return onlyShown ? r.playback.LoopsOn() : r.playback.AtRest();
}

void Animator::CatchUp(float deltaTime, std::uint64_t frame, bool last) {
    if (last || !AtRest(frame)) {
        Step(deltaTime, frame);
        return;
    }
    // As Step would move it, without a pose that stays the same or that no one sees.
    Runtime& r = *run_;
    const double seconds = std::max(0.0f, deltaTime * speed);
    r.playback.MoveAtRest(seconds * controller->State(r.state).speed);
}

void Animator::Step(float frameSeconds, std::uint64_t frame) {
    const AnimatorController* const stepped = controller.get();
    if (!stepped) return;
    Runtime& r = *run_;
    if (r.sizedFor != stepped) Prepare();
    if (r.state < 0) return;
    TakeTransition();
    if (r.playback.Ended()) return;  // a clip that ended moves no more (a next state was entered then)
    const double seconds = std::max(0.0f, frameSeconds * speed);
    // Most steps: a clip that goes round and round placing objects. No next state can follow it
    // and no code runs, so the general loop below would only move and pose it.
    if (r.enteredFrame != frame && r.playback.LoopsWithoutCode()) {
        r.playback.MoveAndPose(seconds * stepped->State(r.state).speed);
        return;
    }

    // Held while a clip runs code: event code may swap the controller and drop the last
    // reference. A clip that only places objects runs none (and the count is shared between threads).
    std::shared_ptr<const AnimatorController> hold;
    // A state entered during this frame starts counting from the next one.
    double pending = r.enteredFrame == frame ? 0.0 : seconds;
    for (int hop = 0; hop < kMaxStatesPerStep; ++hop) {
        if (!hold && r.playback.RunsCode()) hold = controller;
        const AnimatorState& state = stepped->State(r.state);
        const ClipPlayback::Owner owner{this, &r.generation, r.generation};
        const ClipPlayback::Result result = r.playback.Advance(pending * state.speed, GetObject(), owner);
        if (result.interrupted) {
            // Event code hid the object, swapped the controller or played another state: that
            // state shows its first pose now.
            if (!IsLive() || controller.get() != stepped || r.state < 0) return;
            pending = 0;
            continue;
        }
        if (!result.ended || state.next < 0) return;
        pending = state.speed > 0 ? result.leftover / state.speed : 0.0;
        Enter(state.next);
    }
}

}  // namespace engine
