/*
 * Runs the loading screen between scenes. LoadScene stores the target name in a world value and
 * switches to the loading scene, whose Start picks a routine: FirstLoad until a first load has
 * become ready, Ordinary afterwards. Both start a background load with activation held back, poll
 * it through Progress once a frame and draw it with Show. Activation is released when the bar is
 * full or, on a slow first load, when its time has run out.
 */
#include "game/base/loading.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

namespace trailshot {

namespace {
// An asynchronous load reports 0.9 when the scene is ready and waits for activation.
constexpr float kReadyProgress = 0.9f;
// The first load shows this share of the real progress, then fills the rest over time.
constexpr float kFirstLoadShare = 0.3f;
}  // namespace

void Loading::LoadScene(engine::World& world, std::string_view nameScene) {
    sceneToLoad = std::string(nameScene);
    world.LoadScene(kLoadingScene);
}

std::string Loading::ProgressText(float fraction) {
    const long percent = std::lrint(static_cast<double>(fraction) * 100.0);  // half to even
    return "Loading..." + std::to_string(percent) + "%";
}

void Loading::Start() {
    if (begin) {
        StartRoutine(Ordinary());
    } else {
        StartRoutine(FirstLoad(GetWorld().GetTime().RealtimeSinceStartup()));
    }
}

// Scaled so that a ready load reads as full: a reported 0.45 gives 0.5, and 0.9 gives 1.
float Loading::Progress() const {
    const engine::SceneLoad* load = loadingOperation->get();
    return load ? std::clamp(load->progress / kReadyProgress, 0.0f, 1.0f) : 0.0f;
}

void Loading::Show(float fraction) {
    // The bar decides for both widgets: without it the percentage text is not updated either.
    if (!fill) return;
    fill->fillAmount = fraction;
    if (text) text->text = ProgressText(fraction);
}

engine::Routine Loading::Ordinary() {
    co_await engine::NextFrame();
    std::string name = sceneToLoad;
    if (noAds && name == "Gameplay") name += "NoAds";
    *loadingOperation = GetWorld().LoadSceneAsync(name);
    if (!*loadingOperation) co_return;
    (*loadingOperation)->allowActivation = false;
    while (!(*loadingOperation)->done) {
        const float p = Progress();
        Show(p);
        if (p >= 1) {
            (*loadingOperation)->allowActivation = true;
            co_return;  // the new scene replaces this one
        }
        co_await engine::NextFrame();
    }
}

engine::Routine Loading::FirstLoad(double t0) {
    co_await engine::NextFrame();
    std::string name = sceneToLoad;
    if (noAds) name += "NoAds";
    *loadingOperation = GetWorld().LoadSceneAsync(name);
    if (!*loadingOperation) co_return;
    (*loadingOperation)->allowActivation = false;
    while (!(*loadingOperation)->done) {
        const float p = Progress();
        if (!begin && fill) Show(p * kFirstLoadShare);
        if (p >= 1 && !begin) {
            begin = true;
            engine::World& world = GetWorld();
            // The screen's length counts from t0, taken in Start. With t0 at 1 s and the load
            // ready at 3 s, 1 + 7 - 3 leaves 5 s to fill the bar.
            const double seconds = t0 + kFirstLoadSeconds - world.GetTime().RealtimeSinceStartup();
            std::shared_ptr<engine::SceneLoad> load = *loadingOperation;
            if (seconds <= 0) {
                load->allowActivation = true;  // the load took longer than the whole screen
                co_return;
            }
            // The polling loop left the bar at this share, so the tween carries on from there
            // without a jump. Its completion callback keeps its own shared pointer to the load, as
            // this routine ends here.
            float value = kFirstLoadShare;
            world.Tweens()
                .Float(GetObject(), [value] { return value; }, [this](float v) { Show(v); }, 1.0f,
                       static_cast<float>(seconds))
                .SetRealtime()
                .OnComplete([load] { load->allowActivation = true; });
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace trailshot
