// The bullet chain and the runner's trigger rules in the authored scene: hidden entries, the
// head bullet as the last life, barrier hits, the gate debounce and ramp reveals.

#include "tests/game/run/run_fixture.hpp"

#include "engine/physics/shape_colliders.hpp"

namespace trailshot::testing {
namespace {

class ChainTest : public RunFixture {
protected:
    BulletEle& Head() { return *Runner().bulletBegin; }
    float HeadFollowZ() { return Head().pointFollow->LocalPosition().z; }
};

TEST_F(ChainTest, TheTwelfthBulletAndLaterAreCreatedHidden) {
    Build(Level(), 12);
    auto& chain = Runner().bullets;
    ASSERT_EQ(chain.size(), 12u);
    EXPECT_TRUE(chain[10]->GetObject().ActiveSelf());
    EXPECT_FALSE(chain[11]->GetObject().ActiveSelf());
    Runner().AddBullet(1);
    EXPECT_FALSE(chain[12]->GetObject().ActiveSelf());
    EXPECT_EQ(VisibleChain(), 11);
    EXPECT_EQ(chain[12]->target.Get(), chain[11].Get()) << "each bullet follows the one ahead";
    EXPECT_EQ(chain[0]->target.Get(), &Head());
}

TEST_F(ChainTest, APickupReShowsAHiddenHeadAndAddsNoChainBullet) {
    Build(Level(R"(, "itemBullet": [{)" + Pos(0, 5) + R"(, "angle": {"x": 0, "y": 0, "z": 0}}])"));
    Start();
    Head().GetObject().SetActive(false);
    BulletItem* item = Pool().bulletItems.at(0).Get();
    ASSERT_TRUE(StepUntil([&] { return !item->GetObject().ActiveSelf(); }));
    EXPECT_TRUE(Head().GetObject().ActiveSelf());
    EXPECT_TRUE(Runner().bullets.empty());
    EXPECT_EQ(Logic().goldInGame, 1);
}

TEST_F(ChainTest, PickupsGrowTheChainBehindTheRunner) {
    Build(Level(R"(, "itemBullet": [{)" + Pos(0, 5) + R"(, "angle": {"x": 0, "y": 0, "z": 0}}, {)" + Pos(0, 7) +
                R"(, "angle": {"x": 0, "y": 0, "z": 0}}])"));
    Start();
    StepSeconds(1.5);
    ASSERT_EQ(Runner().bullets.size(), 2u);
    const engine::Vec3 r = RunnerObject().Position();
    const engine::Vec3 second = Runner().bullets[1]->GetObject().Position();
    EXPECT_LT(second.z, r.z) << "behind the runner";
    EXPECT_NEAR(Runner().bullets[0]->GetObject().Position().z - second.z, 0.4248f, 0.01f);
    EXPECT_EQ(Logic().goldInGame, 2);
}

// A hazard takes the tail bullet and pushes the runner back; with an empty chain the head
// bullet was the last life, and the lose screen follows 1 s later.
TEST_F(ChainTest, BarrierHitWithAnEmptyAndAOneBulletChain) {
    const std::string nail = R"(, "nail": [{)" + Pos(0, 5) + "}]";
    {
        SCOPED_TRACE("empty chain");
        Build(Level(nail), 0);
        Start();
        ASSERT_TRUE(StepUntil([&] { return !RunnerObject().ActiveSelf(); }));
        EXPECT_FALSE(Logic().isPlay);
        EXPECT_FALSE(Ui().lose->ActiveSelf());
        StepSeconds(0.9);
        EXPECT_FALSE(Ui().lose->ActiveSelf());
        StepSeconds(0.15);
        EXPECT_TRUE(Ui().lose->ActiveSelf());
    }
    {
        SCOPED_TRACE("one bullet");
        Build(Level(nail), 1);
        Start();
        BulletEle* only = Runner().bullets.at(0).Get();
        ASSERT_TRUE(StepUntil([&] { return Runner().dirMove == -1; }));
        EXPECT_TRUE(Runner().bullets.empty());
        EXPECT_TRUE(only->isDie);
        EXPECT_FALSE(only->GetObject().ActiveSelf());
        EXPECT_TRUE(RunnerObject().ActiveSelf());
        EXPECT_TRUE(Logic().isPlay);
        const float z = RunnerObject().Position().z;
        StepSeconds(0.4);
        EXPECT_LT(RunnerObject().Position().z, z - 3.5f) << "pushed back at full speed";
        StepSeconds(0.2);
        EXPECT_EQ(Runner().dirMove, 0);
        StepSeconds(0.25);
        EXPECT_EQ(Runner().dirMove, 1);
    }
}

// The power rule is guarded for 0.1 s across gates: a second, different gate within that time is
// ignored and stays open; after it the same gate counts. (Far from the runner, so only these
// calls take gates.)
TEST_F(ChainTest, GatesWithinATenthOfASecondCountOnce) {
    auto gate = [](float z, int power) {
        std::string entry = Pos(0, z);
        entry += R"(, "angle": 0, "stateMove": 0, "center": 0, "power": )";
        entry += std::to_string(power);
        return "{" + entry + "}";
    };
    Build(Level(R"(, "portPower": [)" + gate(60, 10) + "," + gate(80, 20) + "]"));
    PowerPort& first = *Pool().powerPorts.at(0);
    PowerPort& second = *Pool().powerPorts.at(1);
    const int start = Logic().powerInfo;
    Runner().TrigerPortPower(&first);
    EXPECT_EQ(Logic().powerInfo, start + 10);
    EXPECT_FALSE(first.IsOpen());
    Step(5);
    Runner().TrigerPortPower(&second);
    EXPECT_EQ(Logic().powerInfo, start + 10);
    EXPECT_TRUE(second.IsOpen());
    Step(2);
    Runner().TrigerPortPower(&second);
    EXPECT_EQ(Logic().powerInfo, start + 30);
    EXPECT_FALSE(second.IsOpen());
}

// Up a "Slope2" ramp a chain longer than 12 shows entries 11 to 14; they hide again 0.5 s after
// the ramp. Exactly 12 reveals nothing.
TEST_F(ChainTest, RampRevealThresholds) {
    struct Case {
        int chain;
        int visibleOnRamp;
    };
    for (const Case& c : {Case{11, 11}, Case{12, 11}, Case{13, 13}, Case{20, 15}}) {
        SCOPED_TRACE(c.chain);
        Build(Level("", R"(, {"index": 2, "pos": {"x": 0, "y": 0, "z": 8}, "angle": 0})"), c.chain);
        // The ramp's solid block is not what this is about: the runner goes through its trigger.
        for (std::size_t i = 0; i < Pool().mapParent->ChildCount(); ++i) {
            engine::Object* piece = Pool().mapParent->Child(i);
            if (auto* solid = piece->GetComponent<engine::BoxCollider>(); solid && !solid->isTrigger)
                solid->SetEnabled(false);
        }
        Start();
        ASSERT_TRUE(StepUntil([&] { return HeadFollowZ() > -0.28f; }));
        EXPECT_EQ(VisibleChain(), c.visibleOnRamp);
        ASSERT_TRUE(StepUntil([&] { return HeadFollowZ() < -0.42f; }));
        EXPECT_EQ(VisibleChain(), c.visibleOnRamp);
        StepSeconds(0.55);
        EXPECT_EQ(VisibleChain(), std::min(c.chain, 11));
    }
}

// On flat road the chain lies on it: every bullet rests with its side on the road, steady, for
// a run of several seconds with steering (no wave travelling down the chain).
TEST_F(ChainTest, TheChainLiesOnTheRoad) {
    Build(Level(), 10);
    Start();
    Press(360);
    float low = 10, high = -10;
    for (int i = 0; i < 600; ++i) {
        if (i == 200) Drag(540);
        if (i == 400) Drag(200);
        Step();
        if (i < 90) continue;  // the chain has formed behind the runner
        for (auto& b : Runner().bullets) {
            if (!b || !b->GetObject().ActiveSelf()) continue;
            low = std::min(low, b->GetObject().Position().y);
            high = std::max(high, b->GetObject().Position().y);
        }
    }
    EXPECT_NEAR(low, 0.11f, 0.02f) << "a cartridge 0.22 across on its side";
    EXPECT_LT(high - low, 0.03f) << "no bounce";
}

}  // namespace
}  // namespace trailshot::testing
