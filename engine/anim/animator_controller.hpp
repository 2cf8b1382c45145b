#pragma once
// An animator controller: named states, each playing a clip, and the transitions between them. It
// is authored once and shared (std::shared_ptr<const AnimatorController>) by every animator that
// uses it; each animator keeps its own current state and triggers.
//
//   auto gun = std::make_shared<AnimatorController>("Gun");
//   gun->AddState("Idle", idleClip);            // the first state is the default one
//   gun->AddState("Shoot", shootClip);
//   gun->SetNext("Shoot", "Idle");              // back to Idle when Shoot's clip ends
//   gun->AddAnyStateTransition("die", "Dead");  // SetTrigger("die") from wherever it is
//
// Transitions are instant (no cross-fade).

#include "engine/anim/animation_clip.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state that ends at once
    float speed = 1;      // clip seconds per second (0 holds the first pose)
    bool loop = false;    // starts as the clip's own flag
    int next = -1;        // state entered when a clip that does not loop ends; -1 stays
};

struct AnimatorTransition {
    int from = -1;  // kAnyState: from every state but the target itself
    int trigger = 0;
    int to = 0;
};

class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // Adds a state; its loop flag starts as the clip's. Returns it for further settings (valid
    // until the next AddState). A state with a name already used replaces that one's clip.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    // Links and settings by name; each returns false (with a message) when a name is unknown.
    bool SetNext(std::string_view state, std::string_view next);
    bool SetDefaultState(std::string_view state);
    // SetTrigger(trigger) while in `from` goes to `to`.
    bool AddTransition(std::string_view from, std::string_view trigger, std::string_view to);
    bool AddAnyStateTransition(std::string_view trigger, std::string_view to);

    int StateIndex(std::string_view name) const;    // -1 when unknown
    int TriggerIndex(std::string_view name) const;  // -1 when unknown
    std::size_t StateCount() const { return states_.size(); }
    const AnimatorState& State(int index) const { return states_[static_cast<std::size_t>(index)]; }
    std::size_t TriggerCount() const { return triggers_.size(); }
    const std::string& TriggerName(int index) const { return triggers_[static_cast<std::size_t>(index)]; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    int DefaultState() const { return states_.empty() ? -1 : defaultState_; }
    // Most tracks in any one state's clip (what an animator reserves so that no state allocates).
    std::size_t MaxTracks() const;

    // The transition taken from `state` with these triggers set (one flag per trigger), or null.
    // Those from the state itself are tried first, then those from any state, each in the order
    // they were added. A transition from any state never leads into the state it is already in.
    const AnimatorTransition* Taken(int state, const std::vector<unsigned char>& setTriggers) const;

private:
    int KnownState(std::string_view name, std::string_view role) const;
    int InternTrigger(std::string_view name);

    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<std::string> triggers_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
