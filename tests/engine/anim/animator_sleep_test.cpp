// Animators holding a looping pose far from the world's sight eye sleep, and wake exactly where an
// animator that never slept would be: a far gun and its twin near the eye are compared.

#include "anim_fixture.hpp"

namespace engine::testing {
namespace {

// Two animators share one controller and step on one clock, so any difference between them can
// only come from the far one's sleep. SetUp places them inside and outside the sight range. The
// tests then step the world, check SleepingCount to be sure a sleeper is involved, and compare it
// with its twin after it is moved near, asked for its time or triggered.
constexpr float kSight = 100;

struct SleepingAnimators : AnimWorld {
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Gun");
    Object* eye = nullptr;
    Animator* far = nullptr;
    Animator* near = nullptr;

    void SetUp() override {
        AnimWorld::SetUp();
        auto idle = MakeClip("Idle", 0.7f, true);
        // The pose stays the same while the clip's time runs on, so the animator may sleep, yet
        // NormalizedTime still shows whether its catch-up was right.
        idle->LocalPosition().Key(0, Vec3(0, 1, 0));  // one pose, held
        auto shoot = MakeClip("Shoot", 0.5f);
        shoot->LocalPosition().Key(0, Vec3(0, 5, 0)).Key(0.5f, Vec3(0, 6, 0));
        controller->AddState("Idle", idle);
        controller->AddState("Shoot", shoot);
        controller->SetNext("Shoot", "Idle");
        controller->AddTransition("Idle", "fire", "Shoot");

        eye = world.CreateObject("Eye");
        world.SetSightSleep(eye, kSight);
        far = Gun("Far", {0, 0, 10 * kSight});
        near = Gun("Near", {0, 0, 0});
    }

    // The animated model under a stand that places it (its clips move it about the stand).
    Animator* Gun(const char* name, Vec3 at) {
        // Were the animator on the placed object itself, Idle's key would set that object's
        // position to (0, 1, 0) and bring the far gun into sight.
        Object* stand = world.CreateObject(name);
        stand->SetPosition(at);
        return world.CreateObject("Model", stand)->AddComponent<Animator>(controller);
    }

    // Frames of uneven length, so a catch-up that ignored each frame's own time would show.
    void StepUneven(int frames) {
        // The steps repeat as 1/90, 2/90 and 3/90 s, so 30 frames make 0.67 s, just short of one
        // Idle loop.
        for (int i = 0; i < frames; ++i) Step(1, (1 + i % 3) / 90.0);
    }
};

TEST_F(SleepingAnimators, AFarPoseAtRestSleepsAndWakesWhereItWouldHaveBeen) {
    StepUneven(30);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->SleepingCount(), 1u) << "only the far one";

    StepUneven(100);
    far->GetObject().Parent()->SetPosition({0, 0, 0});  // the run comes near
    StepUneven(5);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->SleepingCount(), 0u);
    // The equality is exact, so even a rounding difference from adding the slept time in one lump
    // could fail here.
    EXPECT_EQ(far->NormalizedTime(), near->NormalizedTime()) << "every slept step was caught up on";
    EXPECT_EQ(far->GetObject().LocalPosition(), near->GetObject().LocalPosition());
}

TEST_F(SleepingAnimators, ASleeperAskedForItsTimeOrTriggeredCatchesUpFirst) {
    StepUneven(40);
    // Without a sleeper here the next comparison would prove nothing, hence the assert.
    ASSERT_EQ(world.GetSystem<AnimationSystem>()->SleepingCount(), 1u);
    EXPECT_EQ(far->NormalizedTime(), near->NormalizedTime());

    StepUneven(40);
    // The 40 frames before this last 0.88 s; played into Shoot instead of Idle, they would overrun
    // its 0.5 s. The 10 frames after it last 0.21 s, so both must still be in Shoot.
    far->SetTrigger("fire");
    near->SetTrigger("fire");
    StepUneven(10);
    EXPECT_TRUE(far->IsInState("Shoot"));
    EXPECT_EQ(far->NormalizedTime(), near->NormalizedTime());
    EXPECT_EQ(far->GetObject().LocalPosition(), near->GetObject().LocalPosition()) << "shooting from the same frame on";
}

TEST_F(SleepingAnimators, OnlyAPoseAtRestSleeps) {
    auto sway = MakeClip("Sway", 1, true);
    sway->LocalPosition().Key(0, Vec3(0)).Key(1, Vec3(1, 0, 0));
    auto moving = std::make_shared<AnimatorController>("Swaying");
    moving->AddState("Sway", sway);
    // With the pair from SetUp disabled, the count below speaks for the swaying animator alone.
    for (Animator* a : {far, near}) a->SetEnabled(false);
    Object* stand = world.CreateObject("FarSway");
    stand->SetPosition({0, 0, 10 * kSight});
    world.CreateObject("Model", stand)->AddComponent<Animator>(moving);
    StepUneven(60);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->SleepingCount(), 0u) << "a moving pose keeps stepping";
}

TEST_F(SleepingAnimators, AMovingPoseOnlyShownSleepsAndWakesInThePoseOfTheMoment) {
    auto sway = MakeClip("Sway", 0.9f, true);
    sway->LocalEuler().Key(0, Vec3(0)).Key(0.45f, Vec3(0, 30, 0)).Key(0.9f, Vec3(0));
    auto moving = std::make_shared<AnimatorController>("Swaying");
    moving->AddState("Sway", sway);
    for (Animator* a : {far, near}) {
        a->controller = moving;
        a->onlyShown = true;
    }
    // 50 frames make 1.1 s, which is 0.2 s into the second loop: the near one is turned by about
    // 13 degrees, clear of the rest pose.
    StepUneven(50);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->SleepingCount(), 1u);
    EXPECT_NE(far->GetObject().LocalRotation(), near->GetObject().LocalRotation()) << "its poses were skipped";

    far->GetObject().Parent()->SetPosition({0, 0, 0});
    StepUneven(5);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->SleepingCount(), 0u);
    EXPECT_EQ(far->NormalizedTime(), near->NormalizedTime());
    EXPECT_EQ(far->GetObject().LocalRotation(), near->GetObject().LocalRotation());
}

}  // namespace
}  // namespace engine::testing
