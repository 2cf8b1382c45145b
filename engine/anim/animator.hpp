#pragma once
// Animator: plays the states of a shared AnimatorController on its object.
//
//   anim->Play("Shoot");       // that state at once, from its start (again, if already in it)
//   anim->SetTrigger("die");   // the transition authored for "die" from here (or from any state)
//
// Each time it becomes live it starts over in the default state with no trigger set (a pooled
// object comes back as new). A trigger that no transition takes from the current state stays set
// until one does or until ResetTrigger. A state entered during a frame shows its first pose and
// runs its events at 0 in that frame's animation step and moves on from the next frame; a clip
// that ends hands the rest of the step to the next state. Stepped by the AnimationSystem (which
// lets one holding a looping pose sleep far out of sight: changing `controller` or `speed` of a
// sleeping one takes effect as if made when it wakes).

#include "engine/anim/animated_component.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/clip_playback.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public ComponentOf<Animator, AnimatedComponent> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> c) : controller(std::move(c)) {}

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed
    // Its clips move only what is drawn (no collider or body at or below what they animate): far
    // out of sight it sleeps in a looping state even while that moves, skipping the poses it
    // sleeps through; on waking it shows the pose of the moment.
    bool onlyShown = false;

    // Jumps to a state now; false (with a message) when there is no such state or the animator is
    // not live.
    bool Play(std::string_view state);
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    const std::string& CurrentState() const;  // empty when there is none
    bool IsInState(std::string_view state) const;
    // Loops played in the current state plus the fraction of this one; 1 once a clip has ended.
    float NormalizedTime() const;

    void OnEnable() override;
    void OnDisable() override;
    void Advance(const Time& time, std::uint64_t frame) override;
    bool AtRest(std::uint64_t frame) const override;
    void CatchUp(float deltaTime, std::uint64_t frame, bool last) override;

private:
    struct Runtime {
        int state = -1;
        std::uint64_t enteredFrame = 0;
        std::uint32_t generation = 0;  // grows with every state change
        std::vector<unsigned char> triggers;
        std::size_t triggersSet = 0;  // how many of them are set (none: no transition can be taken)
        ClipPlayback playback;
        const AnimatorController* sizedFor = nullptr;  // the controller the buffers were sized for
    };
    void Prepare();
    void Enter(int state);
    int FindTrigger(std::string_view trigger, const char* action) const;
    void MarkTrigger(int index, bool set);
    bool TakeTransition();
    void Step(float frameSeconds, std::uint64_t frame);

    Transient<Runtime> run_;
};

}  // namespace engine
