#pragma once
// The loading scene "Loading": every level change passes through it. Its only object loads the
// scene named by sceneToLoad in the background and shows the progress; the first load after
// launch is drawn out to about seven seconds, later ones last as long as the load.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Text;
class World;
}  // namespace engine

namespace trailshot {

inline constexpr std::string_view kLoadingScene = "Loading";

class Loading : public engine::ComponentOf<Loading> {
public:
    // Class-wide values of the world, kept across its scene loads.
    static inline engine::WorldValue<std::string> sceneToLoad{"Gameplay"};
    static inline engine::WorldValue<bool> begin{false};  // the first load after launch has filled its bar
    // The ad controller's no_ads: load the ad-free variant of the gameplay scene.
    static inline engine::WorldValue<bool> noAds{false};
    // How long the first loading screen lasts from its start, in real seconds.
    static constexpr double kFirstLoadSeconds = 7;

    engine::Ref<engine::Text> text;   // "Loading...45%"
    engine::Ref<engine::Image> fill;  // progress bar; may be absent, then nothing is drawn

    // Remembers the scene and replaces the current scene with the loading scene at the end of
    // this frame.
    static void LoadScene(engine::World& world, std::string_view nameScene);
    // "Loading..." + the nearest whole percent (a half goes to the even neighbour) + "%".
    static std::string ProgressText(float fraction);

    void Start() override;

private:
    engine::Routine Ordinary();
    engine::Routine FirstLoad(double t0);
    void Show(float fraction);
    // Progress of the pending load as a fraction of its loading part, 0 to 1.
    float Progress() const;

    engine::Transient<std::shared_ptr<engine::SceneLoad>> loadingOperation;
};

}  // namespace trailshot
