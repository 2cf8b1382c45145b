/*
 * Runs the win screen's gift meter, which is kept in saved progress and grows with each win. Start
 * adds the win's share; a full meter offers the gift, otherwise the player may leave or watch an
 * ad for one further share. Fill saves the new total at once and then animates the readout, and
 * its callback does the work that must wait for the count to finish. An opened gift flies to the
 * gold readout, pays on arrival and loads the next run.
 */
#include "game/screens/bonus_win.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/run/feedback.hpp"
#include "game/run/mng_ui.hpp"
#include "game/screens/end_screen_kit.hpp"

#include <algorithm>
#include <string>

namespace trailshot {

// The count tween reads its current value from shown, so each change must go through here. A value
// of 45 gives "45%" and a fill of 0.45.
void BonusWin::ShowValue(int value) {
    shown = value;
    if (percentText) percentText->text = std::to_string(value) + "%";
    if (fillGift) fillGift->fillAmount = static_cast<float>(value) / 100.0f;
}

void BonusWin::ShowGold() {
    auto progress = Progress(GetWorld());
    if (goldText && progress) goldText->text = MngUI::FormatNumber(progress->Get(saved::kGold));
}

// Returns the saved total, capped at kFull, while the display is still counting towards it. Saving
// first means that leaving in mid-count loses nothing.
int BonusWin::Fill(int add, std::function<void()> done) {
    auto progress = Progress(GetWorld());
    const int from = progress ? progress->Get(saved::kBonusWin) : 0;
    const int to = std::min(from + add, kFull);
    if (progress) progress->Set(saved::kBonusWin, to);
    // Puts shown at the old total, which is where the tween starts.
    ShowValue(from);
    GetWorld()
        .Tweens()
        .Int(GetObject(), [this] { return shown; }, [this](int v) { ShowValue(v); }, to, kCountSeconds)
        .OnComplete(std::move(done));
    return to;
}

void BonusWin::Start() {
    ShowGold();
    if (goldReward) goldReward->SetActive(false);
    if (openGift) openGift->SetActive(false);
    if (loseGift) loseGift->SetActive(false);
    // The branch below relies on this returned total, because the callback later sets the saved
    // one back to 0.
    const int stored = Fill(kPerWin, [this] {
        auto progress = Progress(GetWorld());
        if (!progress) return;
        const int value = progress->Get(saved::kBonusWin);
        ShowValue(std::min(value, kFull));
        if (value >= kFull) progress->Set(saved::kBonusWin, 0);  // used up, opened or not
    });
    if (stored < kFull) {
        // The name given here is the one SpeedUp cancels.
        RevealLater(*this, "NoThank", noThank);
        return;
    }
    // With the meter already full, a speed-up has nothing to add.
    if (accelerate) accelerate->GetObject().SetActive(false);
    if (openGift) openGift->SetActive(true);
    RevealLater(*this, "LoseGift", loseGift);
}

void BonusWin::Accelerate() {
    PlayGameSound(sound::kButton);
    // Full alpha marks the speed-up as unused. The exact comparison works because SpeedUp assigns
    // 0.5, but a button drawn with any other alpha would never respond.
    if (!accelerate || accelerate->color.a != 1.0f) return;
    AskRewardedAd(engine::Action::To<&BonusWin::SpeedUp>(this));
}

// Tested again here because a second press can come before the first ad's reward has dimmed the
// button.
void BonusWin::SpeedUp() {
    if (!accelerate || accelerate->color.a != 1.0f) return;  // one speed-up per screen
    Fill(kPerAd, [this] {
        auto progress = Progress(GetWorld());
        if (!progress) return;
        const int value = progress->Get(saved::kBonusWin);
        ShowValue(std::min(value, kFull));
        if (value < kFull) return;
        if (accelerate) accelerate->GetObject().SetActive(false);
        if (openGift) openGift->SetActive(true);
        progress->Set(saved::kBonusWin, 0);
        CancelInvoke("LoseGift");
        CancelInvoke("NoThank");  // the gift's lose button takes its place
        // Cancelling stops only a reveal still to come; the button may already be showing.
        if (noThank) noThank->SetActive(false);
        RevealLater(*this, "LoseGift", loseGift);
    });
    accelerate->color = {1, 1, 1, 0.5f};
}

void BonusWin::OpenGift() {
    PlayGameSound(sound::kButton);
    // Hidden before the ad is requested, so one gift can't ask for two ads.
    if (openGift) openGift->SetActive(false);
    AskRewardedAd(engine::Action::To<&BonusWin::GiveGift>(this));
}

void BonusWin::GiveGift() {
    if (!goldReward || goldReward->ActiveSelf()) return;  // the gift flies once
    if (fillGift) {
        if (engine::Object* panel = fillGift->GetObject().Parent()) panel->SetActive(false);
    }
    goldReward->SetActive(true);
    engine::Tweens& tweens = GetWorld().Tweens();
    // Without a gold readout the target is the reward's own position: it stays put, but the tween
    // still completes and pays.
    const engine::Vec3 to = goldText ? goldText->GetObject().Position() : goldReward->Position();
    // Both tweens wait 0.5 s and last 0.5 s, so the gold lands, already shrunk, one second after
    // the reward.
    tweens.Move(*goldReward, to, 0.5f).SetDelay(0.5f).OnComplete([this] { GiftArrived(); });
    tweens.Scale(*goldReward, 0.5f, 0.5f).SetDelay(0.5f);
}

void BonusWin::GiftArrived() {
    // The gold is saved only now, and before ShowGold, so the readout includes it.
    if (auto progress = Progress(GetWorld())) progress->Add(saved::kGold, kGift);
    if (goldReward) goldReward->SetActive(false);
    ShowGold();
    LoadGameplay(GetWorld(), "win");
}

void BonusWin::Leave() {
    PlayGameSound(sound::kButton);
    AskInterstitial();
    LoadGameplay(GetWorld(), "win");
}

}  // namespace trailshot
