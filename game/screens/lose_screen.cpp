/*
 * Handles the ways out of a lost run. Revive and Skip ask for an ad, and their rewards, GiveRevive
 * and GiveSkip, first check that this screen is still active. A revive repairs the standing level
 * in place and hides the screen, while a skip or a retry loads the gameplay scene.
 */
#include "game/screens/lose_screen.hpp"

#include "engine/core/world.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/run/feedback.hpp"
#include "game/run/guns.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/run/ui_play.hpp"
#include "game/screens/end_screen_kit.hpp"

namespace trailshot {

namespace {

// The roadside gun the runner last fed: the pistol whose object is `barrier`, else the magazine.
void TakeGunOffTheRoad(const engine::Object* barrier) {
    // Does nothing without a pool or a last gun, so a runner who met no gun can still be revived.
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!barrier || !pool) return;
    // Guns are matched by object address, pistols first, and the search ends at the first match.
    for (const auto& gun : pool->gunBarrier1s)
        if (gun && &gun->GetObject() == barrier) {
            gun->ActiveRevive();
            return;
        }
    for (const auto& magazine : pool->magazineGuns)
        if (magazine && &magazine->GetObject() == barrier) {
            magazine->ActiveRevive();
            return;
        }
}

}  // namespace

void Lose::Start() {
    RevealLater(*this, "TryAgain", tryAgain);
    StartRoutine(ShowStars(star, 3));
    PlayGameSound(sound::kLose);
}

void Lose::Revive() {
    PlayGameSound(sound::kButton);
    AskRewardedAd(engine::Action::To<&Lose::GiveRevive>(this));
}

void Lose::GiveRevive() {
    if (!GetObject().ActiveSelf()) return;  // the screen was left while the ad ran
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    Player* p = logic ? logic->player.Get() : nullptr;
    if (MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr; ui && ui->uiPlay && ui->uiPlay->holdAndDrag)
        ui->uiPlay->holdAndDrag->SetActive(true);  // the next touch restarts the run
    if (p) {
        engine::Object& o = p->GetObject();
        const engine::Vec3 at = o.Position();
        // The sign of dirTurn.y makes this backwards for either heading: at 40 on the running
        // axis, a y of 1 gives 37 and a y of -1 gives 43.
        const float back = kReviveBack * static_cast<float>(p->dirTurn.y);
        // With dirTurn.x at -1 the track runs along z and xGround is the centre line's x.
        // Otherwise it runs along x and xGround is used as z.
        if (p->dirTurn.x == -1) {
            o.SetPosition({p->xGround, at.y, at.z - back});
        } else {
            o.SetPosition({at.x - back, at.y, p->xGround});
        }
        // The runner is moved before being shown again, so it does not reappear at the spot where
        // it stopped.
        o.SetActive(true);
        // `logic` needs no test here, since `p` was reached through it.
        p->AddBullet(logic->bulletInfo);
        p->dirMove = 1;
        p->isTurn = false;
        TakeGunOffTheRoad(p->barrier.Get());
    }
    GetObject().SetActive(false);
}

void Lose::Skip() {
    PlayGameSound(sound::kButton);
    AskRewardedAd(engine::Action::To<&Lose::GiveSkip>(this));
}

void Lose::GiveSkip() {
    if (!GetObject().ActiveSelf()) return;
    // Without a settings store there is nothing to advance, but the scene is loaded all the same.
    if (auto progress = Progress(GetWorld())) AdvanceLevel(*progress);
    LoadGameplay(GetWorld(), "skip");
}

void Lose::TryAgain() {
    PlayGameSound(sound::kButton);
    AskInterstitial();
    LoadGameplay(GetWorld(), "retry");  // from the start: the turn checkpoint is not set
}

}  // namespace trailshot
