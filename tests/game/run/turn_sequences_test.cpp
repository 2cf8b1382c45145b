// Turns in any order: every turn carries the runner onto the next stretch's centre line with its
// heading, sign of travel, camera, light and progress, whatever turns came before. The held-back
// level tests/data/turns turns right, right, then left (a right-right and a right-left pair).

#include "tests/game/run/service_run_fixture.hpp"

#include "engine/util/log.hpp"
#include "engine/util/math.hpp"
#include "game/base/saved_progress.hpp"

namespace trailshot::testing {
namespace {

class TurnSequences : public ServiceRunFixture {};

struct Stretch {
    TurnDirection dir;
    float heading;
    int lateralAxis;  // 0: x, 2: z
    float centre;
};

TEST_F(TurnSequences, RightRightLeftRunsOnOneTouchOnEveryCentreLine) {
    resources.SetRoots({std::string(TRAILSHOT_SOURCE_DIR) + "/tests/data/turns"});
    engine::Log::Capture log;
    world.LoadSceneNow(std::string(kGameplayScene));
    Step();
    if (UIPlay* hud = Hud(); hud && hud->fillLv && !hud->fillLv->GetComponent<engine::Image>())
        hud->fillLv->AddComponent<engine::Image>();
    TouchDown();

    const Stretch after[] = {
        {{1, 1}, 90, 2, 48},     // right: toward +x along z = 48
        {{-1, -1}, 180, 0, 40},  // right again: toward -z along x = 40
        {{1, 1}, 90, 2, 12},     // left: toward +x along z = 12
    };
    float lastFill = 0;
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE("after turn " + std::to_string(turn + 1));
        ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == turn + 1 && !Runner().isTurn; }, 30));
        Step(30);  // half a second down the new stretch
        const Stretch& s = after[turn];
        const engine::Vec3 r = RunnerObject().Position();
        EXPECT_EQ(Runner().dirTurn, s.dir);
        EXPECT_FLOAT_EQ(Runner().Heading(), s.heading);
        EXPECT_NEAR(engine::DeltaAngle(RunnerObject().EulerAngles().y, s.heading), 0, 0.05f);
        EXPECT_FLOAT_EQ(Runner().xGround, s.centre);
        EXPECT_NEAR(r[s.lateralAxis], s.centre, 0.05f) << "on the stretch's centre line";
        // The camera rode every pivot: it looks down the new stretch, 12 behind and 8 above.
        const engine::Vec3 cam = MainCamera().Position();
        const float back = s.lateralAxis == 2 ? (r.x - cam.x) * static_cast<float>(s.dir.y) : (r.z - cam.z) * static_cast<float>(s.dir.y);
        EXPECT_NEAR(back, 12, 0.05f);
        EXPECT_NEAR(cam.y - r.y, 8, 0.05f);
        EXPECT_NEAR(engine::DeltaAngle(MainCamera().EulerAngles().y, s.heading - 5), 0, 0.05f);
        EXPECT_NEAR(engine::DeltaAngle(Logic().light->EulerAngles().y, s.heading - 90), 0, 0.05f);
        EXPECT_GT(Fill(), lastFill) << "the bar keeps filling";
        lastFill = Fill();
    }
    ASSERT_TRUE(StepUntil([&] { return Ui().selectWeapon->ActiveSelf(); }, 30)) << "reaches the finish";
    EXPECT_GT(Fill(), 0.85f);
    EXPECT_LE(Fill(), 1.0f);
    EXPECT_EQ(Runner().bullets.size(), 4u) << "one pickup on each stretch's centre line";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// A turn met along x is taken wherever on the road the runner is, as one met along z is: its
// trigger lies across the road the runner comes along.
TEST_F(TurnSequences, ARunnerSteeredOffTheCentreStillTakesATurnMetAlongX) {
    const std::string turns = R"(, {"index": 10, "pos": {"x": 0, "y": 0, "z": 20}, "isLeft": true})"
                              R"(, {"index": 10, "pos": {"x": -30, "y": 0, "z": 20}, "isLeft": true})";
    for (float finger : {100.0f, 620.0f}) {
        SCOPED_TRACE(finger);
        Build(Level("", turns));
        Start();
        Press(360);
        ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == 1 && !Runner().isTurn; }));
        Slide(finger);
        StepSeconds(0.3);
        ASSERT_GT(std::fabs(RunnerObject().Position().z - 20), 2.0f) << "steered towards the road's edge";
        ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == 2 && !Runner().isTurn; }, 5)) << "took the second turn";
        EXPECT_EQ(Runner().dirTurn, (TurnDirection{-1, -1}));
        EXPECT_FLOAT_EQ(Runner().xGround, -30);
        Release();
    }
}

}  // namespace
}  // namespace trailshot::testing
