// The shooting screen on a real run: the four aim modes, the volley's timing, the force needle,
// the drag limits, and every bullet accounted for so the phase ends.

#include "tests/game/screens/finish_fixture.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_layout.hpp"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace trailshot::testing {
namespace {

using ShootFinishTest = FinishFixture;

// One chain bullet and the head make a load of 2, so the third tap has nothing to fire and must
// leave the fired total as it is.
TEST_F(ShootFinishTest, TapShotFiresOneBulletPerTapAndIgnoresTapsWhenEmpty) {
    RunToFinish(1);
    SelectAndLoad();
    ASSERT_EQ(Shoot().count, 2);
    EXPECT_TRUE(Shoot().countBullet->GetObject().ActiveSelf());
    EXPECT_TRUE(Shoot().tutorial->ActiveSelf());
    // The counter's resting height, read before the first shot because that shot slides it up by
    // 150.
    const float down = Shoot().countBullet->GetObject().LocalPosition().y;
    for (int tap = 0; tap < 3; ++tap) {
        PointerAt(CastlePoint());
        // Lets the new pointer position reach the input before the shot uses it.
        Step();
        Shoot().Shoot();
        Step();
    }
    EXPECT_EQ(Shoot().Result().fired, 2) << "the third tap found the gun empty";
    EXPECT_EQ(Shoot().count, 0);
    EXPECT_EQ(Shoot().countBullet->text, "0");
    EXPECT_FALSE(Shoot().tutorial->ActiveSelf()) << "the hint goes with the first shot";
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Shoot().countBullet->GetObject().LocalPosition().y, down + 150);
}

// The phase can end only when no bullet is left unresolved, so a bullet lost without a hit or a
// miss would leave this test waiting until its 20 seconds run out.
TEST_F(ShootFinishTest, EveryBulletIsAccountedForAndThePhaseEnds) {
    RunToFinish(2);
    SelectAndLoad();
    Shoot().isExtraTurn = true;  // the extra turn was had: this end is the win
    for (int tap = 0; tap < 3; ++tap) {
        PointerAt(CastlePoint());
        Step();
        Shoot().Shoot();
    }
    ASSERT_TRUE(StepUntil([&] { return Shoot().Result().ended; }, 20));
    const FinishResult& r = Shoot().Result();
    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.fired, 3);
    // Each fired bullet counts once, as a hit or as a miss; one counted twice would push the sum
    // past 3.
    EXPECT_EQ(r.hits + r.missed, 3);
    // countLast starts equal to the load, as a load of one shows in the weapon select tests, and
    // must be back at 0 when the phase ends.
    EXPECT_EQ(Shoot().countLast, 0);
    EXPECT_TRUE(Flying().empty());
    EXPECT_FALSE(Ui().shootFinish->ActiveSelf());
}

// Four chain bullets and the head make 5, an odd load: two full pairs leave a single bullet for
// the last salvo.
TEST_F(ShootFinishTest, Weapon7FiresPairsFromTwoBarrelsAndTheOddOneLast) {
    RunToFinish(4, 7);
    SelectAndLoad();
    ASSERT_EQ(Shoot().count, 5);
    EXPECT_TRUE(Shoot().target->ActiveSelf());
    AimAtCastle();
    Shoot().TapDown();
    Shoot().TapUp();
    EXPECT_FALSE(Shoot().target->ActiveSelf()) << "one volley per turn";
    GunFinish* gun = Rack().Gun(7);
    std::vector<std::size_t> counts;
    for (int step = 0; step < 3; ++step) {
        Step();
        counts.push_back(Shoot().Result().fired);
        // Together with the Step above, each round lasts exactly 0.15 seconds, so every sample
        // falls one frame after a salvo is due: 2, then 2 + 2 = 4, then 4 + 1 = 5.
        StepSeconds(0.15 - kFrame);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 4, 5}));
    (void)gun;
}

// The press freezes the needle and the release fires, so the force is fixed before the aim is.
// Thirteen chain bullets and the head give a load of 14, which divides the force evenly.
TEST_F(ShootFinishTest, AFrozenNeedleSpreadsItsForceOverTheVolley) {
    RunToFinish(13, 2);
    SelectAndLoad();
    ASSERT_EQ(Shoot().count, 14);
    EXPECT_TRUE(Shoot().forceBar->ActiveSelf());
    Shoot().angleArrow = 3.0f;
    Step();  // the needle shows its force for the angle
    Shoot().TapDown();
    // Direction 0 stops the swing, where 1 and -1 would keep the needle moving.
    EXPECT_EQ(Shoot().dirArrow, 0);
    EXPECT_FALSE(Shoot().forceBar->ActiveSelf());
    const std::string force = Shoot().forceText->text;
    AimAtCastle();
    Shoot().TapUp();
    ASSERT_TRUE(StepUntil([&] { return Shoot().Result().fired == 14; }, 5));
    EXPECT_EQ(force, "7");
    // Force 7 over 14 bullets gives 500 each, in line with 7 * 1000 / 14. The loop covers the
    // whole pool, so a bullet this volley did not fire would have to carry 500 too.
    for (auto& b : Mng::ins->finishPool->bulletFinishes) EXPECT_FLOAT_EQ(b->damageSupport, 500.0f);
}

// The force falls as the needle leaves the middle, on either side: 10 near 0, then 7, 5, 3 and 1
// further out. The static ForceFor is checked first, as it needs no run.
TEST_F(ShootFinishTest, TheNeedleSwingsBetweenTheBoundsAndShowsTheForce) {
    EXPECT_STREQ(ShootFinish::ForceFor(0), "10");
    EXPECT_STREQ(ShootFinish::ForceFor(-2.87f), "10");
    EXPECT_STREQ(ShootFinish::ForceFor(9.2f), "7");
    EXPECT_STREQ(ShootFinish::ForceFor(-15.0f), "5");
    EXPECT_STREQ(ShootFinish::ForceFor(22.03f), "3");
    EXPECT_STREQ(ShootFinish::ForceFor(25), "1");

    RunToFinish(0, 6);
    SelectAndLoad();
    EXPECT_EQ(Shoot().forceText->text, "10");
    float highest = 0;
    bool turned = false;
    for (int i = 0; i < 90; ++i) {
        Step();
        highest = std::max(highest, Shoot().angleArrow);
        if (Shoot().dirArrow == -1) turned = true;
    }
    EXPECT_TRUE(turned);
    EXPECT_GE(highest, 28.0f);
    // The needle moves 50 degrees a second, so one frame can carry it past 28 by at most 50 *
    // kFrame. A larger overshoot would mean that it turned late.
    EXPECT_LT(highest, 28.0f + 50 * kFrame + 1e-3f) << "it turns on the first frame past the bound";
    // Angles are compared modulo a full turn, since an Euler angle may read 350 where angleArrow
    // holds -10; 350 - (-10) = 360, whose remainder is 0.
    EXPECT_NEAR(std::remainder(Shoot().arrow->LocalEulerAngles().z - Shoot().angleArrow, 360.0f), 0, 1e-2f);
}

TEST_F(ShootFinishTest, DraggingTurnsTheCameraWithinItsLimits) {
    RunToFinish(0, 1);
    SelectAndLoad();
    ASSERT_TRUE(Shoot().binoculars->ActiveSelf());
    const engine::Vec3 begin = MainCamera().EulerAngles();
    PointerAt({360, 640});
    Step();
    // The press fixes the point and the camera angles that the drag is measured from, so the
    // pointer must already be at 360, 640.
    Shoot().TapDown();
    // At 0.1 degree per pixel this asks for 200 degrees both ways, far past either limit.
    PointerAt({360 + 2000, 640 + 2000});
    Step();
    engine::Vec3 e = MainCamera().EulerAngles();
    // Brings a difference into -180 to 180, so that a camera turning through 0 does not show a
    // jump of nearly 360.
    auto wrapped = [](float a) { return std::remainder(a, 360.0f); };
    EXPECT_NEAR(wrapped(e.y - begin.y), 30, 0.1f) << "yaw stops 30 degrees from the press";
    EXPECT_NEAR(wrapped(e.x - begin.x), -40, 0.1f) << "pitch stops 40 degrees from the press";
    // The pointer comes back without a new press. Turning is measured from the press and not from
    // the clamped angle, so 20 pixels give 2 degrees of yaw and the pitch returns to 0.
    PointerAt({360 + 20, 640});
    Step();
    e = MainCamera().EulerAngles();
    EXPECT_NEAR(wrapped(e.y - begin.y), 2, 0.1f) << "0.1 degree per pixel at 720 wide";
    EXPECT_NEAR(wrapped(e.x - begin.x), 0, 0.1f);
}

// Follows the arc from both sides: the root must start at the muzzle, and the shell's path must
// finish at the root's last child.
TEST_F(ShootFinishTest, ParabolicShotsEndOnTheTarget) {
    RunToFinish(0, 5);
    SelectAndLoad();
    ParabolRoot& root = *Logic().parabolaRoot;
    EXPECT_LT(glm::length(root.GetObject().Position() - Rack().Gun(5)->FirePosition(0)), 1e-3f)
        << "the arc starts at the muzzle";
    PointerAt(CastlePoint());
    Step();
    Shoot().Shoot();
    ASSERT_EQ(Flying().size(), 1u);
    BulletFinish* shell = Flying()[0];
    Step();
    ASSERT_TRUE(shell->parabola && shell->parabola->IsEnabled());
    EXPECT_TRUE(shell->parabola->IsMoving());
    // The last child marks the end of the arc; its local position is taken through the root's
    // transform to get a world point.
    const engine::Vec3 end = root.GetObject().TransformPoint(root.GetObject().Child(root.GetObject().ChildCount() - 1)->LocalPosition());
    // A time far beyond the flight must give the end point, so PointAt has to hold there and not
    // run on.
    EXPECT_NEAR(glm::length(shell->parabola->PointAt(1e9f) - end), 0, 1e-2f);
}

TEST_F(ShootFinishTest, ChangeEndStretchesTheArcToTheTarget) {
    RunToFinish(0);
    ParabolRoot& root = *Logic().parabolaRoot;
    // With the root at the origin, the distance to the target is simply its z.
    root.GetObject().SetPosition({0, 0, 0});
    root.ChangeEnd({0, 0, 23.28f});
    EXPECT_NEAR(root.GetObject().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(root.GetObject().Forward().z, 1.0f, 1e-4f);
    engine::Object& last = *root.GetObject().Child(root.GetObject().ChildCount() - 1);
    EXPECT_NEAR(glm::length(last.Position() - engine::Vec3(0, 0, 23.28f)), 0, 1e-3f);
}

TEST_F(ShootFinishTest, AStraightBulletFliesAtSpeedTimesItsDirLength) {
    RunToFinish(0);
    BulletFinish* b = Mng::ins->finishPool->GetBulletFinish();
    ASSERT_TRUE(b);
    b->speed = 300;
    // The length of this offset scales the speed: 300 * 0.1 = 30.
    b->dir->SetLocalPosition({0, 0, -0.1f});
    b->GetObject().SetPosition({0, 20, 0});
    b->GetObject().SetActive(true);
    // The target is at the bullet's own height and x, so the whole velocity should lie along z.
    b->ChangeAngle({0, 20, 50});
    Step();
    auto* body = b->rb->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(glm::length(body->velocity), 30, 0.05f);
    EXPECT_NEAR(body->velocity.z, 30, 0.05f);
}

}  // namespace
}  // namespace trailshot::testing

namespace trailshot::testing {
namespace {

class EveryWeapon : public FinishFixture, public ::testing::WithParamInterface<int> {};

// Plays one full phase per weapon, by taps or by a press and release as the weapon demands, and
// checks the bullet model in flight as well as the final tally.
TEST_P(EveryWeapon, FiresItsLoadWithItsOwnBulletsAndEndsThePhase) {
    const int weapon = GetParam();
    RunToFinish(3, weapon);
    SelectAndLoad();
    Shoot().isExtraTurn = true;  // the extra turn was had: this end is the win
    ASSERT_EQ(Shoot().count, 4);
    if (IsTapShot(weapon)) {
        TapOutTheLoad();
    } else {
        AimAtCastle();
        Shoot().TapDown();
        Step();
        Shoot().TapUp();
    }
    ASSERT_TRUE(StepUntil([&] { return !Flying().empty(); }, 1));
    Step();
    // The model is checked while the bullet is still in the air, before the wait for the end of
    // the phase.
    const BulletFinish& b = *Flying()[0];
    // Parabolic weapons use model 2, weapons 2, 3 and 7 use model 1, and the rest use model 0.
    // Exactly one of the three may be visible.
    const int model = IsParabolic(weapon) ? 2 : (weapon == 2 || weapon == 3 || weapon == 7) ? 1 : 0;
    for (int m = 0; m < 3; ++m) EXPECT_EQ(b.renderer[static_cast<std::size_t>(m)]->ActiveSelf(), m == model) << m;
    ASSERT_TRUE(StepUntil([&] { return Shoot().Result().ended; }, 20));
    const FinishResult& r = Shoot().Result();
    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.weapon, weapon);
    EXPECT_EQ(r.fired, 4);
    EXPECT_EQ(r.hits + r.missed, 4);
    EXPECT_GT(r.hits, 0) << "aimed at the castle, something lands";
    EXPECT_LT(Logic().tower->hpVaule, 5000);
}

// The upper bound is left out, so this runs weapons 0 to 7.
INSTANTIATE_TEST_SUITE_P(Weapons, EveryWeapon, ::testing::Range(0, 8));

}  // namespace
}  // namespace trailshot::testing

namespace trailshot::testing {
namespace {

// Everything a finish screen draws (the scope's shade aside, which runs past the window on
// purpose) lies inside the window, for phone, tall, small and landscape windows.
class FinishScreenSizes : public FinishFixture, public ::testing::WithParamInterface<std::array<int, 3>> {
protected:
    // Compares the canvas-space corners of each image and non-empty text under the screen with the
    // canvas edges, allowing one unit for rounding.
    void ExpectInside(engine::Object& screen) {
        const engine::UiRect canvas = engine::CanvasFrame(world).Rect();
        const engine::Vec2 low = canvas.center - canvas.size * 0.5f, high = canvas.center + canvas.size * 0.5f;
        std::vector<engine::UiComponent*> parts;
        screen.GetComponentsInChildren<engine::UiComponent>(parts);
        int checked = 0;
        for (engine::UiComponent* part : parts) {
            engine::Object& o = part->GetObject();
            const bool drawn = dynamic_cast<engine::Image*>(part) || dynamic_cast<engine::Text*>(part);
            if (!drawn || o.Parent() == Shoot().binoculars.Get()) continue;
            if (auto* text = dynamic_cast<engine::Text*>(part); text && text->text.empty()) continue;
            const engine::UiRect r = engine::FrameOf(o).Rect();
            // A part counts as a backdrop only if it fills the canvas in both directions; a wide
            // bar that is not as tall is still checked.
            if (r.size.x >= canvas.size.x - 1 && r.size.y >= canvas.size.y - 1) continue;  // backdrops
            for (const engine::Vec2& c : r.corners) {
                EXPECT_GE(c.x, low.x - 1) << o.Name();
                EXPECT_LE(c.x, high.x + 1) << o.Name();
                EXPECT_GE(c.y, low.y - 1) << o.Name();
                EXPECT_LE(c.y, high.y + 1) << o.Name();
            }
            ++checked;
        }
        // Guards against an empty pass, in which the filters above skip everything and no corner
        // is ever compared.
        EXPECT_GT(checked, 3);
    }
};

// The window is resized after the run and given a step to lay itself out again. Both finish
// screens are checked, each while it is the one showing.
TEST_P(FinishScreenSizes, EveryControlIsInsideTheWindow) {
    const auto [width, height, weapon] = GetParam();
    RunToFinish(0, weapon);
    world.GetInput().SetScreenSize(width, height);
    Step();
    ExpectInside(*Ui().selectWeapon);
    SelectAndLoad();
    Step();
    ExpectInside(*Ui().shootFinish);
}

// The weapon changes with the window so that different aim controls get laid out: the force needle
// for 2 and 6, the binoculars for 1.
INSTANTIATE_TEST_SUITE_P(Windows, FinishScreenSizes,
                         ::testing::Values(std::array<int, 3>{720, 1280, 2}, std::array<int, 3>{1280, 720, 6},
                                           std::array<int, 3>{800, 600, 1}, std::array<int, 3>{1080, 2340, 5},
                                           std::array<int, 3>{360, 640, 4}));

}  // namespace
}  // namespace trailshot::testing

namespace trailshot::testing {
namespace {

using ExtraTurnTest = FinishFixture;

// Two loads of 2 are fired at a castle that survives both. The first end opens the offer and
// leaves the result open; the second closes it with a win, although the castle still has health.
TEST_F(ExtraTurnTest, AStandingCastleIsOfferedOneExtraTurnThenTheWinScreen) {
    RunToFinish(1);
    // An extra-turn screen that can answer (the real one comes with the end screens).
    world.CreateObject("Answer", Ui().extraTurn.Get())->AddComponent<engine::Button>();
    SelectAndLoad();
    const float counterY = Shoot().countBullet->GetObject().LocalPosition().y;
    TapOutTheLoad();
    ASSERT_TRUE(StepUntil([&] { return Ui().extraTurn->ActiveSelf(); }, 20));
    EXPECT_TRUE(Shoot().isExtraTurn);
    EXPECT_FALSE(Shoot().Result().ended) << "the offer is not the end yet";
    EXPECT_FALSE(Ui().shootFinish->ActiveSelf());

    // The reward granted: the same load again, no hint, the counter where the first shot left it.
    Ui().extraTurn->SetActive(false);
    // Init loads the gun again and reopens the shooting screen, while isExtraTurn keeps a second
    // offer from coming.
    Shoot().Init();
    EXPECT_TRUE(Ui().shootFinish->ActiveSelf());
    EXPECT_EQ(Shoot().count, 2);
    EXPECT_FALSE(Shoot().tutorial->ActiveSelf());
    StepSeconds(0.3);
    // One rise of 150 in total: a second Init must not add another and leave the counter 300 up.
    EXPECT_FLOAT_EQ(Shoot().countBullet->GetObject().LocalPosition().y, counterY + 150);
    TapOutTheLoad();
    ASSERT_TRUE(StepUntil([&] { return Shoot().Result().ended; }, 20));
    EXPECT_TRUE(Logic().tower->hpVaule > 0) << "the castle still stands";
    EXPECT_TRUE(Ui().win->ActiveSelf()) << "the second turn always ends on the win screen";
    EXPECT_FALSE(Ui().extraTurn->ActiveSelf());
    EXPECT_EQ(Shoot().Result().turns, 2);
    // The result carries over both turns, 2 + 2 = 4 shots.
    EXPECT_EQ(Shoot().Result().fired, 4);
}

}  // namespace
}  // namespace trailshot::testing
