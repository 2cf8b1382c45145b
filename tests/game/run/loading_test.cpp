// The loading scene between levels, on the virtual clock: the first load after launch is drawn
// out to about seven seconds (at once when the load itself took longer), later ones last only as
// long as the load, a loading screen without its bar still loads, and the ad-free game loads the
// gameplay scene's "NoAds" twin.

#include "game/base/loading.hpp"
#include "game/services/ironsource_controller.hpp"
#include "game/services/services_setup.hpp"
#include "tests/game/run/service_run_fixture.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace trailshot::testing {
namespace {

class LoadingTest : public ServiceRunFixture {
protected:
    // The level is built; `first` says whether the launch's long load is still ahead.
    void Ready(bool first) {
        Build(Level());
        Loading::begin = !first;
    }
    // Asks for the gameplay scene and steps `dt` seconds a frame until the loading scene is gone;
    // what the loading screen showed, frame by frame, and how long it stood.
    struct Shown {
        std::vector<std::string> texts;
        std::vector<float> fills;
        double seconds = 0;
        bool loaded = false;
    };
    Shown LoadGameplay(double dt = kFrame, bool withoutFill = false) {
        Shown shown;
        Loading::LoadScene(world, "Gameplay");
        Frame(dt);
        if (world.ActiveSceneName() != kLoadingScene) return shown;
        Loading* loading = world.FindObject("Loading")->GetComponent<Loading>();
        if (withoutFill) {
            loading->fill->GetObject().SetActive(false);
            loading->fill = nullptr;
        }
        engine::Text* text = loading->text.Get();
        engine::Image* bar = world.FindObject("Loading")->Find("Bar/Fill")->GetComponent<engine::Image>();
        const double start = world.GetTime().RealtimeSinceStartup();
        for (int i = 0; i < 2000 && world.ActiveSceneName() == kLoadingScene; ++i) {
            shown.texts.push_back(text->text);
            shown.fills.push_back(bar->fillAmount);
            Frame(dt);
        }
        shown.seconds = world.GetTime().RealtimeSinceStartup() - start;
        shown.loaded = Mng::ins && Mng::ins->logic && Mng::ins->logic->player;
        return shown;
    }
    static bool Showed(const Shown& shown, const std::string& text) {
        return std::find(shown.texts.begin(), shown.texts.end(), text) != shown.texts.end();
    }
    void Frame(double dt) {
        clock.Advance(dt);
        world.Frame();
    }
};

TEST_F(LoadingTest, TheFirstLoadLastsAboutSevenSecondsAndLaterOnesOnlyAsLongAsTheLoad) {
    Ready(/*first=*/true);
    const Shown first = LoadGameplay();
    ASSERT_TRUE(first.loaded);
    EXPECT_NEAR(first.seconds, Loading::kFirstLoadSeconds, 0.1);
    EXPECT_TRUE(Loading::begin);
    // A third of the real progress while loading, then the rest drawn out over time.
    EXPECT_TRUE(Showed(first, "Loading...10%"));
    EXPECT_TRUE(Showed(first, "Loading...20%"));
    const std::size_t half = first.texts.size() / 2;
    EXPECT_NEAR(first.fills[half], 0.65f, 0.02f) << "halfway from 30% to 100%";
    EXPECT_EQ(first.texts[half], Loading::ProgressText(first.fills[half]));
    for (std::size_t i = 1; i < first.fills.size(); ++i) EXPECT_GE(first.fills[i], first.fills[i - 1]);
    EXPECT_EQ(world.ActiveSceneName(), "Gameplay");

    const Shown later = LoadGameplay();
    ASSERT_TRUE(later.loaded);
    EXPECT_LT(later.seconds, 0.2) << "only as long as the load";
    EXPECT_TRUE(Showed(later, "Loading...33%"));
    EXPECT_TRUE(Showed(later, "Loading...67%"));
}

TEST_F(LoadingTest, AFirstLoadPastSevenSecondsActivatesAtOnce) {
    Ready(/*first=*/true);
    const Shown shown = LoadGameplay(/*dt=*/3);  // a slow machine: every frame takes 3 s
    ASSERT_TRUE(shown.loaded);
    EXPECT_TRUE(Loading::begin);
    // One frame's wait, three of loading, and the frame that sees it ready activates the scene.
    EXPECT_LE(shown.texts.size(), 5u);
    EXPECT_LE(shown.fills.back(), 0.3f) << "no filling out once the time is already over";
}

class LoadingWithoutFill : public LoadingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadingWithoutFill, TheNextSceneStillLoadsAndNothingIsDrawn) {
    Ready(/*first=*/GetParam());
    const Shown shown = LoadGameplay(kFrame, /*withoutFill=*/true);
    ASSERT_TRUE(shown.loaded);
    EXPECT_EQ(world.ActiveSceneName(), "Gameplay");
    for (const std::string& text : shown.texts) EXPECT_EQ(text, "Loading...0%");
    EXPECT_NEAR(shown.seconds, GetParam() ? Loading::kFirstLoadSeconds : 0.05, 0.1);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLater, LoadingWithoutFill, ::testing::Bool(),
                         [](const auto& first) { return first.param ? "FirstLoad" : "LaterLoad"; });

// The ad-free game: the setup's no_ads reaches the loading screen, which loads "GameplayNoAds",
// the same gameplay scene under its own name.
class AdFreeLoadingTest : public LoadingTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        setup.noAds = true;
        world.SetService<const ServicesSetup>(&setup);
        LoadingTest::SetUp();
    }
    ServicesSetup setup;
};

TEST_P(AdFreeLoadingTest, LoadsTheNoAdsTwinOfTheGameplayScene) {
    ASSERT_TRUE(Loading::noAds);
    Ready(/*first=*/GetParam());
    const Shown shown = LoadGameplay();
    ASSERT_TRUE(shown.loaded) << "the level is built in the ad-free scene";
    EXPECT_EQ(world.ActiveSceneName(), "GameplayNoAds");
    EXPECT_TRUE(Ui().home->ActiveSelf());
    EXPECT_TRUE(IronsourceController::ins->no_ads);
    // The next level, from the ad-free scene, is ad-free too.
    const Shown next = LoadGameplay();
    ASSERT_TRUE(next.loaded);
    EXPECT_EQ(world.ActiveSceneName(), "GameplayNoAds");
}

INSTANTIATE_TEST_SUITE_P(FirstAndLater, AdFreeLoadingTest, ::testing::Bool(),
                         [](const auto& first) { return first.param ? "FirstLoad" : "LaterLoad"; });

}  // namespace
}  // namespace trailshot::testing
