#pragma once
// The countdown banner before a forced interstitial: "Ad in 5" ... "Ad in 0", a loading
// indicator, and an exit button that comes up 5 s (real time) after the pause in case the ad
// does not come. One persistent instance; the banner itself (`panel`) is hidden at creation.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

#include <string>

namespace engine {
class Text;
}

namespace trailshot {

class TimeShowAd : public engine::ComponentOf<TimeShowAd> {
public:
    static inline engine::Single<TimeShowAd> ins;  // one per world
    static constexpr double kExitSeconds = 5;

    engine::Ref<engine::Object> panel;     // the banner, shown and hidden as a whole
    engine::Ref<engine::Text> text;        // "Ad in 5"
    engine::Ref<engine::Object> loadingAd; // loading indicator
    engine::Ref<engine::Object> exitBtn;   // exit button
    engine::Ref<engine::Text> timeExit;    // the exit countdown

    void Awake() override;
    void OnDestroy() override;

    bool IsShowing() const;
    void Show(const std::string& caption);
    void Hide();
    void SetText(const std::string& caption);
    std::string Text() const;

    // Hides the exit button and counts 5 s of real time down on timeExit, then shows the button.
    void ShowExit();
    // The exit button: hides the banner, asks for an interstitial, restarts the interval timer
    // and resumes the game.
    void Exit();

private:
    engine::Routine ExitCountdown();
    engine::RoutineId exitRoutine_ = 0;
};

}  // namespace trailshot
