/*
 * Drives the countdown banner and its delayed exit button. Show and SetText change the caption and
 * report it to IronsourceController, ShowExit starts a routine that brings the button up, and Exit
 * puts the banner away and sets the time scale back to 1. References are tested before use, so a
 * banner with parts unassigned still works.
 */
#include "game/services/time_show_ad.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/services/ironsource_controller.hpp"

namespace trailshot {

namespace {
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void TimeShowAd::Awake() {
    if (ins && ins != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    ins = this;
}

void TimeShowAd::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the real instance.
    if (ins == this) ins = nullptr;
}

bool TimeShowAd::IsShowing() const { return panel && panel->ActiveSelf(); }

void TimeShowAd::Show(const std::string& caption) {
    if (text) text->text = caption;
    if (IronsourceController::ins) IronsourceController::ins->RecordCountdown(caption);
    SetShown(panel, true);
}

void TimeShowAd::Hide() { SetShown(panel, false); }

void TimeShowAd::SetText(const std::string& caption) {
    // Repeating the same caption is not recorded again, so a caller may set it every frame.
    if (!text || text->text == caption) return;
    text->text = caption;
    if (IronsourceController::ins) IronsourceController::ins->RecordCountdown(caption);
}

std::string TimeShowAd::Text() const { return text ? text->text : std::string(); }

void TimeShowAd::ShowExit() {
    SetShown(exitBtn, false);
    if (timeExit) timeExit->GetObject().SetActive(true);
    // Stops an earlier countdown, which would otherwise bring the button up too soon.
    if (exitRoutine_) StopRoutine(exitRoutine_);
    exitRoutine_ = StartRoutine(ExitCountdown());
}

engine::Routine TimeShowAd::ExitCountdown() {
    const engine::Time& time = GetWorld().GetTime();
    const double start = time.RealtimeSinceStartup();
    for (;;) {
        // Measured in real time, so it runs on while the time scale is 0. The cast drops the
        // fraction: 1.2 s in, 3.8 s are left and "3" is shown.
        const double left = kExitSeconds - (time.RealtimeSinceStartup() - start);
        if (left <= 0) break;
        if (timeExit) timeExit->text = std::to_string(static_cast<int>(left));
        co_await engine::NextFrame();
    }
    // Cleared so that a later ShowExit does not try to stop a finished routine.
    exitRoutine_ = 0;
    SetShown(exitBtn, true);
}

void TimeShowAd::Exit() {
    Hide();
    SetShown(loadingAd, false);
    SetShown(exitBtn, false);
    if (IronsourceController* ads = IronsourceController::ins) {
        ads->LoadInterstitial();
        ads->StartMathTime();
        ads->SetTimeScale(1, "countdown exit");
    } else {
        GetWorld().GetTime().SetTimeScale(1);
    }
}

}  // namespace trailshot
