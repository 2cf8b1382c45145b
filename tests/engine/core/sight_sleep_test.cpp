// Components that sleep out of sight: they stop updating far from the eye, and on waking they
// catch up frame by frame, so they end exactly where a component that never slept is.
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Turns and slides back and forth on DeltaTime alone, as a track hazard does; the twin that
// never sleeps shows where it should be.
template <bool kSleeps>
class SwingerOf : public ComponentOf<SwingerOf<kSleeps>> {
public:
    float angle = 0, x = 0, dir = 1;
    int updates = 0;
    void Update() override {
        const float dt = this->GetWorld().GetTime().DeltaTime();
        ++updates;
        angle += 540 * dt;
        x += 2.5f * dir * dt;
        if (x > 2.2f && dir > 0) dir = -1;
        if (x < -2.2f && dir < 0) dir = 1;
    }
    bool SleepsOutOfSight() const override { return kSleeps; }
};
using Swinger = SwingerOf<true>;
using Twin = SwingerOf<false>;

struct SightSleep : ::testing::Test {
    VirtualClock clock;
    World world{&clock};
    Object* eye = world.CreateObject("Eye");
    int frame = 0;

    template <class T = Swinger>
    T* Place(const Vec3& at) {
        Object* o = world.CreateObject("Element");
        o->SetPosition(at);
        return o->AddComponent<T>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            clock.Advance(1.0 / 60 + 0.004 * (frame % 5));  // uneven frames, as a real clock gives
            world.Frame();
        }
    }
};

TEST_F(SightSleep, FarElementsSleepAndCatchUpExactlyWhenTheEyeComesNear) {
    world.SetSightSleep(eye, 1000);
    Swinger* far = Place({3000, 0, 0});
    Twin* twin = Place<Twin>({3000, 0, 0});  // the same, never sleeping
    Swinger* near = Place({10, 0, 0});
    Frames(300);
    EXPECT_TRUE(far->IsAsleep());
    EXPECT_FALSE(twin->IsAsleep());
    EXPECT_FALSE(near->IsAsleep());
    EXPECT_EQ(world.SleepingCount(), 1u);
    EXPECT_LT(far->updates, 5) << "asleep within a few frames";
    EXPECT_EQ(near->updates, twin->updates);

    eye->SetPosition({2500, 0, 0});
    Frames(3);
    EXPECT_FALSE(far->IsAsleep());
    EXPECT_EQ(far->updates, twin->updates) << "one Update for every frame it slept through";
    EXPECT_EQ(far->angle, twin->angle);
    EXPECT_EQ(far->x, twin->x);
    EXPECT_EQ(far->dir, twin->dir);
    EXPECT_TRUE(near->IsAsleep()) << "the one left behind sleeps now";
    EXPECT_EQ(world.SleepingCount(), 1u);
}

TEST_F(SightSleep, NoEyeMeansNothingSleeps) {
    Swinger* far = Place({3000, 0, 0});
    Frames(30);
    EXPECT_EQ(far->updates, 30);
    world.SetSightSleep(eye, 1000);
    Frames(30);
    ASSERT_TRUE(far->IsAsleep());
    world.Destroy(eye);  // the eye going away wakes everything, caught up
    Frames(2);
    EXPECT_FALSE(far->IsAsleep());
    EXPECT_EQ(far->updates, 62);
}

TEST_F(SightSleep, ASleeperThatIsDisabledSimplyMissesThoseFrames) {
    world.SetSightSleep(eye, 1000);
    Swinger* far = Place({3000, 0, 0});
    Frames(60);
    ASSERT_TRUE(far->IsAsleep());
    far->GetObject().SetActive(false);
    EXPECT_EQ(world.SleepingCount(), 0u);
    far->GetObject().SetPosition({0, 0, 0});
    far->GetObject().SetActive(true);
    const int before = far->updates;
    Frames(10);
    EXPECT_FALSE(far->IsAsleep());
    EXPECT_EQ(far->updates, before + 10);
}

}  // namespace
}  // namespace engine
