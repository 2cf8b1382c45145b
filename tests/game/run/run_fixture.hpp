#pragma once
// The authored gameplay scene run headless: real physics, the real settings store in a temporary
// folder, level files written by the test, a ground slab under the whole play area (so a runner
// that leaves the authored road still stands while the rule under test plays out), and a scripted
// finger on a 720 x 1280 screen.

#include "content/gameplay_scene.hpp"
#include "content/template_kit.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/shape_colliders.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/util/resources.hpp"
#include "game/run/bullets.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/run/ui_play.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace trailshot::testing {

class RunFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr float kScreenWidth = 720;

    void SetUp() override {
        world.AddSystem<engine::PhysicsSystem>(world);
        std::filesystem::create_directories(dir.Path() / "assets" / "Map");
        store = engine::SettingsStore::Open(dir.Path() / "data");
        resources.SetRoots({dir.Path() / "assets"});
        world.SetService(store.get());
        world.SetService(&resources);
        world.SetService(&device);
        world.GetInput().SetScreenSize(720, 1280);
        RegisterGameScenes(world);
    }

    // Builds `json` as level 1 (with `bullets` starting bullets) and lays the ground slab.
    void Build(const std::string& json, int bullets = 0) {
        store->SetInt("LvBullet", bullets);
        std::ofstream(dir.Path() / "assets" / "Map" / "Lv1.json") << json;
        world.LoadSceneNow(std::string(kGameplayScene));
        engine::Object* ground = world.CreateObject("TestGround");
        ground->SetLayer(content::kGroundLayer);
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->size = {400, 1, 400};
        box->center = {0, -0.5f, 0};
        Step();
        // The progress bar is a plain object in the authored scene; give it its fill here.
        if (UIPlay* hud = Hud(); hud && hud->fillLv && !hud->fillLv->GetComponent<engine::Image>())
            hud->fillLv->AddComponent<engine::Image>();
    }
    // Starts the run the way the first touch does, without a finger left down.
    void Start() { Logic().isPlay = true; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kFrame);
            world.Frame();
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    // Steps until `done` holds, at most `seconds`; false when it never did.
    template <class F>
    bool StepUntil(F done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // The finger: pressed at screen x (pixels), then moved; each takes effect in the next frame.
    void Press(float x) {
        Pointer(engine::InputEvent::Type::Down, x);
        Step();
        Runner().TapDown();
    }
    void Drag(float x) { Pointer(engine::InputEvent::Type::Move, x); }
    // A finger sliding to screen x by `perFrame` pixels a frame, stepping as it goes.
    void Slide(float x, float perFrame = 20) {
        float at = world.GetInput().PointerPosition().x;
        while (at != x) {
            at = x > at ? std::min(x, at + perFrame) : std::max(x, at - perFrame);
            Drag(at);
            Step();
        }
    }
    void Release() {
        Pointer(engine::InputEvent::Type::Up, world.GetInput().PointerPosition().x);
        Runner().TapUp();
    }

    // A key going down or up; takes effect in the next frame.
    void PressKey(engine::Key key, bool down = true) {
        engine::InputEvent e;
        e.t = clock.Now();
        e.type = down ? engine::InputEvent::Type::Key : engine::InputEvent::Type::KeyUp;
        e.key = key;
        world.GetInput().Push(e);
    }

    MngLogic& Logic() { return *Mng::ins->logic; }
    MngPool& Pool() { return *Mng::ins->pool; }
    MngUI& Ui() { return *Mng::ins->ui; }
    UIPlay* Hud() { return Mng::ins->ui ? Mng::ins->ui->uiPlay.Get() : nullptr; }
    Player& Runner() { return *Logic().player; }
    engine::Object& RunnerObject() { return Runner().GetObject(); }
    engine::Object& MainCamera() { return engine::Camera::Main(world)->GetObject(); }
    float Fill() { return Hud()->fillLv->GetComponent<engine::Image>()->fillAmount; }
    int VisibleChain() {
        int n = 0;
        for (auto& b : Runner().bullets) n += b && b->GetObject().ActiveSelf() ? 1 : 0;
        return n;
    }

    testsupport::TempDir dir;
    engine::VirtualClock clock;
    engine::World world{&clock};
    std::unique_ptr<engine::SettingsStore> store;
    engine::Resources resources;
    engine::DeviceServices device;

private:
    void Pointer(engine::InputEvent::Type type, float x) {
        engine::InputEvent e;
        e.t = clock.Now();
        e.type = type;
        e.position = {x, 640};
        world.GetInput().Push(e);
    }
};

// A straight road from z -5 to 195 and nothing else unless `more` adds it (JSON array members
// after "map", each starting with a comma).
inline std::string Level(const std::string& more = "", const std::string& extraMap = "") {
    return R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 200})" + extraMap + "]" +
           more + "}";
}

inline std::string Pos(float x, float z) {
    return R"("pos": {"x": )" + std::to_string(x) + R"(, "y": 0, "z": )" + std::to_string(z) + "}";
}

}  // namespace trailshot::testing
