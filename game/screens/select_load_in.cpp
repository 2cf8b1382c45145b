// The load-in after Select: the head bullet, then every chain bullet, fly into the chosen gun;
// then the camera turns to the castle and the shooting screen takes over.

#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/screens/finish_screens_links.hpp"
#include "game/screens/select_weapon.hpp"
#include "game/screens/shoot_finish.hpp"
#include "game/run/bullets.hpp"
#include "game/run/feedback.hpp"
#include "game/run/player.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"

#include <algorithm>
#include <string>

namespace trailshot {

namespace {

// Looked up afresh on each call and null if any link is missing, so the delayed callbacks can call
// it long after Select.
Player* Runner() {
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    return logic ? logic->player.Get() : nullptr;
}

// The chain bullets from this one on are created hidden (see Player::kVisibleChain).
constexpr int kFirstHidden = 11;

}  // namespace

// Keeps the stored load and the visible counter in step; the stored value is what the shooting
// screen receives at the end, even if there is no counter text.
void SelectWeapon::ShowCount(int n) {
    loaded = n;
    if (countBulletText) countBulletText->ChangeText(std::to_string(n));
}

void SelectWeapon::Select() {
    PlayGameSound(sound::kButton);
    GunFinish* gun = ChosenGun();
    Player* runner = Runner();
    // The loading flag is a one-way latch: once set, nothing in this class clears it, so a second
    // press cannot start a second load.
    if (loading || !gun || !runner || !Owned(indexWeapon)) return;
    loading = true;

    // The muzzle height before any bullet lands; TurnToCastle compares it with the later height to
    // see how far the gun has grown.
    yWeapon = gun->FirePosition(0).y;
    if (hand) hand->SetActive(false);
    if (engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>())
        SavedProgress(*store).Set(saved::kWeaponUse, indexWeapon);
    if (countBulletText) {
        countBulletText->ChangeText("");  // it counts from the head bullet's arrival
        countBulletText->GetObject().SetActive(true);
    }
    GetObject().SetActive(false);

    BulletEle* head = runner->bulletBegin.Get();
    if (head) head->isPlay = false;
    // Entry 0 is the head's place and entry i + 1 is that of chain bullet i. A missing bullet
    // repeats the entry before it, which keeps the indexes aligned for LoadStep.
    startPositions.clear();
    startPositions.push_back(head ? head->GetObject().Position() : runner->GetObject().Position());
    for (const auto& b : runner->bullets) startPositions.push_back(b ? b->GetObject().Position() : startPositions.back());

    // The counter floats above the gun.
    const engine::Vec3 into = gun->GetObject().Position() + engine::Vec3(0, kAboveGun, 0);
    if (countBulletText) countBulletText->GetObject().SetPosition(into + engine::Vec3(0, 1.4f, 0));

    engine::Tweens& tweens = GetWorld().Tweens();
    engine::Ref<GunFinish> gunRef(gun);
    engine::Ref<Player> runnerRef(runner);
    // The callbacks run later and test these references before use, as the objects may be gone by
    // then.
    engine::Ref<SelectWeapon> self(this);
    if (head) {
        tweens.Move(head->GetObject(), into, kStep).OnComplete([self, gunRef, runnerRef] {
            if (gunRef) gunRef->Scale();
            if (runnerRef) runnerRef->GetObject().SetActive(false);
            if (self) self->ShowCount(1);
            PlayGameSound(sound::kPickup);
        });
    }
    for (const auto& b : runner->bullets)
        if (b) b->isPlay = false;
    // Starts alongside the head's flight: while the head goes into the gun, the chain closes up to
    // the place it left.
    LoadStep(0);
}

// Loads chain bullet s, then calls itself for s + 1 when that bullet arrives, so the bullets land
// one by one. Past the end of the chain it sets the full count, the chain plus the head, and moves
// on; an empty chain therefore goes straight to Finishing with a count of 1.
void SelectWeapon::LoadStep(int s) {
    Player* runner = Runner();
    GunFinish* gun = ChosenGun();
    const int n = runner ? static_cast<int>(runner->bullets.size()) : 0;
    if (s >= n || !gun) {
        ShowCount(n + 1);
        Finishing();
        return;
    }
    engine::Tweens& tweens = GetWorld().Tweens();
    // Moves the remaining chain up one place. At s = 0, bullet 0 goes to the head's place and
    // bullet 1 to bullet 0's; at s = 1, bullet 1 goes to the head's place and bullet 2 to the one
    // behind it.
    for (int j = s; j < n; ++j)
        if (BulletEle* b = runner->bullets[static_cast<std::size_t>(j)].Get())
            tweens.Move(b->GetObject(), startPositions[static_cast<std::size_t>(j - s)], kStep);

    BulletEle* bullet = runner->bullets[static_cast<std::size_t>(s)].Get();
    const engine::Vec3 into = gun->GetObject().Position() + engine::Vec3(0, kAboveGun, 0);
    engine::Ref<SelectWeapon> self(this);
    auto arrived = [self, s, n] {
        SelectWeapon* me = self.Get();
        Player* r = Runner();
        GunFinish* g = me ? me->ChosenGun() : nullptr;
        if (!me || !r) return;
        if (g) g->Scale();
        if (BulletEle* b = r->bullets[static_cast<std::size_t>(s)].Get()) {
            b->GetObject().SetActive(false);
            // Two more of the hidden tail come into view as the chain moves up.
            if (s + 12 < n)
                for (int k : {s + kFirstHidden, s + kFirstHidden + 1}) {
                    // The larger index used is s + 12, so the test above keeps both inside the
                    // chain: with 20 bullets, step 7 shows 18 and 19, and step 8 shows none.
                    BulletEle* next = r->bullets[static_cast<std::size_t>(k)].Get();
                    if (!next) continue;
                    engine::Object& o = next->GetObject();
                    const engine::Vec3 e = b->GetObject().EulerAngles();
                    o.SetEulerAngles({e.x, r->GetObject().EulerAngles().y, e.z});
                    next->SetPos();
                    o.SetActive(true);
                }
        }
        me->ShowCount(s + 1);
        PlayGameSound(sound::kPickup);
        if (s + 1 < n) {
            me->LoadStep(s + 1);
        } else {
            // The head is added to the total here, before Finishing starts the hand-over.
            me->ShowCount(n + 1);
            me->Finishing();
        }
    };
    if (bullet) {
        // The delay lets the move up to the front end before this flight begins; both tweens act
        // on the same bullet, so they must not overlap.
        tweens.Move(bullet->GetObject(), into, kStep).SetDelay(kStep).OnComplete(arrived);
    } else {
        // A missing bullet still takes its 0.2 seconds, the wait plus the flight, so the rhythm of
        // the load does not change.
        tweens.Delay(GetObject(), 2 * kStep).OnComplete(arrived);
    }
}

// Straightens the gun and tips the camera to a pitch of 10 degrees, keeping its yaw and roll;
// TurnToCastle follows only when the camera's turn is complete.
void SelectWeapon::Finishing() {
    GunFinish* gun = ChosenGun();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!gun || !camera) return;
    engine::Tweens& tweens = GetWorld().Tweens();
    tweens.LocalRotate(gun->GetObject(), engine::Vec3(0), 0.25f);
    engine::Object& cam = camera->GetObject();
    const engine::Vec3 e = cam.EulerAngles();
    engine::Ref<SelectWeapon> self(this);
    tweens.Rotate(cam, {10, e.y, e.z}, 0.25f).OnComplete([self] {
        if (self) self->TurnToCastle();
    });
}

void SelectWeapon::TurnToCastle() {
    GunFinish* gun = ChosenGun();
    Player* runner = Runner();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!gun || !runner || !camera) return;
    if (countBulletText) countBulletText->GetObject().SetActive(false);
    engine::Object& cam = camera->GetObject();
    // Read after the pitch tween has ended, so the turn below carries the new pitch along.
    const engine::Vec3 e = cam.EulerAngles();
    const bool alongZ = runner->dirTurn.x == -1;
    // The castle stands ahead along the last stretch: look the way the runner ran.
    const float yaw = runner->Heading();
    engine::Tweens& tweens = GetWorld().Tweens();
    tweens.Rotate(cam, {e.x, yaw, e.z}, 0.5f);

    // The camera rises by as much as the muzzle did while loading: from 1.0 to 1.6 gives 0.6. It
    // is never lowered.
    const float rise = std::max(0.0f, gun->FirePosition(0).y - yWeapon);
    // The gun's own camera distance, signed by the running direction: a cameraMove of 5 with
    // dirTurn.y at -1 gives -5.
    const float d = RuleOf(indexWeapon).cameraMove * static_cast<float>(runner->dirTurn.y);
    const engine::Vec3 c = cam.Position();
    // The camera moves by d along the running axis and is centred on the road across it.
    const engine::Vec3 to = alongZ ? engine::Vec3(runner->xGround, c.y + rise, c.z + d)
                                   : engine::Vec3(c.x + d, c.y + rise, runner->xGround);
    engine::Ref<SelectWeapon> self(this);
    // The move lasts as long as the turn, so shooting starts once the camera is in place.
    tweens.Move(cam, to, 0.5f).OnComplete([self] {
        if (!self) return;
        if (ShootFinish* shoot = ShootScreen()) shoot->Init(self->Loaded());
    });
}

}  // namespace trailshot
