/*
 * Plays one timed ad card and reports its course to the provider. Open resets the state and stamps
 * the start; Update works out the time left from that stamp, reports the end of the countdown
 * once, and may close the card by itself as the given choice says.
 */
#include "game/services/ad_card.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/services/local_ad_provider.hpp"

#include <cmath>

namespace trailshot {

void AdCard::Open(AdFormat format, double seconds, AdChoice choice, double closeAfter) {
    format_ = format;
    seconds_ = seconds;
    choice_ = choice;
    closeAfter_ = closeAfter;
    open_ = true;
    watched_ = false;
    // Matches no count from zero up, so the first countdown text is written even if the last card
    // ended on the same number.
    shownWhole_ = -1;
    openedAt_ = GetWorld().GetTime().RealtimeSinceStartup();
    const bool rewarded = format == AdFormat::RewardedVideo;
    if (kindLabel) kindLabel->text = rewarded ? "REWARDED AD" : "AD";
    // A rewarded card may be left at any time (for nothing); an interstitial only at its end.
    if (closeBtn) closeBtn->SetActive(rewarded);
    if (panel) panel->SetActive(true);
    ShowCountdown(seconds);
}

void AdCard::ShowCountdown(double left) {
    // Rounded up, so 2.3 seconds left shows 3 and the end text waits until nothing is left.
    const int whole = static_cast<int>(std::ceil(left));
    if (progress)
        if (auto* bar = progress->GetComponent<engine::Image>())
            bar->fillAmount = seconds_ > 0 ? static_cast<float>(1.0 - left / seconds_) : 1.0f;
    if (whole == shownWhole_ || !countdown) return;
    shownWhole_ = whole;
    if (whole > 0) {
        countdown->text = (format_ == AdFormat::RewardedVideo ? "Reward in " : "Close in ") + std::to_string(whole);
    } else {
        countdown->text = format_ == AdFormat::RewardedVideo ? "Reward earned!" : "Thanks for watching";
    }
}

void AdCard::Update() {
    if (!open_) return;
    const double now = GetWorld().GetTime().RealtimeSinceStartup();
    const double played = now - openedAt_;
    const double left = seconds_ - played;
    ShowCountdown(left > 0 ? left : 0);
    if (!watched_ && left <= 0) {
        watched_ = true;
        if (closeBtn) closeBtn->SetActive(true);
        if (provider) provider->CardWatched(*this);
    }
    // A player no one is clicking for.
    switch (choice_) {
        case AdChoice::Wait: break;
        case AdChoice::Watch:
            if (watched_) Close();
            break;
        case AdChoice::Close:
            // Needs a visible close button too: with closeAfter 2, a 5 second rewarded card closes
            // at 2 unwatched, an interstitial at 5.
            if (closeBtn && closeBtn->ActiveSelf() && played >= closeAfter_) Close();
            break;
    }
}

void AdCard::Close() {
    if (!open_) return;
    // Cleared before the provider is told, so a nested Close returns at once.
    open_ = false;
    if (panel) panel->SetActive(false);
    if (provider) provider->CardClosed(*this);
}

void AdCard::Click() {
    if (open_ && provider) provider->CardClicked(*this);
}

}  // namespace trailshot
