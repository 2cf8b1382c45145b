/*
 * Pays out a won run. Start adds the income bonus to the shared run gold, advances the saved level
 * and begins the reveals, while Update swings the arrow and keeps the multiplied payout label in
 * step. Bonus freezes the arrow and asks for a rewarded ad whose reward pays the multiplied gold;
 * NoThank pays the plain gold. Both end in Leave, which adds the gold to the save and opens the
 * bonus screen.
 */
#include "game/screens/win_screen.hpp"

#include "engine/core/world.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/feedback.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/ui_play.hpp"
#include "game/screens/end_screen_kit.hpp"
#include "game/services/firebase_controller.hpp"
#include "game/services/ironsource_controller.hpp"
#include "game/services/rate_controller.hpp"

#include <cmath>
#include <string>

namespace trailshot {

namespace {

MngLogic* Logic() { return Mng::ins ? Mng::ins->logic.Get() : nullptr; }
MngUI* Screens() { return Mng::ins ? Mng::ins->ui.Get() : nullptr; }

}  // namespace

int Win::Multiplier(float angle) {
    const float a = std::abs(angle);
    if (a <= 8) return 5;
    if (a <= 18.84f) return 3;
    return 2;
}

int Win::RunGold() const {
    MngLogic* logic = Logic();
    return logic ? logic->goldInGame : 0;
}

void Win::Start() {
    auto progress = Progress(GetWorld());
    MngLogic* logic = Logic();
    const int level = progress ? progress->Get(saved::kLvCurrent) : saved::kLvCurrent.defaultValue;
    // The income goes into the run gold itself, before any label reads it, so both labels and both
    // payouts include it. Income level 3 adds 30.
    if (logic && progress) logic->goldInGame += kIncomePerLevel * progress->Get(saved::kLvIncome);
    if (coinCollection) coinCollection->ChangeText(std::to_string(RunGold()));
    LogAnalyticsEvent("win_level_" + UIPlay::LevelDigits(level));
    if (MngUI* ui = Screens(); ui && ui->rateController)
        if (auto* rate = ui->rateController->GetComponent<RateController>()) rate->OpenRate(level);
    if (level > 2 && level <= 10) SendAttributionEvent("completed_level_" + std::to_string(level));
    if (progress) AdvanceLevel(*progress);  // passed now, whatever the player does next
    RevealLater(*this, "NoThank", noThank);
    StartRoutine(ShowStars(star, logic && logic->powerInfo > 0 ? 3 : 2));
    PlayGameSound(sound::kWin);
    if (coinBonus) coinBonus->ChangeText(MngUI::FormatNumber(RunGold() * Multiplier(angleArrow)));
}

void Win::Update() {
    if (dirArrow == 0) return;
    angleArrow += GetWorld().GetTime().DeltaTime() * kArrowSpeed * static_cast<float>(dirArrow);
    if (arrow) arrow->SetLocalEulerAngles({0, 0, angleArrow});
    if (coinBonus) coinBonus->ChangeText(MngUI::FormatNumber(RunGold() * Multiplier(angleArrow)));
    // The angle is not clamped, so a long frame overshoots: 0.1 s from 28 degrees reaches 33
    // before the arrow heads back.
    if (angleArrow <= -kArrowTurn && dirArrow == -1) {
        dirArrow = 1;
    } else if (angleArrow >= kArrowTurn && dirArrow == 1) {
        dirArrow = -1;
    }
}

void Win::Bonus() {
    PlayGameSound(sound::kButton);
    // Zero means already stopped, so a second press asks for no second ad.
    if (dirArrow == 0) return;
    dirArrow = 0;  // the arrow stays where it stopped, ad or not
    AskRewardedAd(engine::Action::To<&Win::PayBonus>(this));
}

void Win::PayBonus() { Leave(RunGold() * Multiplier(angleArrow)); }

void Win::NoThank() {
    PlayGameSound(sound::kButton);
    Leave(RunGold());
}

void Win::Leave(int paid) {
    // Being hidden marks the run as paid: a reward arriving after NoThank adds nothing.
    if (!GetObject().ActiveSelf()) return;  // left already
    if (auto progress = Progress(GetWorld())) progress->Add(saved::kGold, paid);
    GetObject().SetActive(false);
    if (MngUI* ui = Screens(); ui && ui->bonusWin) ui->bonusWin->SetActive(true);
}

}  // namespace trailshot
