#pragma once
// The full-screen house advertisement the local ad provider shows: a Trailshot card with a
// countdown and a close button. An interstitial can be closed once its countdown ends; a
// rewarded card can be closed at any time but earns its reward only when watched to the end.
// It runs on real time, so it plays on while the game is paused.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/services/ad_provider.hpp"
#include "game/services/services_setup.hpp"

#include <string>

namespace engine {
class Text;
}

namespace trailshot {

class LocalAdProvider;

class AdCard : public engine::ComponentOf<AdCard> {
public:
    engine::Ref<engine::Object> panel;     // the whole card, hidden while no ad plays
    engine::Ref<engine::Text> countdown;   // "Reward in 7", "Close in 3"
    engine::Ref<engine::Text> kindLabel;   // "AD" or "REWARDED AD"
    engine::Ref<engine::Object> closeBtn;  // the close button
    engine::Ref<engine::Object> progress;  // a bar filling while the ad plays (its Image)
    engine::Ref<LocalAdProvider> provider;

    void Open(AdFormat format, double seconds, AdChoice choice, double closeAfter);
    bool IsOpen() const { return open_; }
    AdFormat Format() const { return format_; }
    bool Watched() const { return watched_; }

    // The close button.
    void Close();
    // The card's "PLAY NOW" button.
    void Click();

    void Update() override;

private:
    void ShowCountdown(double left);

    bool open_ = false;
    bool watched_ = false;
    AdFormat format_ = AdFormat::Interstitial;
    AdChoice choice_ = AdChoice::Wait;
    double openedAt_ = 0;
    double seconds_ = 0;
    double closeAfter_ = 0;
    int shownWhole_ = -1;
};

}  // namespace trailshot
