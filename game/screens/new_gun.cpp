/*
 * Fills the notice for one gun, holds it briefly, then shrinks it into the finish screen's shop
 * button. Init resets the notice and starts two tweens with the same delay and length; the end of
 * the scaling one calls Landed, which hides the notice, lights the badge and saves the flag.
 * GoalInParent measures the notice where it stands, so it must run after Init has restored the
 * resting place and size.
 */
#include "game/screens/new_gun.hpp"

#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_find.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/base/saved_progress.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"
#include "game/screens/shoot_finish.hpp"
#include "game/screens/unlock_skin.hpp"

namespace trailshot {

namespace {

ShootFinish* FinishScreen() {
    MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    return ui && ui->shootFinish ? ui->shootFinish->GetComponent<ShootFinish>() : nullptr;
}

}  // namespace

engine::Sprite GunIconSprite(const engine::World& world, const WeaponData& gun) {
    return engine::FindSprite(world, gun.icon);
}

void NewGun::Init(int index) {
    if (index < 0 || index >= static_cast<int>(guns.size())) return;
    const WeaponData& gun = guns[static_cast<std::size_t>(index)];
    engine::Object& self = GetObject();
    // Recorded on the first call only, because a finished flight leaves the notice shrunk at the
    // shop button.
    if (!rest_->known) *rest_ = {true, self.LocalPosition(), self.LocalScale()};
    // Ends any flight still running, which would otherwise go on moving the notice after the
    // reset.
    GetWorld().Tweens().KillAll(self);
    self.SetLocalPosition(rest_->position);
    self.SetLocalScale(rest_->scale);

    // With gun.star at 2, stars 0 and 1 show and the rest are hidden.
    for (std::size_t s = 0; s < star.size(); ++s)
        if (star[s]) star[s]->SetActive(static_cast<int>(s) < gun.star);
    if (icon) {
        icon->sprite = GunIconSprite(GetWorld(), gun);
        if (auto* rect = icon->GetObject().GetComponent<engine::RectTransform>())
            rect->sizeDelta = FitIcon(icon->sprite, kIconBox);
    }
    if (nameText) nameText->text = gun.name;
    self.SetActive(true);

    engine::Tweens& tweens = GetWorld().Tweens();
    tweens.LocalMove(self, GoalInParent(), kFlyTime).SetDelay(kFlyDelay);
    tweens.Scale(self, kFlyScale, kFlyTime).SetDelay(kFlyDelay).OnComplete([this] { Landed(); });
}

// The local position that puts the notice's centre on the shop button's centre (the notice
// shrinks about its centre, so the two meet when the flight ends).
engine::Vec3 NewGun::GoalInParent() const {
    const engine::Object& self = GetObject();
    const ShootFinish* screen = FinishScreen();
    const engine::Object* parent = self.Parent();
    if (!screen || !screen->shop || !parent) return self.LocalPosition();
    // Both centres are taken from canvas space into the parent's space, and their difference is
    // added to the local position, so the pivot and anchors need no handling. Centres at (300,
    // -200) and (0, 100) give a move of (300, -300). If either conversion fails, the notice
    // shrinks in place.
    const engine::Affine2 toCanvas = engine::FrameOf(*parent).toCanvas;
    engine::Vec2 goal, here;
    if (!toCanvas.Unapply(engine::FrameOf(*screen->shop).Rect().center, goal) ||
        !toCanvas.Unapply(engine::FrameOf(self).Rect().center, here))
        return self.LocalPosition();
    const engine::Vec2 move = goal - here;
    return self.LocalPosition() + engine::Vec3(move.x, move.y, 0);
}

void NewGun::Landed() {
    GetObject().SetActive(false);
    if (ShootFinish* screen = FinishScreen(); screen && screen->newShop) screen->newShop->SetActive(true);
    if (auto* store = GetWorld().GetService<engine::SettingsStore>()) SavedProgress(*store).Set(saved::kNewShop, 1);
}

}  // namespace trailshot
