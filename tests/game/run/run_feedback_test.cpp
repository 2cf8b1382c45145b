// Feedback and motion of the run in the authored scene: the pick-up counter pop-up, the gold
// reward, the jump off an orange slope and the landing, the chain through a turn, and shot
// bullets' flight and aim.

#include "tests/game/run/service_run_fixture.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/util/math.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/effects.hpp"
#include "game/run/hazards.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace trailshot::testing {
namespace {

class RunFeedbackTest : public ServiceRunFixture {
protected:
    EffAddBullet& Popup() { return *Hud()->effAddBullet; }
    const TextUIOverflow& PopupText() { return *Popup().text; }
    bool PopupShown() { return Popup().GetObject().ActiveSelf(); }
    std::string GoldShown() { return Hud()->goldText->GetComponent<engine::Text>()->text; }
};

std::string Item(float x, float z) {
    std::string item = "{";
    item += Pos(x, z);
    item += R"(, "angle": {"x": 0, "y": 0, "z": 0}})";
    return item;
}

bool Red(const engine::Color& c) { return c.r == 1 && c.g == 0 && c.b == 0; }
bool White(const engine::Color& c) { return c.r == 1 && c.g == 1 && c.b == 1; }

// Quick pickups count up on one running pop-up; a hit in between shows a red "-1", the next
// pickup goes on counting in red, and once the clip has ended the count starts again in white.
TEST_F(RunFeedbackTest, PickupCounterCountsUpAndShowsAHitInRed) {
    // Pickups 1 m apart (0.2 s at speed 5), a nail after them, and one spare item well aside.
    Build(Level(R"(, "itemBullet": [)" + Item(0, 4) + "," + Item(0, 5) + "," + Item(0, 6) + "," + Item(3, -20) + "," +
                Item(0, 12) + R"(], "nail": [{)" + Pos(0, 7.5f) + "}]"),
          2);
    TouchDown();
    const char* expected[] = {"+1", "+2", "+3"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i]);
        ASSERT_TRUE(StepUntil([&] { return Logic().goldInGame == static_cast<int>(i) + 1; }, 2));
        EXPECT_TRUE(PopupShown());
        EXPECT_EQ(PopupText().text, expected[i]);
        EXPECT_TRUE(White(PopupText().color));
    }
    ASSERT_TRUE(StepUntil([&] { return Runner().dirMove == -1; }, 2));
    EXPECT_EQ(PopupText().text, "-1");
    EXPECT_TRUE(Red(PopupText().color));
    // The nail has done its part; a bullet lies just behind the runner as it is pushed back.
    std::vector<Nail*> nails;
    Pool().barrierParent->GetComponentsInChildren(nails);
    for (Nail* nail : nails) nail->GetObject().SetActive(false);
    BulletItem& spare = *Pool().bulletItems.at(3);
    const engine::Vec3 r = RunnerObject().Position();
    spare.GetObject().SetPosition({r.x, 0, r.z - 1});
    ASSERT_TRUE(StepUntil([&] { return Logic().goldInGame == 4; }, 0.5));
    EXPECT_EQ(PopupText().text, "+4") << "the count goes on";
    EXPECT_TRUE(Red(PopupText().color)) << "in red until the clip starts again";

    ASSERT_TRUE(StepUntil([&] { return !PopupShown(); }, 1)) << "the clip ends and hides the pop-up";
    ASSERT_TRUE(StepUntil([&] { return Logic().goldInGame == 5; }, 3));
    EXPECT_EQ(PopupText().text, "+1");
    EXPECT_TRUE(White(PopupText().color));
}

// A gold reward is in the run's gold at once; the readout changes only when the coin lands.
TEST_F(RunFeedbackTest, AGoldRewardIsCountedAtOnceAndShownWhenTheCoinLands) {
    store->SetInt(saved::kGold.name, 995);
    Build(Level());
    TouchDown();
    Step();
    ASSERT_EQ(GoldShown(), "995");
    EffGold& coin = *Hud()->effGold;
    coin.Init(10);
    EXPECT_EQ(Logic().goldInGame, 10);
    EXPECT_TRUE(coin.GetObject().ActiveSelf());
    EXPECT_EQ(coin.text->text, "+10");
    StepSeconds(1.2);
    EXPECT_EQ(GoldShown(), "995") << "still flying";
    StepSeconds(0.2);
    EXPECT_FALSE(coin.GetObject().ActiveSelf());
    EXPECT_EQ(GoldShown(), "1k");
    EXPECT_EQ(store->GetInt(saved::kGold.name, 0), 995) << "run gold is not banked yet";
}

// Leaving an orange slope throws the runner up at speed 3, spinning 105 degrees a second; the
// ground gives it back its speed and levels its roll. The slope here is a plain orange ramp (a
// tilted board rising 1 m over 8 m), so the rule is tried whatever the track's slope piece is.
TEST_F(RunFeedbackTest, JumpOffAnOrangeSlopeAndLandOnTheGround) {
    Build(Level(), 2);
    engine::Object* plate = world.CreateObject("OrangePlate");
    plate->SetTag("SlopeOrange");
    plate->SetPosition({0, 0.39f, 8});
    plate->SetEulerAngles({-7, 0, 0});
    auto* box = plate->AddComponent<engine::BoxCollider>();
    box->size = {3, 0.2f, 8};
    box->center = {0, -0.1f, 0};
    const float runSpeed = Runner().speed;
    Start();
    ASSERT_TRUE(StepUntil([&] { return Runner().isFly; }, 4));
    EXPECT_EQ(CountSound(sound::kJump), 1);
    EXPECT_FLOAT_EQ(Runner().speed, 3);
    EXPECT_FLOAT_EQ(Runner().speedTmp, runSpeed);
    for (auto& b : Runner().bullets)
        EXPECT_GT(b->rb->GetComponent<engine::Rigidbody>()->velocity.y, 3) << "the chain jumps with the runner";
    const float roll = RunnerObject().LocalEulerAngles().z;
    const float z = RunnerObject().Position().z;
    Step(6);
    if (Runner().isFly) {
        EXPECT_NEAR(engine::DeltaAngle(roll, RunnerObject().LocalEulerAngles().z), 105.0f * 6 / 60, 0.1f);
        EXPECT_NEAR(RunnerObject().Position().z - z, 3.0f * 6 / 60, 0.01f);
    } else {
        ADD_FAILURE() << "landed within 0.1 s";
    }
    ASSERT_TRUE(StepUntil([&] { return !Runner().isFly; }, 3));
    EXPECT_FLOAT_EQ(Runner().speed, runSpeed);
    EXPECT_GT(std::fabs(engine::DeltaAngle(0, RunnerObject().LocalEulerAngles().z)), 1) << "still rolled on landing";
    StepSeconds(1.5);
    EXPECT_NEAR(engine::DeltaAngle(0, RunnerObject().LocalEulerAngles().z), 0, 0.5f);
    const float at = RunnerObject().Position().z;
    StepSeconds(0.5);
    EXPECT_NEAR(RunnerObject().Position().z - at, runSpeed * 0.5f, 0.05f) << "running at full speed again";
}

// Through a right turn the chain stays rigid along the new running axis and closes in on the
// runner's line across it, turning to the runner's heading.
TEST_F(RunFeedbackTest, TheChainFollowsThroughATurn) {
    Build(Level("", R"(, {"index": 10, "pos": {"x": 0, "y": 0, "z": 20}})"), 4);
    Start();
    ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == 1 && !Runner().isTurn; }));
    StepSeconds(1.5);
    const engine::Vec3 head = Runner().bulletBegin->GetObject().Position();
    // The first bullet reads the head's follow point before the runner's move of the frame.
    const float frame = 5.0f / 60;
    const float first = head.x - Runner().bullets.at(0)->GetObject().Position().x;
    EXPECT_GT(first, 0.4248f - 0.01f);
    EXPECT_LT(first, 0.4248f + 3 * frame);
    for (std::size_t i = 0; i < Runner().bullets.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Object& b = Runner().bullets[i]->GetObject();
        if (i > 0) {
            const float ahead = Runner().bullets[i - 1]->GetObject().Position().x;
            EXPECT_NEAR(ahead - b.Position().x, 0.4248f, 0.01f) << "one spacing behind along x";
        }
        EXPECT_NEAR(b.Position().z, head.z, 0.05f) << "on the runner's line";
        EXPECT_NEAR(engine::DeltaAngle(b.EulerAngles().y, 90), 0, 2);
    }
}

// A shot bullet flies straight along its aim at `speed` (its direction point is 1 unit behind).
TEST_F(RunFeedbackTest, AShotBulletFliesStraightWhereItWasAimed) {
    Build(Level());
    BulletShoot& shot = *Pool().GetBulletShoot();
    engine::Object& o = shot.GetObject();
    const engine::Vec3 from{50, 5, 50};
    o.SetPosition(from);
    o.SetActive(true);
    auto* body = o.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->angularVelocity = {0, 3, 0};
    const engine::Vec3 aim{60, 5, 60};
    shot.ChangeAngle(aim);
    EXPECT_EQ(body->angularVelocity, engine::Vec3(0)) << "aiming stops any spin";
    const engine::Vec3 way = glm::normalize(aim - from);
    EXPECT_NEAR(glm::dot(o.Forward(), way), 1, 1e-5f);
    StepSeconds(0.25);
    const engine::Vec3 moved = o.Position() - from;
    EXPECT_NEAR(glm::length(moved), shot.speed * 0.25f, shot.speed / 60 + 0.01f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), way), 1, 1e-4f) << "straight, no drop";
}

}  // namespace
}  // namespace trailshot::testing
