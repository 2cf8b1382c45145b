// The runner in the authored scene: steering and its re-anchoring at the road edge, the bulkhead
// sides, headings and progress through turns, and the finish.

#include "tests/game/run/run_fixture.hpp"

#include "engine/util/math.hpp"
#include "game/run/hazards.hpp"

namespace trailshot::testing {
namespace {

class PlayerTest : public RunFixture {};

// Dragging past an edge re-anchors the drag, so the first move back leaves the edge at once
// instead of first winding back the excess.
TEST_F(PlayerTest, DragPastTheRoadEdgeAndBackLeavesTheEdgeAtOnce) {
    struct Case {
        const char* name;
        float past, back;  // screen x of the finger
        float edge;
    };
    for (const Case& c : {Case{"right", 1100, 1000, 3.2f}, Case{"left", -380, -280, -3.2f}}) {
        SCOPED_TRACE(c.name);
        Build(Level());
        Start();
        Press(360);
        Slide(c.past);
        StepSeconds(0.5);
        const float reached = RunnerObject().Position().x;
        EXPECT_NEAR(reached, c.edge, 0.4f);
        Slide(c.back);
        EXPECT_LT(std::fabs(RunnerObject().Position().x), std::fabs(reached)) << "moves inwards at once";
        StepSeconds(0.5);
        // 100 px back is 100 / 720 * 2.56 * 2.5 = 0.89 units inwards from where the finger turned.
        EXPECT_NEAR(std::fabs(reached) - std::fabs(RunnerObject().Position().x), 0.889f, 0.02f);
    }
}

// The whole screen width spans the whole road (6.4): a quarter of the screen moves 1.6.
TEST_F(PlayerTest, AScreenWidthOfDragSpansTheRoad) {
    Build(Level());
    Start();
    Press(360);
    Drag(540);
    StepSeconds(1);
    EXPECT_NEAR(RunnerObject().Position().x, 1.6f, 0.01f);
    Drag(180);
    StepSeconds(1);
    EXPECT_NEAR(RunnerObject().Position().x, -1.6f, 0.01f);
}

// The arrow keys and A/D drag like a finger: a held key slides the runner across at a steady
// speed, the road edge still holds it, releasing stops it, and the mouse takes over at once.
TEST_F(PlayerTest, KeysSteerByTheDragRules) {
    Build(Level());
    Start();
    PressKey(engine::Key::Right);
    StepSeconds(0.2);
    const float afterShortPress = RunnerObject().Position().x;
    EXPECT_GT(afterShortPress, 0.5f) << "right moves the runner to its right";
    PressKey(engine::Key::Right, false);
    StepSeconds(0.5);
    const float settled = RunnerObject().Position().x;
    EXPECT_LT(settled, 2.4f) << "a fifth of a second of key is well short of the edge";
    StepSeconds(0.5);
    EXPECT_NEAR(RunnerObject().Position().x, settled, 0.01f) << "released: the runner keeps its place";

    PressKey(engine::Key::A);
    StepSeconds(2);
    EXPECT_NEAR(RunnerObject().Position().x, -3.2f, 0.05f) << "held long, the road edge stops it";
    PressKey(engine::Key::Left);  // both left keys: still left
    PressKey(engine::Key::A, false);
    StepSeconds(0.1);
    EXPECT_NEAR(RunnerObject().Position().x, -3.2f, 0.05f);
    PressKey(engine::Key::Left, false);

    Press(360);  // in the frame the key goes up: the mouse anchors where the runner is
    EXPECT_NEAR(RunnerObject().Position().x, -3.2f, 0.05f) << "the key's anchor is not applied to the mouse";
    Drag(540);
    StepSeconds(1);
    EXPECT_NEAR(RunnerObject().Position().x, -3.2f + 1.6f, 0.05f);
}

// A turntable's ring is taken only by running over it: a runner passing a road half-width to
// the side takes nothing, one running through the middle takes some of it.
TEST_F(PlayerTest, TurntableBulletsArePickedUpOnlyByRunningOverThem) {
    struct Case {
        float x;  // the runner's lane
        bool takes;
    };
    for (const Case c : {Case{3.0f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.x);
        Build(Level(R"(, "turntable": [{"pos": {"x": 0, "y": 0, "z": 20}, "count": 6, "isBullet": true}])"));
        engine::Vec3 p = RunnerObject().Position();
        p.x = c.x;
        RunnerObject().SetPosition(p);
        Start();
        StepUntil([&] { return RunnerObject().Position().z > 26; }, 10);
        EXPECT_EQ(Runner().bullets.empty(), !c.takes) << Runner().bullets.size() << " bullets taken";
    }
}

// A one-sided bulkhead of the largest shipped scale, as on level 5: a runner dragging into it
// passes at its limit without touching the wall (no bullet lost, no push), and its end posts are
// posts, not a second wall.
TEST_F(PlayerTest, ARunnerAtTheBulkheadLimitPassesClearOfTheWall) {
    Build(Level(R"(, "bulkhead": [{"pos": {"x": 1.6, "y": 0, "z": 12}, "angle": 0, "scale": 3, "isRight": true}])"), 3);
    ASSERT_EQ(Pool().bulkheads.size(), 1u);
    Bulkhead& wall = *Pool().bulkheads[0];
    for (auto& post : wall.borders) EXPECT_NEAR(post->LossyScale().x, 4.450537f, 1e-3f) << "posts keep their stretch";
    auto* solid = wall.GetObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(solid, nullptr);
    EXPECT_LE(solid->size.x * wall.GetObject().LossyScale().x / 2, 0.85f - 0.4f) << "the wall's half width";
    Start();
    Press(360);
    ASSERT_TRUE(StepUntil([&] { return Runner().CurrentBulkhead() != nullptr; }));
    Slide(1100);  // inside its zone: hard to the right, into the wall's side
    float highest = -10;
    StepUntil([&] {
        if (std::fabs(RunnerObject().Position().z - 12) < 1) highest = std::max(highest, RunnerObject().Position().x);
        return RunnerObject().Position().z > 16;
    });
    EXPECT_LE(highest, 1.6f - 0.85f + 0.01f) << "held at the passing limit beside the wall";
    EXPECT_EQ(Runner().bullets.size(), 3u) << "the wall was never touched";
    EXPECT_GT(RunnerObject().Position().z, 16) << "never pushed back";
}

// A bulkhead open only on the runner's right ("isLeft" present): the runner is pulled out of
// its way at 10 per second without a finger, and held there through steering at 15 with one.
TEST_F(PlayerTest, BulkheadPullsToThePassingSideWithAndWithoutAFinger) {
    struct Case {
        bool finger;
        float rate;
    };
    for (const Case& c : {Case{false, 10}, Case{true, 15}}) {
        SCOPED_TRACE(c.finger ? "finger down" : "no finger");
        Build(Level(R"(, "bulkhead": [{)" + Pos(0, 10) + R"(, "angle": 0, "scale": 1, "isLeft": true}])"));
        Start();
        if (c.finger) Press(360);
        ASSERT_TRUE(StepUntil([&] { return Runner().CurrentBulkhead() != nullptr; }));
        EXPECT_NEAR(RunnerObject().Position().x, 0.85f * c.rate / 60, 1e-3f);
        StepSeconds(0.25);
        EXPECT_NEAR(RunnerObject().Position().x, 0.85f, 0.05f);
        ASSERT_TRUE(StepUntil([&] { return Runner().CurrentBulkhead() == nullptr; }));
    }
}

// Turn pieces are not rotated by the builder; each next turn piece is put where the runner runs.
const char* kLeft1 = R"(, {"index": 10, "pos": {"x": 0, "y": 0, "z": 20}, "isLeft": true})";
const char* kLeft2 = R"(, {"index": 10, "pos": {"x": -20, "y": 0, "z": 20}, "isLeft": true})";
const char* kRight1 = R"(, {"index": 10, "pos": {"x": 0, "y": 0, "z": 20}})";
const char* kRight2 = R"(, {"index": 10, "pos": {"x": 20, "y": 0, "z": 20}})";

TEST_F(PlayerTest, HeadingsAfterTurns) {
    struct Case {
        const char* name;
        std::string map;
        int turns;
        float heading;
        TurnDirection dir;
    };
    const Case cases[] = {
        {"left from the start", kLeft1, 1, -90, {1, -1}},
        {"right from the start", kRight1, 1, 90, {1, 1}},
        {"two lefts", std::string(kLeft1) + kLeft2, 2, 180, {-1, -1}},
        {"two rights", std::string(kRight1) + kRight2, 2, 180, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Level("", c.map));
        Start();
        ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == c.turns && !Runner().isTurn; }));
        Step();
        EXPECT_EQ(Runner().dirTurn, c.dir);
        EXPECT_FLOAT_EQ(Runner().Heading(), c.heading);
        EXPECT_NEAR(engine::DeltaAngle(RunnerObject().EulerAngles().y, c.heading), 0, 0.01f);
        EXPECT_EQ(RunnerObject().Parent(), nullptr) << "the pivot lets go when its turn ends";
    }
}

TEST_F(PlayerTest, ATurnLocksSteeringForTheTwoTenthsOfTheRotation) {
    Build(Level("", kRight1));
    Start();
    ASSERT_TRUE(StepUntil([&] { return Runner().isTurn; }));
    EXPECT_EQ(Runner().dirTurn.x, 0);
    EXPECT_NE(RunnerObject().Parent(), nullptr);
    EXPECT_EQ(MainCamera().Parent(), RunnerObject().Parent());
    StepSeconds(0.15);
    EXPECT_TRUE(Runner().isTurn);
    StepSeconds(0.1);
    EXPECT_FALSE(Runner().isTurn);
    EXPECT_EQ(MainCamera().Parent(), nullptr);
    EXPECT_FLOAT_EQ(Runner().xGround, 20);
}

// Progress is measured along the axis of each stretch: z again after the second turn, x after the
// third (every turn swaps the axes).
TEST_F(PlayerTest, ProgressAfterTheSecondAndThirdTurn) {
    const std::string third = R"(, {"index": 10, "pos": {"x": 20, "y": 0, "z": 0}})";
    Build(Level("", std::string(kRight1) + kRight2 + third));
    Start();
    const float total = Logic().metters;
    ASSERT_GT(total, 0);
    auto expectProgressAlong = [&](int axis) {
        StepSeconds(0.6);  // these unrotated test pieces leave the runner short of where the stretch is measured from
        const float before = Fill();
        const float at = RunnerObject().Position()[axis];
        StepSeconds(0.5);
        const float run = std::fabs(RunnerObject().Position()[axis] - at);
        EXPECT_GT(run, 4.5f);
        EXPECT_NEAR(Fill() - before, run / total, 1e-3f);
    };
    ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == 2 && !Runner().isTurn; }));
    expectProgressAlong(2);
    ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == 3 && !Runner().isTurn; }));
    EXPECT_EQ(Runner().dirTurn, (TurnDirection{1, -1})) << "three rights: running toward -x";
    expectProgressAlong(0);
}

TEST_F(PlayerTest, TheCameraFollowsTheRunnerAndFreezesAfterTheFinish) {
    Build(Level("", R"(, {"index": 11, "pos": {"x": 0, "y": 0, "z": 30}, "angle": 0})"));
    Start();
    Press(360);
    Drag(500);
    StepSeconds(1);
    const engine::Vec3 r = RunnerObject().Position();
    const engine::Vec3 cam = MainCamera().Position();
    EXPECT_NEAR(cam.x, 1.8f, 1e-3f) << "the camera does not follow steering";
    EXPECT_NEAR(cam.y, r.y + 8, 1e-3f);
    EXPECT_NEAR(cam.z, r.z - 12, 1e-3f);

    ASSERT_TRUE(StepUntil([&] { return !Logic().isPlay; }));
    EXPECT_FALSE(Runner().IsTap()) << "finishing with the finger down lets go of steering";
    EXPECT_EQ(Runner().dirMove, 0);
    EXPECT_TRUE(Ui().selectWeapon->ActiveSelf());
    EXPECT_FALSE(Hud()->GetObject().ActiveSelf());
    const engine::Vec3 stopped = MainCamera().Position();
    const engine::Vec3 runnerStopped = RunnerObject().Position();
    StepSeconds(0.5);
    EXPECT_EQ(MainCamera().Position(), stopped);
    EXPECT_NEAR(RunnerObject().Position().z, runnerStopped.z, 1e-4f);
}

}  // namespace
}  // namespace trailshot::testing
