/*
 * Ends the offer in one of two ways: SecondTurn prepares the shot again, NoThank opens the win
 * screen. Both hide this screen first and do nothing once it is hidden, so a late ad reward or a
 * repeated press cannot trigger a second outcome.
 */
#include "game/screens/extra_turn.hpp"

#include "game/base/sound_index.hpp"
#include "game/run/feedback.hpp"
#include "game/screens/end_screen_kit.hpp"
#include "game/screens/finish_screens_links.hpp"
#include "game/screens/shoot_finish.hpp"

namespace trailshot {

void ExtraTurn::Start() { RevealLater(*this, "NoThank", noThank); }

void ExtraTurn::Extra() {
    PlayGameSound(sound::kButton);
    // The reward is SecondTurn rather than a direct Init, so the screen's state is checked when
    // the ad is granted, not when it is asked for.
    AskRewardedAd(engine::Action::To<&ExtraTurn::SecondTurn>(this));
}

void ExtraTurn::SecondTurn() {
    if (!GetObject().ActiveSelf()) return;  // no thanks was pressed while the ad ran
    GetObject().SetActive(false);
    if (ShootFinish* shoot = ShootScreen()) shoot->Init();
}

void ExtraTurn::NoThank() {
    PlayGameSound(sound::kButton);
    if (!GetObject().ActiveSelf()) return;
    GetObject().SetActive(false);
    if (ShootFinish* shoot = ShootScreen()) shoot->ShowWin();
}

}  // namespace trailshot
