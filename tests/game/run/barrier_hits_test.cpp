// Glass panes and crates: counting shot bullets, breaking, paying their starting number, debris.

#include "game/run/barriers.hpp"
#include "game/run/look_ops.hpp"
#include "tests/game/run/track_fixture.hpp"

#include <set>

namespace trailshot::testing {
namespace {

// Sets up a pane that takes three hits and two crates that take one each, all at z 10 but 4 units
// apart in x, so a shot aimed at one does not touch the others. Each test places bullets with Fire
// and lets Step resolve the contacts.
class BarrierHitsTest : public TrackFixture {
protected:
    const engine::Vec3 paneHit{0, 1.3f, 10};   // inside the pane's trigger
    const engine::Vec3 crateHit{4, 0.8f, 10};  // inside the crate's trigger

    void SetUp() override {
        TrackFixture::SetUp();
        BuildLevel(R"({"glass": [{"pos": {"x": 0, "y": 0, "z": 10}, "angle": 30, "hp": 3}],
                       "square": [{"pos": {"x": 4, "y": 0, "z": 10}, "angle": 0, "hp": 1},
                                  {"pos": {"x": 8, "y": 0, "z": 10}, "angle": 0, "hp": 1}]})");
        // A fatal failure during set-up keeps the test body from running, so no test uses a null
        // glass.
        ASSERT_EQ(Live<Glass>().size(), 1u);
        glass = Live<Glass>()[0];
    }
    Glass* glass = nullptr;
};

TEST_F(BarrierHitsTest, PaneOfThreeBreaksOnTheThirdHitAndPaysThree) {
    EXPECT_EQ(glass->text->text, "3");
    Fire(paneHit);
    Step();
    EXPECT_EQ(glass->count, 2);
    EXPECT_EQ(glass->text->text, "2");
    EXPECT_EQ(ActiveShots(), 0) << "a bullet that hits is spent";
    Fire(paneHit);
    Step();
    EXPECT_TRUE(glass->GetObject().ActiveSelf());
    EXPECT_EQ(logic->goldInGame, 0) << "nothing is paid before the pane breaks";
    EXPECT_EQ(CountSound(10), 0);

    Fire(paneHit);
    Step();
    EXPECT_FALSE(glass->GetObject().ActiveSelf());
    // The count has reached 0 by now, so the payment has to come from the number the pane started
    // with.
    EXPECT_EQ(logic->goldInGame, 3) << "the starting number, not the count left (0)";
    EXPECT_EQ(CountSound(10), 1) << "the glass sound, once";
    EXPECT_EQ(device.vibration.Count(), 3) << "every hit vibrates while Vibrate is 1";

    std::vector<BarrierBreak*> debris = Live<BarrierBreak>();
    ASSERT_EQ(debris.size(), 1u);
    engine::Object& d = debris[0]->GetObject();
    EXPECT_TRUE(d.ActiveSelf());
    EXPECT_NEAR(glm::distance(d.Position(), glass->GetObject().Position()), 0, 1e-4f) << "a pane's debris stands where it stood";
    EXPECT_NEAR(d.EulerAngles().y, 30, 1e-3f) << "and keeps its rotation";
    EXPECT_EQ(d.Parent(), pool->effParent.Get());
}

TEST_F(BarrierHitsTest, BulletsOfTheVolleyAfterTheBreakPassThroughThePane) {
    // All five bullets, at x 0 to 0.8, meet the pane in the same step. The third one breaks it,
    // and the contacts left over from that step must neither spend a bullet nor pay or break
    // again: 5 - 3 = 2 fly on.
    for (int i = 0; i < 5; ++i) Fire(paneHit + engine::Vec3(0.2f * static_cast<float>(i), 0, 0));
    Step();
    EXPECT_FALSE(glass->GetObject().ActiveSelf());
    EXPECT_EQ(ActiveShots(), 2) << "three bullets broke the pane, two fly on";
    EXPECT_EQ(logic->goldInGame, 3);
    EXPECT_EQ(CountSound(10), 1);
    EXPECT_EQ(Live<BarrierBreak>().size(), 1u);
}

TEST_F(BarrierHitsTest, EveryBreakMakesNewDebrisThatHidesAfterASecondAndAHalf) {
    Fire(crateHit);
    Step();
    std::vector<BarrierBreak*> first = Live<BarrierBreak>();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(CountSound(11), 1) << "the crate sound";
    EXPECT_NEAR(glm::distance(first[0]->GetObject().Position(), crateHit), 0, 1e-4f) << "a crate's debris bursts at the bullet";
    for (auto& piece : first[0]->piece) {
        engine::Vec3 v = piece->GetComponent<engine::Rigidbody>()->velocity;
        for (int axis = 0; axis < 3; ++axis) {
            // The bound holds for each axis separately, so a piece's overall speed may exceed 10.
            EXPECT_LE(std::abs(v[axis]), 10.0f);
        }
    }
    StepSeconds(1.6);
    EXPECT_FALSE(first[0]->GetObject().ActiveSelf()) << "hidden 1.5 s later";

    // The first crate is gone, so the second break needs the other one, at x 8.
    Fire({8, 0.8f, 10});
    Step();
    std::vector<BarrierBreak*> all = Live<BarrierBreak>();
    // Live also returns hidden objects, which is why the first debris still counts here.
    ASSERT_EQ(all.size(), 2u) << "the hidden debris is not reused";
    EXPECT_EQ(std::set<BarrierBreak*>(all.begin(), all.end()).count(first[0]), 1u);
    EXPECT_EQ(logic->goldInGame, 2);
}

TEST_F(BarrierHitsTest, DebrisPiecesSpinAndFadeOnlyTheirAlpha) {
    Fire(crateHit);
    Step();
    BarrierBreak* debris = Live<BarrierBreak>().at(0);
    engine::Object& piece = *debris->piece[0];
    // Taken after the break but before the fade starts, as the reference for the colour channels.
    const engine::Color before = RendererColor(piece);
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(RendererColor(piece).a, 1) << "the fade waits half a second";
    // Brings the total to about 1 s, half a second into the fade. The bounds around 0.5 leave room
    // for step timing.
    StepSeconds(0.6);
    const engine::Color mid = RendererColor(piece);
    EXPECT_LT(mid.a, 0.7f);
    EXPECT_GT(mid.a, 0.3f);
    // Exact equality is intended: the fade must write the colour channels back untouched.
    EXPECT_EQ(mid.r, before.r);
    EXPECT_EQ(mid.g, before.g);
    EXPECT_EQ(mid.b, before.b);
}

TEST_F(BarrierHitsTest, OnlyShotBulletsCount) {
    engine::Object* other = Fire(paneHit);
    // The tag is changed before the step, so the contact is judged with the new tag. The object
    // sits where a bullet would score, yet the pane keeps its 3 and the object is not spent.
    other->SetTag("Player");
    Step();
    EXPECT_EQ(glass->count, 3);
    EXPECT_TRUE(other->ActiveSelf());
}

}  // namespace
}  // namespace trailshot::testing
