// Animator states, triggers and copies, on a gun-like controller:
//   Idle (loops) --fire--> Shoot (0.5 s, BeginShoot at 0.25) --ends--> Idle;  any --die--> Dead.

#include "anim_fixture.hpp"

#include "engine/util/log.hpp"

namespace engine::testing {
namespace {

// Each test gets its own controller and one gun that plays it, already stepped one frame. The
// clips write different axes, so a position tells both state and time: x is the seconds spent in
// Idle's current loop, and y in Shoot is 5 + 2t.
struct Animators : AnimWorld {
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Gun");
    Object* gun = nullptr;
    Listener* listener = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        AnimWorld::SetUp();
        auto idle = MakeClip("Idle", 1, true);
        idle->LocalPosition().Key(0, Vec3(0)).Key(1, Vec3(1, 0, 0));
        auto shoot = MakeClip("Shoot", 0.5f);
        shoot->LocalPosition().Key(0, Vec3(0, 5, 0)).Key(0.5f, Vec3(0, 6, 0));
        shoot->AddEvent(0.25f, Action::OnObject<&Listener::BeginShoot>());
        auto dead = MakeClip("Dead", 1);
        dead->AddEvent(0, Action::OnObject<&Listener::End>());
        // Idle goes in first, and no call names a default state; the tests count on the gun
        // starting here.
        controller->AddState("Idle", idle);
        controller->AddState("Shoot", shoot);
        controller->AddState("Dead", dead);
        controller->SetNext("Shoot", "Idle");
        controller->AddTransition("Idle", "fire", "Shoot");
        controller->AddAnyStateTransition("die", "Dead");

        gun = world.CreateObject("Gun");
        listener = Listen(gun);
        anim = gun->AddComponent<Animator>(controller);
        Step();
    }
};

TEST_F(Animators, StartsInTheDefaultStateAndPlayJumpsToAState) {
    EXPECT_EQ(anim->CurrentState(), "Idle");
    ASSERT_TRUE(anim->Play("Shoot"));
    EXPECT_TRUE(anim->IsInState("Shoot"));
    // 15 frames of 1/60 s make 0.25 s: the event's time, and half of the 0.5 s clip.
    Step(15);
    EXPECT_EQ(journal, (std::vector<std::string>{"BeginShoot"}));
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-5);
    // Frame 30 lands exactly on the end at 0.5 s, so nothing of the step is left over and Idle
    // begins at 0.
    Step(15);
    EXPECT_TRUE(anim->IsInState("Idle")) << "Shoot hands over to its next state when its clip ends";
    EXPECT_NEAR(anim->NormalizedTime(), 0, 1e-5);
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(Animators, PlayRestartsTheStateItIsIn) {
    anim->Play("Shoot");
    Step(20);  // past the firing moment
    ASSERT_EQ(listener->calls, 1);
    anim->Play("Shoot");
    EXPECT_NEAR(anim->NormalizedTime(), 0, 1e-6);
    Step();
    EXPECT_NEAR(gun->LocalPosition().y, 5 + 1.0 / 30, 1e-4) << "one frame into the clip again";
    Step(15);
    EXPECT_EQ(listener->calls, 2) << "the firing moment comes again";
    EXPECT_TRUE(anim->IsInState("Shoot"));
}

TEST_F(Animators, TriggerTakesTheTransitionFromTheCurrentState) {
    anim->SetTrigger("fire");
    EXPECT_TRUE(anim->IsTriggerSet("fire"));
    Step();
    EXPECT_TRUE(anim->IsInState("Shoot"));
    EXPECT_FALSE(anim->IsTriggerSet("fire")) << "used up by the transition";
    // Time 0 of Shoot gives y = 5; had the entering frame also advanced the clip, y would be 5 +
    // 1/30.
    EXPECT_NEAR(gun->LocalPosition().y, 5, 1e-4) << "the new state's first pose shows in that frame";
}

TEST_F(Animators, AnyStateTransitionFromEveryStateButNotIntoItself) {
    for (const char* from : {"Idle", "Shoot"}) {
        SCOPED_TRACE(from);
        // On the second pass the animator is in Dead, which has no way out by trigger or clip end,
        // so Play is what brings it back.
        anim->Play(from);
        Step();
        anim->SetTrigger("die");
        Step();
        EXPECT_TRUE(anim->IsInState("Dead"));
        EXPECT_FALSE(anim->IsTriggerSet("die"));
    }
    // Both falls left an "end" in the journal. With it emptied, a re-entry into Dead would show up
    // as a new one, since that event sits at time 0.
    journal.clear();
    anim->SetTrigger("die");
    Step(3);
    EXPECT_TRUE(journal.empty()) << "a second die does not restart the fall";
    EXPECT_TRUE(anim->IsTriggerSet("die")) << "it waits, unused";
}

TEST_F(Animators, AnUnusedTriggerStaysSetUntilAStateTakesIt) {
    anim->Play("Shoot");
    anim->SetTrigger("fire");  // Shoot has no "fire" transition
    Step(10);
    EXPECT_TRUE(anim->IsInState("Shoot"));
    EXPECT_TRUE(anim->IsTriggerSet("fire"));
    // 10 + 20 frames end Shoot exactly. The hand-over does not look at triggers, so Idle is seen
    // for one step.
    Step(20);  // Shoot ends, back to Idle
    EXPECT_TRUE(anim->IsInState("Idle"));
    Step();  // which takes the waiting trigger
    EXPECT_TRUE(anim->IsInState("Shoot"));
    EXPECT_FALSE(anim->IsTriggerSet("fire"));
}

TEST_F(Animators, ResetTriggerDropsAWaitingTrigger) {
    anim->Play("Shoot");
    anim->SetTrigger("fire");
    Step(5);
    anim->ResetTrigger("fire");
    // Shoot is over by frame 30 and Idle runs for 35 more. A trigger still set would fire there,
    // and Shoot could be back in Idle by frame 65, so the count of calls is what tells: it would
    // be 2.
    Step(60);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(Animators, BecomingLiveAgainStartsOverInTheDefaultState) {
    anim->Play("Dead");
    anim->SetTrigger("fire");
    gun->SetActive(false);
    gun->SetActive(true);
    // Checked without a step in between: activation itself resets the state and drops the
    // triggers.
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FALSE(anim->IsTriggerSet("fire"));
}

TEST_F(Animators, AnEventMayPlayAnotherStateWhichStartsInThatFrame) {
    auto jump = MakeClip("Jump", 1);
    jump->AddEvent(0.1f, Action::Lambda([this] { anim->Play("Dead"); }));
    jump->AddEvent(0.2f, Action::OnObject<&Listener::Mid>());  // never reached
    // The animator existed before this state did; Play finds it because the animator uses the
    // shared controller, not a snapshot of it.
    controller->AddState("Jump", jump);
    anim->Play("Jump");
    Step(6);
    EXPECT_TRUE(anim->IsInState("Dead"));
    EXPECT_EQ(journal, (std::vector<std::string>{"end"}));
    EXPECT_EQ(listener->frames[0], Frame()) << "Dead's event at 0 runs in the frame it was entered";
    // Long enough for Dead's whole 1 s clip and for the abandoned event at 0.2, so a late or
    // repeated call would appear.
    Step(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"end"}));
}

TEST_F(Animators, AClipEndingHandsTheRestOfTheStepToTheNextState) {
    anim->Play("Shoot");
    Step();
    Step(1, 0.3);
    Step(1, 0.3);  // 0.6 s and a frame into Shoot's 0.5 s: as far into Idle
    EXPECT_TRUE(anim->IsInState("Idle"));
    // 1/60 + 0.6 - 0.5 = 0.1167 s into Idle, and Idle's x equals its seconds.
    EXPECT_NEAR(gun->LocalPosition().x, 0.1 + 1.0 / 60, 1e-4);
}

TEST_F(Animators, UnknownStatesAndTriggersAreReportedWithTheObjectName) {
    Log::Capture log;
    EXPECT_FALSE(anim->Play("Reload"));
    anim->SetTrigger("jump");
    EXPECT_TRUE(log.Contains("\"Reload\"", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("\"jump\"", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("\"Gun\"", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FALSE(controller->AddTransition("Idle", "x", "Nowhere"));
    EXPECT_TRUE(log.Contains("\"Nowhere\"", LogLevel::Error)) << log.Text();
}

TEST_F(Animators, TimeScaleZeroFreezesGameTimeAnimatorsOnly) {
    Object* screen = world.CreateObject("Screen");
    // BeginShoot is called on the animator's own object, so the screen needs a Listener too.
    Listen(screen);
    auto* ui = screen->AddComponent<Animator>(controller);
    ui->useUnscaledTime = true;
    anim->Play("Shoot");
    ui->Play("Shoot");
    Step(6);
    const float frozenAt = anim->NormalizedTime();
    world.GetTime().SetTimeScale(0);
    // One real second: plenty for the 0.4 s that Shoot has left on the unscaled animator, nothing
    // for the other.
    Step(60);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), frozenAt);
    EXPECT_TRUE(anim->IsInState("Shoot"));
    EXPECT_EQ(listener->calls, 0) << "the firing moment waits";
    EXPECT_TRUE(ui->IsInState("Idle")) << "the real-time animator went on";
    world.GetTime().SetTimeScale(1);
    Step(10);
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(Animators, CopiesOfATemplatePlayOnTheirOwnAndCallTheirOwnComponents) {
    Object* prefab = world.CreateTemplate("Pistol");
    prefab->AddComponent<Listener>();
    prefab->AddComponent<Animator>(controller);
    Object* a = world.Instantiate(*prefab);
    Object* b = world.Instantiate(*prefab);
    auto* animA = a->GetComponent<Animator>();
    auto* animB = b->GetComponent<Animator>();
    ASSERT_NE(animA, animB);
    EXPECT_EQ(animA->controller, animB->controller) << "the controller is shared";

    animA->Play("Shoot");
    Step(10);
    animB->Play("Shoot");
    Step(10);
    // By now a has played 20 frames and b 10, with the event at frame 15; the template's own
    // listener gets no call.
    EXPECT_EQ(a->GetComponent<Listener>()->calls, 1);
    EXPECT_EQ(b->GetComponent<Listener>()->calls, 0);
    EXPECT_EQ(prefab->GetComponent<Listener>()->calls, 0);
    EXPECT_TRUE(animA->IsInState("Shoot"));
    Step(10);
    EXPECT_TRUE(animA->IsInState("Idle"));
    EXPECT_TRUE(animB->IsInState("Shoot"));
    EXPECT_EQ(b->GetComponent<Listener>()->calls, 1);

    world.Destroy(a);
    Step(30);
    EXPECT_TRUE(animB->IsInState("Idle"));
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->Count(), 2u) << "the gun and b";
}

TEST(AnimatorWithoutSystem, SaysWhatIsMissing) {
    VirtualClock clock;
    World world{&clock};
    Log::Capture log;
    // No frame is run: the error comes as soon as the component is added.
    world.CreateObject("Boss")->AddComponent<Animator>(std::make_shared<AnimatorController>("Boss"));
    EXPECT_TRUE(log.Contains("AnimationSystem", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("Boss", LogLevel::Error)) << log.Text();
}

}  // namespace
}  // namespace engine::testing
