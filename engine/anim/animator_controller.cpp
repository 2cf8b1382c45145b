/*
 * Builds a graph of named states and decides which transition a set of triggers takes. Names are
 * turned into indices while the controller is authored, so states must be added before they are
 * linked, made the default or used in a transition. Trigger names get their index when a
 * transition first mentions them, and an animator keeps one flag per index. Name look-ups and the
 * choice of a transition are scans in the order of adding.
 */
#include "engine/anim/animator_controller.hpp"

#include "engine/util/log.hpp"

#include <algorithm>

namespace engine {

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (clip) {
        // A problem is only logged; the state is added with that clip all the same.
        if (std::string problem = clip->Problem(); !problem.empty())
            Log::Error("Animator controller \"{}\": clip \"{}\" of state \"{}\": {}", name_, clip->name, name, problem);
    }
    const int existing = StateIndex(name);
    // Reusing the entry keeps its index, so transitions, `next` links and the default state that
    // point to it stay valid. Its own `next` is kept too.
    AnimatorState& state = existing >= 0 ? states_[static_cast<std::size_t>(existing)] : states_.emplace_back();
    state.name = std::move(name);
    // The flag is read before the following line moves the clip pointer away.
    state.loop = clip && clip->loop;
    state.clip = std::move(clip);
    state.speed = std::max(0.0f, speed);
    return state;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::TriggerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::KnownState(std::string_view name, std::string_view role) const {
    const int index = StateIndex(name);
    if (index < 0) Log::Error("Animator controller \"{}\": no state \"{}\" ({})", name_, name, role);
    return index;
}

// Triggers are only ever appended, so an index stays valid once given. A name used in no
// transition is never registered, and setting it on an animator logs an error.
int AnimatorController::InternTrigger(std::string_view name) {
    const int known = TriggerIndex(name);
    if (known >= 0) return known;
    triggers_.emplace_back(name);
    return static_cast<int>(triggers_.size() - 1);
}

bool AnimatorController::SetNext(std::string_view state, std::string_view next) {
    const int from = KnownState(state, "state with a next state");
    // Both names are looked up before either result is tested, so two unknown names give two
    // messages.
    const int to = KnownState(next, "next state");
    if (from < 0 || to < 0) return false;
    states_[static_cast<std::size_t>(from)].next = to;
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view state) {
    const int index = KnownState(state, "default state");
    if (index < 0) return false;
    defaultState_ = index;
    return true;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view trigger, std::string_view to) {
    const int a = KnownState(from, "transition source");
    const int b = KnownState(to, "transition target");
    if (a < 0 || b < 0) return false;
    // The trigger is registered only after both states are known, so a refused transition leaves
    // no unused trigger behind.
    transitions_.push_back({a, InternTrigger(trigger), b});
    return true;
}

bool AnimatorController::AddAnyStateTransition(std::string_view trigger, std::string_view to) {
    const int b = KnownState(to, "transition target");
    if (b < 0) return false;
    transitions_.push_back({kAnyState, InternTrigger(trigger), b});
    return true;
}

std::size_t AnimatorController::MaxTracks() const {
    std::size_t most = 0;
    for (const AnimatorState& s : states_)
        if (s.clip) most = std::max(most, s.clip->tracks.size());
    return most;
}

const AnimatorTransition* AnimatorController::Taken(int state, const std::vector<unsigned char>& setTriggers) const {
    // The flags belong to the caller and may be fewer than the triggers here; one beyond their end
    // counts as not set.
    const auto isSet = [&](int trigger) {
        return trigger >= 0 && static_cast<std::size_t>(trigger) < setTriggers.size() && setTriggers[static_cast<std::size_t>(trigger)];
    };
    // If "Idle" has its own "die" transition to "Fall" and an any-state one leads to "Dead", "die"
    // goes to "Fall" from "Idle" and to "Dead" from "Shoot", whichever was added first.
    for (const AnimatorTransition& t : transitions_)
        if (t.from == state && isSet(t.trigger)) return &t;
    // Never into the state it is already in: a second "die" does not restart the fall; it waits.
    for (const AnimatorTransition& t : transitions_)
        if (t.from == kAnyState && t.to != state && isSet(t.trigger)) return &t;
    return nullptr;
}

}  // namespace engine
