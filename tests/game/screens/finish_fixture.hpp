#pragma once
// The finish phase on a short track: the runner crosses the finish line with the chain the test
// asks for, the castle stands 62.6 ahead, and the test drives the select and shooting screens.

#include "engine/anim/animation_system.hpp"
#include "engine/anim/path_follower.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/text.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/finish/tower.hpp"
#include "game/screens/select_weapon.hpp"
#include "game/screens/shoot_finish.hpp"
#include "tests/game/run/run_fixture.hpp"

#include <string>
#include <vector>

namespace trailshot::testing {

class FinishFixture : public RunFixture {
protected:
    void SetUp() override {
        world.AddSystem<engine::AnimationSystem>();
        world.AddSystem<engine::ParticleSimulation>();
        RunFixture::SetUp();
    }

    // Builds a road with the finish line at z 12, gives the run `chain` bullets and runs to the
    // finish; the castle gets its full hit points (5000 at castle level 0).
    void RunToFinish(int chain, int weapon = 0) {
        store->SetInt("WeaponUse", weapon);
        for (int w = 1; w <= weapon; ++w) store->SetInt("Unlock" + std::to_string(w), 1);
        Build(Level("", R"(, {"index": 11, "pos": {"x": 0, "y": 0, "z": 12}, "angle": 0})"), chain);
        Start();
        ASSERT_TRUE(StepUntil([&] { return Ui().selectWeapon->ActiveSelf(); }));
        Step();
        if (Tower* t = Logic().tower.Get(); t && t->hpVaule <= 0) t->hpVaule = 5000;
    }
    // Confirms the shown weapon and waits until the shooting screen starts.
    void SelectAndLoad() {
        Select().Select();
        ASSERT_TRUE(StepUntil([&] { return Ui().shootFinish->ActiveSelf(); }, 30));
    }
    // Castle 1 one hit from falling: its fall makes gun 2 buyable.
    void CastleOnItsLastLegs() {
        SavedProgress progress(*store);
        progress.Set(saved::kIndexTower, "0");
        progress.Set(saved::kHpAttackLast, Tower::MaxHp(0) - 10);
        for (int i = 0; i < 4; ++i) progress.Set(saved::kHpLast, i, i == 3 ? 10 : 0);
    }
    SelectWeapon& Select() { return *Ui().selectWeapon->GetComponent<SelectWeapon>(); }
    ShootFinish& Shoot() { return *Ui().shootFinish->GetComponent<ShootFinish>(); }
    ListGunFinish& Rack() { return *Logic().listGunFinish; }
    std::string Counter() { return Select().countBulletText->text; }

    std::vector<BulletFinish*> Flying() {
        std::vector<BulletFinish*> out;
        for (auto& b : Mng::ins->finishPool->bulletFinishes)
            if (b && b->GetObject().ActiveSelf()) out.push_back(b.Get());
        return out;
    }
    void PointerAt(engine::Vec2 at, engine::InputEvent::Type type = engine::InputEvent::Type::Move) {
        engine::InputEvent e;
        e.t = clock.Now();
        e.type = type;
        e.position = at;
        world.GetInput().Push(e);
    }
    // Taps the castle until the gun is empty (tap-shot weapons).
    void TapOutTheLoad() {
        while (Shoot().count > 0) {
            PointerAt(CastlePoint());
            Step();
            Shoot().Press();
        }
    }
    // Turns the camera to look at the castle's middle, so the screen centre ray meets it.
    void AimAtCastle() {
        MainCamera().LookAt(Logic().tower->GetObject().Position() + engine::Vec3(0, 6, 0));
    }
    // The screen point of the castle's middle.
    engine::Vec2 CastlePoint() {
        const engine::Vec3 at = Logic().tower->GetObject().Position() + engine::Vec3(0, 6, 0);
        const engine::Vec3 p = engine::Camera::Main(world)->WorldToScreenPoint(at, {720, 1280});
        return {p.x, p.y};
    }
};

}  // namespace trailshot::testing
