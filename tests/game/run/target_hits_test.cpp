// Target boards, bosses and balloon clusters under a volley of shot bullets.

#include "game/run/look_ops.hpp"
#include "game/run/targets.hpp"
#include "tests/game/run/track_fixture.hpp"

#include <set>

namespace trailshot::testing {
namespace {

class TargetHitsTest : public TrackFixture {};

// The counter rises with each hit, while gold and debris wait for the break. A bullet touches in
// the first of its 3 frames, so about 0.03 s have passed since the last hit at the standing check,
// and about 0.23 s after the 12 further frames.
TEST_F(TargetHitsTest, BoardDropsIntoViewAndBreaksOnce0_2sAfterTheLastOfFiveHits) {
    BuildLevel(R"({"targetShoot": [{"pos": {"x": 0, "y": 0, "z": 20}, "angle": 0}]})");
    TargetShoot* board = Live<TargetShoot>().at(0);
    ASSERT_EQ(pool->targetShoots.size(), 1u);
    // The template's board child starts inactive at local height 1.6, so Display is what shows it,
    // and 1.6 + 10 gives the 11.6 checked below.
    board->Display();
    EXPECT_TRUE(board->renderer->ActiveSelf());
    EXPECT_NEAR(board->renderer->LocalPosition().y, 11.6f, 1e-4f) << "it starts 10 above its place";
    StepSeconds(0.3);
    EXPECT_NEAR(board->renderer->LocalPosition().y, 1.6f, 1e-4f);

    for (int i = 0; i < 5; ++i) {
        Fire({0, 1.6f, 20});
        Step(3);  // a bullet every 0.05 s
    }
    EXPECT_EQ(board->Count(), 5);
    EXPECT_TRUE(board->GetObject().ActiveSelf()) << "still standing within 0.2 s of the last hit";
    EXPECT_EQ(logic->goldInGame, 0);
    StepSeconds(0.2);
    EXPECT_FALSE(board->GetObject().ActiveSelf());
    EXPECT_EQ(logic->goldInGame, 5) << "one gold per hit";
    EXPECT_EQ(CountSound(11), 1);
    std::vector<BarrierBreak*> debris = Live<BarrierBreak>();
    ASSERT_EQ(debris.size(), 1u);
    EXPECT_NEAR(debris[0]->GetObject().EulerAngles().y, 180, 1e-3f) << "the pieces face back the way it faced";
    StepSeconds(1);
    EXPECT_EQ(CountSound(11), 1) << "it breaks only once";
}

TEST_F(TargetHitsTest, BossOfThreeFallsAtTheThirdHitAndLaterHitsOnlyLowerItsHiddenCounter) {
    BuildLevel(R"({"boss": [{"pos": {"x": 0, "y": 0, "z": 20}, "angle": 0, "count": 3}]})");
    Boss* boss = Live<Boss>().at(0);
    EXPECT_EQ(boss->countText->text, "3");
    // The count text hangs under the badge, so hiding the badge takes the number with it.
    engine::Object* badge = boss->countText->GetObject().Parent();
    for (int i = 0; i < 2; ++i) {
        Fire({0, 1.5f, 20});
        Step();
    }
    EXPECT_EQ(boss->countText->text, "1");
    EXPECT_TRUE(badge->ActiveSelf());
    Fire({0, 1.5f, 20});
    Step();
    EXPECT_EQ(boss->count, 0);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(CountSound(9), 1);
    EXPECT_EQ(logic->goldInGame, 3);

    Fire({0, 1.5f, 20});
    Step();
    // No active shot among the four fired means the last one was used up too, not left hanging in
    // the trigger.
    EXPECT_EQ(ActiveShots(), 0) << "the falling boss still takes bullets";
    EXPECT_EQ(boss->count, -1);
    EXPECT_EQ(logic->goldInGame, 3) << "and pays only once";
    EXPECT_EQ(CountSound(9), 1);
    EXPECT_TRUE(boss->GetObject().ActiveSelf());
    // 1.125 s is 67.5 frames, which StepSeconds rounds up to 68; with the frame spent on the
    // fourth bullet, 69 frames or 1.15 s have passed since the fall.
    StepSeconds(1.125);
    EXPECT_FALSE(boss->GetObject().ActiveSelf()) << "gone 1.125 s after it fell";
}

TEST_F(TargetHitsTest, BalloonClusterPopsADifferentBalloonEveryHitAndPaysFiveAtTheFifth) {
    BuildLevel(R"({"balloon": [{"pos": {"x": 0, "y": 0, "z": 20}, "angle": 0}]})");
    Balloons* cluster = Live<Balloons>().at(0);
    ASSERT_EQ(pool->balloons.size(), 1u);
    cluster->Display();
    StepSeconds(0.3);
    for (auto& b : cluster->renderers) EXPECT_TRUE(RendererVisible(*b));

    // insert reports false for an index it already holds, so five successful inserts mean five
    // different balloons popped.
    std::set<int> popped;
    for (int hit = 1; hit <= 5; ++hit) {
        Fire({0, 2.6f, 20});
        Step();
        ASSERT_EQ(cluster->indexs.size(), static_cast<std::size_t>(hit));
        const int index = cluster->indexs.back();
        EXPECT_TRUE(popped.insert(index).second) << "hit " << hit << " popped balloon " << index << " again";
        EXPECT_FALSE(RendererVisible(*cluster->renderers[static_cast<std::size_t>(index)]));
        int shown = 0;
        for (auto& b : cluster->renderers) shown += RendererVisible(*b) ? 1 : 0;
        EXPECT_EQ(shown, 5 - hit);
        EXPECT_EQ(logic->goldInGame, hit == 5 ? 5 : 0);
    }
    EXPECT_EQ(CountSound(8), 5);
    EXPECT_TRUE(cluster->GetObject().ActiveSelf());

    // A sixth bullet finds nothing left to pop: it is spent and felt, but makes no sound.
    const auto vibrations = device.vibration.Count();
    Fire({0, 2.6f, 20});
    Step();
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(CountSound(8), 5);
    EXPECT_EQ(device.vibration.Count(), vibrations + 1);
    EXPECT_EQ(logic->goldInGame, 5);

    StepSeconds(3);
    EXPECT_FALSE(cluster->GetObject().ActiveSelf()) << "hidden 3 s after the fifth pop";
}

TEST_F(TargetHitsTest, NoVibrationWhenTheSettingIsOff) {
    // Set before BuildLevel, so the value is stored before the scene has a component that could
    // read it.
    store->SetInt("Vibrate", 0);
    BuildLevel(R"({"boss": [{"pos": {"x": 0, "y": 0, "z": 20}, "angle": 0, "count": 2}]})");
    Fire({0, 1.5f, 20});
    Step();
    // The drop from 2 to 1 proves that the bullet landed, so the zero vibrations below can't come
    // from a miss.
    EXPECT_EQ(Live<Boss>().at(0)->count, 1);
    EXPECT_EQ(device.vibration.Count(), 0);
}

}  // namespace
}  // namespace trailshot::testing

namespace trailshot::testing {
namespace {

TEST_F(TargetHitsTest, CheckpointMarkerRecordsTheRunnersWayAndHeightThenPlays) {
    BuildLevel("{}");
    engine::Object* marker = world.CreateObject("PistolEff");
    marker->SetPosition({0, 0, 50});
    marker->SetTag("PistolEff");
    auto* box = marker->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {6.4f, 3, 0.5f};
    box->center = {0, 1.5f, 0};
    marker->AddComponent<PistolEff>();

    // The fixture gives its runner neither body nor collider and parks it at z = -100, so the test
    // adds both for it to touch the marker. The box is 1.6 high around y = 1.25 and spans 0.45 to
    // 2.05, inside the marker's 0 to 3.
    engine::Object& body = runner->GetObject();
    auto* rb = body.AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    body.AddComponent<engine::BoxCollider>()->size = {0.6f, 1.6f, 0.6f};
    // Direction and height must be in place before the frame that makes contact, because that
    // frame records them in UIPlay's static fields.
    runner->dirTurn = {1, -1};
    body.SetPosition({0, 1.25f, 50});
    Step();
    EXPECT_EQ(UIPlay::dirTurn, (TurnDirection{1, -1}));
    EXPECT_FLOAT_EQ(UIPlay::yReload, 1.25f);
    EXPECT_EQ(CountSound(8), 0) << "the effect follows a quarter second later";
    StepSeconds(0.3);
    EXPECT_EQ(CountSound(8), 1);
}

}  // namespace
}  // namespace trailshot::testing
