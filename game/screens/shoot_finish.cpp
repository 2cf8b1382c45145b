/*
 * Turns presses and drags into finish bullets and decides when the phase is over. Init loads a
 * turn into count and countLast. Shoot spends count one tap at a time, while TapDown, Update and
 * TapUp turn the camera and then schedule the load as DelayedShot routines; both paths end in
 * Fire. Bullets report back through Account, which lowers countLast and at zero schedules Win, and
 * Win either offers one more turn or goes on to ShowWin. The tallies gather in result, and the
 * scene's other pieces are reached through Mng::ins behind null checks.
 */
#include "game/screens/shoot_finish.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/screens/finish_screens_links.hpp"
#include "game/screens/new_gun.hpp"
#include "game/screens/select_weapon.hpp"
#include "game/screens/shop.hpp"
#include "game/finish/finish_phase.hpp"
#include "game/finish/tower.hpp"
#include "game/finish/weapons.hpp"
#include "game/run/feedback.hpp"
#include "game/run/player.hpp"
#include "game/run/mng_ui.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace trailshot {

namespace {

// Null while there is no Mng, so callers test the pointer before using it.
MngLogic* Logic() { return Mng::ins ? Mng::ins->logic.Get() : nullptr; }
MngUI* Screens() { return Mng::ins ? Mng::ins->ui.Get() : nullptr; }

// An empty reference counts as hidden, and Show ignores one, so optional scene parts need no test
// at the call.
bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveSelf(); }
void Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// Null without a rack; Fire then drops the shot and PlaceRoot leaves the root where it is.
GunFinish* ChosenGun() {
    MngLogic* logic = Logic();
    return logic && logic->listGunFinish ? logic->listGunFinish->Gun(ChosenWeapon()) : nullptr;
}

// Also true when there is no logic or player, so TapUp falls back to moving the camera along z.
bool RunningAlongZ() {
    MngLogic* logic = Logic();
    return !logic || !logic->player || logic->player->dirTurn.x == -1;
}

}  // namespace

// --- The links between the finish pieces ---

SelectWeapon* SelectScreen() {
    MngUI* ui = Screens();
    return ui && ui->selectWeapon ? ui->selectWeapon->GetComponent<SelectWeapon>() : nullptr;
}

ShootFinish* ShootScreen() {
    MngUI* ui = Screens();
    return ui && ui->shootFinish ? ui->shootFinish->GetComponent<ShootFinish>() : nullptr;
}


// --- ShootFinish ---

const char* ShootFinish::ForceFor(float angle) {
    // The sign is dropped, so both sides of the swing score alike, and each bound belongs to the
    // higher value: 2.87 gives "10" and -12 gives "5". TapUp parses this text back into a number,
    // so it must stay numeric.
    const float a = std::abs(angle);
    if (a <= 2.87f) return "10";
    if (a <= 9.2f) return "7";
    if (a <= 15.86f) return "5";
    if (a <= 22.03f) return "3";
    return "1";
}

// Without a select screen the weapon counts as 0, a tap-shot weapon.
int ShootFinish::Weapon() const {
    const SelectWeapon* select = SelectScreen();
    return select ? select->indexWeapon : 0;
}

int ShootFinish::TowerHp() const {
    MngLogic* logic = Logic();
    return logic && logic->tower ? logic->tower->hpVaule : 0;
}

// The gold shown is the banked amount plus what this run earned; nothing is written to the store
// here.
void ShootFinish::Start() {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    const int banked = store ? SavedProgress(*store).Get(saved::kGold) : 0;
    const int run = Logic() ? Logic()->goldInGame : 0;
    if (goldText) goldText->text = MngUI::FormatNumber(banked + run);
    // A screen 1080 wide gives 1.5. Drag divides by this value, which is why zero is replaced by 1
    // below.
    scale = static_cast<float>(GetWorld().GetInput().ScreenWidth()) / 720.0f;
    if (scale <= 0) scale = 1;
}

// Callers pass the one weapon of their case that needs the root moved: the case for 2 and 6 passes
// 6, so weapon 2 leaves it alone.
void ShootFinish::PlaceRoot(int weapon) {
    if (Weapon() != weapon) return;
    MngLogic* logic = Logic();
    GunFinish* gun = ChosenGun();
    if (logic && logic->parabolaRoot && gun) logic->parabolaRoot->GetObject().SetPosition(gun->FirePosition(0));
}

// Both counters start at the load, one for firing and one for the bullets' reports. Clearing ended
// lets ShowWin run for this turn, while fired, hits and missed are kept and add up over the turns.
void ShootFinish::BeginTurn(int load) {
    count = countLast = load;
    ++result.turns;
    result.ended = false;
    result.outcome.clear();
}

static const char* HintFor(AimMode aim) {
    switch (aim) {
        case AimMode::TapShot: return "TAP THE CASTLE TO SHOOT";
        case AimMode::Scope: return "DRAG TO AIM, LET GO TO FIRE";
        case AimMode::Force: return "TAP TO STOP THE NEEDLE";
        case AimMode::Crosshair: return "DRAG TO AIM, LET GO TO FIRE";
    }
    return "";
}

// The aim aid comes back each turn because TapUp hides it; the hint's words and layout are set on
// the first turn only.
void ShootFinish::ShowAimAid(bool firstTurn) {
    if (firstTurn && tutorialText) tutorialText->text = HintFor(RuleOf(Weapon()).aim);
    switch (Weapon()) {
        case 1:
        case 3:
            Show(binoculars, true);
            if (firstTurn) {
                if (tutorial) tutorial->SetLocalPosition({0, -427, 0});
                Show(handTutorial, false);
            }
            break;
        case 2:
        case 6:
            Show(forceBar, true);
            if (firstTurn) Show(handTutorial, false);
            Show(target, true);
            // TapDown slides the crosshair to y 0 when the needle stops, so each turn parks it at
            // 450 again.
            if (target) target->SetLocalPosition({0, 450, 0});
            PlaceRoot(6);
            break;
        case 4:
        case 7:
            Show(target, true);
            PlaceRoot(4);
            if (firstTurn) Show(handTutorial, false);
            break;
        default:  // 0 and 5: one bullet per tap
            if (countBullet) {
                countBullet->GetObject().SetActive(true);
                countBullet->ChangeText(std::to_string(count));
                if (firstTurn) {
                    // The counter drops by 150 to make room while the hint is up, for example from
                    // 500 to 350; the first tap in Shoot raises it by the same 150.
                    const engine::Vec3 p = countBullet->GetObject().LocalPosition();
                    countBullet->GetObject().SetLocalPosition({0, p.y - 150, 0});
                }
            }
            PlaceRoot(5);
            break;
    }
}

// Castle level and hit points are read before a bullet flies, because ShowWin compares the stored
// level with castleLevel to tell whether the castle fell.
void ShootFinish::Init(int load) {
    BeginTurn(load);
    result.weapon = Weapon();
    result.loaded = load;
    result.hpBefore = TowerHp();
    if (engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>())
        result.castleLevel = SavedProgress(*store).Get(saved::kLvTower);
    ShowAimAid(/*firstTurn=*/true);
    GetObject().SetActive(true);
    Show(tutorial, true);
}

// Takes the select screen's load, or the first turn's load when there is no such screen. The
// needle needs dirArrow set again because TapDown froze it at 0; it swings on from the angle where
// it stopped.
void ShootFinish::Init() {
    SelectWeapon* select = SelectScreen();
    BeginTurn(select ? select->Loaded() : result.loaded);
    dirArrow = 1;
    ShowAimAid(/*firstTurn=*/false);
    GetObject().SetActive(true);
}

// Casts against layerTower only, triggers included, up to kRayLength. The output point is written
// only when the result is true.
bool ShootFinish::RayFromCamera(engine::Vec2 screenPoint, engine::Vec3& hit) const {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!camera || !physics) return false;
    const engine::Input& input = GetWorld().GetInput();
    const engine::Vec2 size(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
    engine::RaycastHit h;
    if (!physics->RaycastFromCamera(*camera, screenPoint, size, kRayLength, layerTower, h, /*hitTriggers=*/true))
        return false;
    hit = h.point;
    return true;
}

// Without a bullet or a gun nothing happens and fired stays as it is. Position, angle and support
// are set before SetActive, so they are in place when the bullet wakes. Parabolic weapons are not
// turned towards the point; Shoot and TapUp move the end of parabolaRoot for weapons 4, 5 and 6.
void ShootFinish::Fire(std::size_t firePosition, const engine::Vec3& at, float support) {
    FinishPool* pool = Mng::ins ? Mng::ins->finishPool.Get() : nullptr;
    GunFinish* gun = ChosenGun();
    BulletFinish* bullet = pool ? pool->GetBulletFinish() : nullptr;
    if (!bullet || !gun) return;
    engine::Object& o = bullet->GetObject();
    o.SetPosition(gun->FirePosition(firePosition));
    if (!IsParabolic(Weapon())) bullet->ChangeAngle(at);
    bullet->damageSupport = support;
    o.SetActive(true);
    ++result.fired;
}

void ShootFinish::Shoot() {
    const int weapon = Weapon();
    // Press calls this for all weapons, so the ones that aim by dragging are turned away here. A
    // tap whose ray misses the tower layer returns before count is lowered and costs no bullet.
    if (!IsTapShot(weapon) || count <= 0 || !GetObject().ActiveInHierarchy()) return;
    engine::Vec3 at;
    if (!RayFromCamera(GetWorld().GetInput().PointerPosition(), at)) return;
    if (weapon == 5) {
        PlayGameSound(sound::kFinishShot);
        if (MngLogic* logic = Logic(); logic && logic->parabolaRoot) logic->parabolaRoot->ChangeEnd(at);
    } else {
        PlayGameSound(sound::kFinishShot2);
    }
    // Hiding the hint keeps this from running again on the next tap, which would raise the counter
    // a second time.
    if (Shown(tutorial)) {
        Show(tutorial, false);
        if (countBullet) {
            engine::Object& c = countBullet->GetObject();
            GetWorld().Tweens().LocalMoveAxis(c, engine::Tweens::Axis::Y, c.LocalPosition().y + 150, 0.15f);
        }
    }
    Fire(0, at, 0);
    --count;
    if (countBullet) countBullet->ChangeText(std::to_string(count));
}

void ShootFinish::TapDown() {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera || !GetObject().ActiveInHierarchy()) return;
    const engine::Vec3 e = camera->GetObject().EulerAngles();
    // The view at the press becomes the middle of Drag's limits.
    angleBegin = {e.x, e.y};
    const int weapon = Weapon();
    const AimMode aim = RuleOf(weapon).aim;
    if (aim == AimMode::Scope || aim == AimMode::Crosshair) {
        // TapUp hides the overlay, so a further press in the same turn starts no drag.
        if (!Shown(binoculars) && !Shown(target)) return;
    } else if (aim == AimMode::Force) {
        // Hiding the bar below means the needle can be stopped once per turn. The crosshair then
        // slides to the middle, and the drag starts with the same press.
        if (!Shown(forceBar)) return;
        dirArrow = 0;  // the needle and the force value freeze
        Show(forceBar, false);
        if (target) GetWorld().Tweens().LocalMoveAxis(*target, engine::Tweens::Axis::Y, 0, 0.1f);
    } else {
        return;
    }
    // Drag measures from this angle and pointer position, and TapUp turns the camera back to the
    // angle.
    angleLast = e;
    mousePosLast = GetWorld().GetInput().PointerPosition();
    isTap = true;
    if (Shown(tutorial)) Show(tutorial, false);
}

void ShootFinish::Drag() {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return;
    // The move is taken from the press point, not from the last frame, so bringing the finger back
    // brings the view back. At scale 2, a move of 100 pixels turns the view by 100 * 0.1 / 2 = 5
    // degrees.
    const engine::Vec2 d = (GetWorld().GetInput().PointerPosition() - mousePosLast) * 0.1f / scale;
    // The finger carries the view: across turns the yaw, up and down the pitch (screen y is up).
    float pitch = angleLast.x - d.y;
    float yaw = angleLast.y + d.x;
    // A press at pitch 10 allows -30 to 50, and at yaw 0 allows -30 to 30.
    pitch = std::clamp(pitch, angleBegin.x - kPitchLimit, angleBegin.x + kPitchLimit);
    yaw = std::clamp(yaw, angleBegin.y - kYawLimit, angleBegin.y + kYawLimit);
    camera->GetObject().SetEulerAngles({pitch, yaw, angleLast.z});
}

void ShootFinish::SwingNeedle(float dt) {
    angleArrow += dt * kNeedleSpeed * static_cast<float>(dirArrow);
    if (arrow) arrow->SetLocalEulerAngles({0, 0, angleArrow});
    if (forceText) forceText->text = ForceFor(angleArrow);
    // The direction is tested along with the angle, so a needle that overshoots to 28.5 turns
    // round once and does not flip again while it is still beyond 28.
    if (angleArrow <= -kNeedleTurn && dirArrow == -1) {
        dirArrow = 1;
    } else if (angleArrow >= kNeedleTurn && dirArrow == 1) {
        dirArrow = -1;
    }
}

void ShootFinish::Update() {
    if (isTap) {
        Drag();
        return;
    }
    // A stopped needle has dirArrow 0 and is left alone, so forceText keeps its value for TapUp.
    if (RuleOf(Weapon()).aim == AimMode::Force && dirArrow != 0) SwingNeedle(GetWorld().GetTime().DeltaTime());
}

void ShootFinish::TapUp() {
    const int weapon = Weapon();
    if (IsTapShot(weapon) || !GetObject().ActiveInHierarchy()) return;
    if (!Shown(binoculars) && !Shown(target)) return;
    // The drag ends here, and hiding the overlay makes a second release in the same turn return at
    // the check above.
    isTap = false;
    if (Shown(binoculars)) {
        Show(binoculars, false);
    } else {
        Show(target, false);
    }
    const engine::Input& input = GetWorld().GetInput();
    // The ray goes through the screen centre, not the finger, because the drag has turned the view
    // under the aim mark.
    const engine::Vec2 centre(static_cast<float>(input.ScreenWidth()) / 2, static_cast<float>(input.ScreenHeight()) / 2);
    engine::Vec3 at;
    if (RayFromCamera(centre, at)) {
        if (weapon == 4 || weapon == 6)
            if (MngLogic* logic = Logic(); logic && logic->parabolaRoot) logic->parabolaRoot->ChangeEnd(at);
        if (weapon == 7) {
            // Each step fires from both positions. A load of 5 gives two pairs at steps 0 and 1,
            // then the odd bullet from position 0 at step 2.
            const int pairs = count / 2;
            for (int i = 0; i < pairs; ++i) {
                StartRoutine(DelayedShot(i, 0, at, 0));
                StartRoutine(DelayedShot(i, 1, at, 0));
            }
            if (count % 2 == 1) StartRoutine(DelayedShot(pairs, 0, at, 0));
        } else {
            const bool force = RuleOf(weapon).aim == AimMode::Force;
            // The force is shared across the volley: "10" with 4 bullets gives each 10 * 1000 / 4
            // = 2500. Testing count first keeps the division away from zero.
            const float support =
                force && count > 0 && forceText ? static_cast<float>(std::atoi(forceText->text.c_str())) * 1000.0f / static_cast<float>(count) : 0.0f;
            for (int i = 0; i < count; ++i) StartRoutine(DelayedShot(i, 0, at, support));
        }
    }
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return;
    engine::Object& cam = camera->GetObject();
    engine::Tweens& tweens = GetWorld().Tweens();
    if (RunningAlongZ()) {
        tweens.MoveAxis(cam, engine::Tweens::Axis::Z, cam.Position().z - kCameraBack, 0.5f);
    } else {
        tweens.MoveAxis(cam, engine::Tweens::Axis::X, cam.Position().x - kCameraBack, 0.5f);
    }
    // Undoes the drag by returning to the view held at the press, while the camera moves back.
    tweens.Rotate(cam, angleLast, 0.5f);
}

// The target is taken by value because the routine resumes after TapUp has returned, when a
// reference to its local point would dangle. Shot 0 goes at once; shot 3 waits 0.45 seconds.
engine::Routine ShootFinish::DelayedShot(int i, std::size_t firePosition, engine::Vec3 at, float support) {
    if (i > 0) co_await engine::WaitForSeconds(static_cast<double>(i) * kVolleyStep);
    Fire(firePosition, at, support);
    PlayGameSound(Weapon() == 1 ? sound::kFinishShot2 : sound::kFinishShot);
}

bool ShootFinish::TapsShots() const { return IsTapShot(Weapon()); }

// Each report uses up one bullet, hit or miss. With a load of 3, the first two only tally and the
// third goes on to schedule Win.
void ShootFinish::Account(bool missed) {
    if (countLast <= 0) return;  // a report with nothing left to account for changes nothing
    --countLast;
    if (missed) {
        ++result.missed;
    } else {
        ++result.hits;
    }
    if (countLast > 0) return;
    // With a tap-shot weapon a fallen castle ends the phase itself.
    if (IsTapShot(Weapon()) && TowerHp() <= 0) return;
    Invoke("Win", 1, [this] { Win(); });
}

void ShootFinish::Win() {
    GetObject().SetActive(false);
    MngUI* ui = Screens();
    // The extra-turn offer needs a screen that can answer it; until it has buttons the phase ends.
    const bool canOffer = ui && ui->extraTurn && ui->extraTurn->GetComponentInChildren<engine::Button>(true);
    if (isExtraTurn || TowerHp() <= 0 || !canOffer) {
        ShowWin();
        return;
    }
    // Set as the offer appears, so the next time Win runs it goes straight to ShowWin.
    isExtraTurn = true;
    ui->extraTurn->SetActive(true);
}

void ShootFinish::ShowWin() {
    // Both Win and the castle can lead here, so a repeated call must change nothing.
    if (result.ended) return;
    if (MngUI* ui = Screens(); ui && ui->shop && ui->shop->ActiveSelf()) {
        // ended is still false at this point, which lets ShopClosed call ShowWin again and get
        // through.
        winAfterShop = true;  // shown when the shop closes, over nothing the player is busy with
        return;
    }
    GetObject().SetActive(false);
    result.ended = true;
    result.outcome = "win";
    result.hpAfter = TowerHp();
    if (engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>())
        result.fell = SavedProgress(*store).Get(saved::kLvTower) > result.castleLevel;
    if (MngUI* ui = Screens(); ui && ui->win) ui->win->SetActive(true);
}

void ShootFinish::Shop() {
    PlayGameSound(sound::kButton);
    MngUI* ui = Screens();
    // The qualified name is needed because inside this class plain Shop means the method.
    trailshot::Shop* open = ui && ui->shop ? ui->shop->GetComponent<trailshot::Shop>() : nullptr;
    if (!open) return;
    // The new item is seen: home will not show its badge for it.
    if (newShop && newShop->ActiveSelf()) {
        newShop->SetActive(false);
        if (engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>())
            SavedProgress(*store).Set(saved::kNewShop, 0);
    }
    // The shop runs ShopClosed once, from its Exit.
    open->OpenOver(engine::Action::To<&ShootFinish::ShopClosed>(this));
}

void ShootFinish::ShopClosed() {
    if (!winAfterShop) return;
    // Shop::Exit deactivates the shop before calling back, so ShowWin no longer finds it open and
    // does not defer again.
    winAfterShop = false;
    ShowWin();
}

void ShootFinish::OnCastleFell(int weapon) {
    result.unlockedWeapon = weapon;
    Show(shop, true);
    // A notice with a NewGun component is given the weapon to present; without one the bare object
    // is shown.
    if (NewGun* notice = newGun ? newGun->GetComponent<NewGun>() : nullptr) {
        notice->Init(weapon);
    } else {
        Show(newGun, true);
    }
}

}  // namespace trailshot
