#pragma once
// A world with the animation system, stepped at 60 frames a second, and a component that notes
// when the animation calls it.

#include "engine/anim/animation.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

// What a gun, a popup or a boss does when its animation calls it.
class Listener : public ComponentOf<Listener> {
public:
    std::vector<std::string>* journal = nullptr;
    std::vector<std::uint64_t> frames;  // frame of every call, whatever its name
    int calls = 0;

    void Note(const char* what) {
        ++calls;
        frames.push_back(GetWorld().GetTime().FrameCount());
        if (journal) journal->push_back(what);
    }
    void BeginShoot() { Note("BeginShoot"); }
    void Start0() { Note("start"); }
    void Mid() { Note("mid"); }
    void End() { Note("end"); }
    void Hide() {
        Note("hide");
        GetObject().SetActive(false);
    }
};

struct AnimWorld : ::testing::Test {
    VirtualClock clock;
    World world{&clock};
    std::vector<std::string> journal;

    void SetUp() override { world.AddSystem<AnimationSystem>(); }

    void Step(int frames = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(seconds);
            world.Frame();
        }
    }
    std::uint64_t Frame() const { return world.GetTime().FrameCount(); }

    Listener* Listen(Object* o) {
        auto* l = o->AddComponent<Listener>();
        l->journal = &journal;
        return l;
    }
};

inline std::shared_ptr<AnimationClip> MakeClip(std::string name, float length, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

}  // namespace engine::testing
