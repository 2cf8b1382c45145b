/*
 * Runs several tweens side by side on a virtual clock and compares the values at chosen frames.
 * Step moves the clock by a sixtieth of a second before each world frame, so the timing does not
 * depend on the machine. Values on the way are compared with a tolerance, finished ones mostly
 * exactly.
 */
#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_tweens.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct UiTweens : ::testing::Test {
    VirtualClock clock;
    // The world takes the clock's address, so the clock is declared first and destroyed last.
    World world{&clock};
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    }
};

TEST_F(UiTweens, FillAlphaColourAndFieldOfViewReachTheirGoals) {
    Object* bar = world.CreateObject("bar");
    auto* image = bar->AddComponent<Image>();
    image->fillAmount = 0;
    auto* label = world.CreateObject("label")->AddComponent<Text>();
    auto* group = world.CreateObject("group")->AddComponent<FadeGroup>();
    auto* camera = world.CreateObject("cam")->AddComponent<Camera>();

    TweenFill(world.Tweens(), *image, 1.0f, 0.5f);
    TweenAlpha(world.Tweens(), *label, 0.0f, 0.5f);
    TweenColour(world.Tweens(), *image, Color{1, 0, 0, 1}, 0.5f);
    TweenAlpha(world.Tweens(), *group, 0.25f, 0.5f);
    world.Tweens().FieldOfView(*camera, 90, 0.6f).SetDelay(0.2f);

    Step(12);  // 0.2 s
    // 0.2 s of 0.5 s is 0.4 of the way from 0 to 1.
    EXPECT_NEAR(image->fillAmount, 0.4f, 1e-4);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-4) << "still in its delay";
    Step(18);  // 0.5 s
    EXPECT_EQ(image->fillAmount, 1.0f);
    EXPECT_EQ(label->color.a, 0.0f);
    EXPECT_EQ(label->color.r, 1.0f) << "alpha only";
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_NEAR(camera->fieldOfView, 75, 1e-3) << "half way through its 0.6 s";
    // 48 frames make 0.8 s, the delay of 0.2 plus the full 0.6.
    Step(18);
    EXPECT_EQ(camera->fieldOfView, 90);
}

}  // namespace
}  // namespace engine
