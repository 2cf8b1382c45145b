#pragma once
// The run fixture with what the host adds around the gameplay scene: an audio output that
// records every one-shot, the persistent sound player, analytics logger and frame pacer, the
// loading scene, and the UI and animation systems, so touches go through the play area and the
// HUD's pop-up clips run and end.

#include "content/screens/screens.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/base/loading.hpp"
#include "game/base/mng_sound.hpp"
#include "game/services/firebase_controller.hpp"
#include "tests/game/run/run_fixture.hpp"

#include <vector>

namespace trailshot::testing {

// Outlives the world (a base constructed before the run fixture), as the host's audio does.
struct AudioOutput {
    engine::Audio audio;
};

class ServiceRunFixture : public AudioOutput, public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        engine::World* w = &world;
        audio.SetTimeSource([w] { return w->GetTime().RealtimeSinceStartup(); });
        world.SetService(&audio);
        world.AddSystem<engine::UISystem>();
        world.AddSystem<engine::AnimationSystem>();
        world.AddSystem<engine::ParticleSimulation>();
        content::InstallRunServices(world);
        Loading::begin = true;  // past the long first load after launch
    }

    // A finger on the play area at screen x (pixels, mid-height), taking effect in the next frame.
    void TouchDown(float x = 360) { Touch(engine::InputEvent::Type::Down, {x, 640}); }
    void TouchMove(float x) { Touch(engine::InputEvent::Type::Move, {x, 640}); }
    void TouchUp() { Touch(engine::InputEvent::Type::Up, world.GetInput().PointerPosition()); }
    // A press and release at a screen point (a button), stepping over both.
    void Click(engine::Vec2 at) {
        Touch(engine::InputEvent::Type::Down, at);
        Step();
        Touch(engine::InputEvent::Type::Up, at);
        Step();
    }

    // The sound indices played so far, in order.
    std::vector<int> Sounds() const {
        std::vector<int> out;
        for (const engine::PlayRecord& p : audio.Plays()) out.push_back(p.tag);
        return out;
    }
    int CountSound(int index) const {
        const std::vector<int> played = Sounds();
        return static_cast<int>(std::count(played.begin(), played.end(), index));
    }
    const std::vector<std::string>& Events() const { return FirebaseController::ins->events; }

private:
    void Touch(engine::InputEvent::Type type, engine::Vec2 at) {
        engine::InputEvent e;
        e.t = clock.Now();
        e.type = type;
        e.position = at;
        world.GetInput().Push(e);
    }
};

}  // namespace trailshot::testing
