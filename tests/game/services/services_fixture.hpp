#pragma once
// The gameplay scene with every persistent service, run headless on the virtual clock: the real
// settings store and data folder in a temporary directory, the device services, screen UI (so
// the ad card's buttons can be pressed) and a services setup the test fills before Launch.

#include "content/gameplay_scene.hpp"
#include "content/screens/screens.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/util/resources.hpp"
#include "game/run/ui_play.hpp"
#include "game/services/ad_card.hpp"
#include "game/services/firebase_controller.hpp"
#include "game/services/ironsource_controller.hpp"
#include "game/services/local_ad_provider.hpp"
#include "game/services/rate_controller.hpp"
#include "game/services/services_setup.hpp"
#include "game/services/time_show_ad.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace trailshot::testing {

class ServicesFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        setup.dataDir = dir.Path() / "data";
        setup.ads.choice = AdChoice::Wait;
        std::filesystem::create_directories(setup.dataDir);
    }
    void TearDown() override {
        world.reset();
        store.reset();
    }

    // Starts the game as a launch does: store, services, the gameplay scene and its first frame.
    void Launch() {
        world = std::make_unique<engine::World>(&clock);
        store = engine::SettingsStore::Open(setup.dataDir);
        resources.SetRoots({TRAILSHOT_ASSETS_DIR});
        for (const auto& root : extraRoots) resources.AddRoot(root);
        world->SetService(store.get());
        world->SetService(&resources);
        world->SetService(&device);
        world->SetService<const ServicesSetup>(&setup);
        if (audio) world->SetService(audio.get());  // when a test listens to the sounds
        world->GetInput().SetScreenSize(720, 1280);
        world->AddSystem<engine::PhysicsSystem>(*world);
        world->AddSystem<engine::UISystem>();
        world->AddSystem<engine::AnimationSystem>();
        world->AddSystem<engine::ParticleSimulation>();
        content::InstallRunServices(*world);
        RegisterGameScenes(*world);
        world->LoadSceneNow(std::string(kGameplayScene));
        Step();
    }
    // Ends this launch, keeping the data folder, so the next Launch is the same installation.
    void Quit() {
        world.reset();
        store.reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kFrame);
            world->Frame();
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    template <class F>
    bool StepUntil(F done, double seconds = 60) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    double Now() const { return world->GetTime().RealtimeSinceStartup(); }

    // A press and release at the centre of an object's rect on screen, stepping over both.
    void Click(const engine::Object& target) {
        const auto* rect = target.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << target.Name();
        const engine::UiRect r = rect->CanvasRect();
        Tap(engine::Canvas::CanvasToScreen(*world, r.center));
    }
    // A press and release at a screen point, stepping over both.
    void Tap(engine::Vec2 at) {
        Pointer(engine::InputEvent::Type::Down, at);
        Step();
        Pointer(engine::InputEvent::Type::Up, at);
        Step();
    }

    IronsourceController& Ads() { return *IronsourceController::ins; }
    LocalAdProvider& Provider() { return *dynamic_cast<LocalAdProvider*>(Ads().provider.Get()); }
    AdCard& Card() { return *Provider().card; }
    TimeShowAd& Countdown() { return *Ads().timeShowAd; }
    bool CardOpen() { return Provider().CardOpen(); }
    float TimeScale() const { return world->GetTime().TimeScale(); }
    // Waits until the interstitial and rewarded video have loaded.
    void WaitForAds() {
        ASSERT_TRUE(StepUntil([&] { return Ads().IsInterstitialLoaded() && Ads().IsRewardedAdLoaded(); }, 10));
    }
    // An action that counts its runs.
    engine::Action Counter(int& runs) {
        return engine::Action::Lambda([&runs] { ++runs; });
    }

    testsupport::TempDir dir;
    ServicesSetup setup;
    engine::VirtualClock clock;
    engine::DeviceServices device;
    engine::Resources resources;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Audio> audio;  // set before Launch to hear the game's sounds
    std::vector<std::filesystem::path> extraRoots;  // asset folders beside the shipped ones

private:
    void Pointer(engine::InputEvent::Type type, engine::Vec2 at) {
        engine::InputEvent e;
        e.t = Now();  // the world's own time: a relaunched world starts again from 0
        e.type = type;
        e.position = at;
        world->GetInput().Push(e);
    }
};

}  // namespace trailshot::testing
