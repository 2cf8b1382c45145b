/*
 * Runs the browsing and buying half of the weapon select. Start restores the saved gun, sets up
 * the controls and places the rack; the arrows change indexWeapon, move the rack and redraw the
 * unlock controls through RefreshUnlock. Both purchases end in Unlocked, which saves ownership and
 * swaps the price buttons for the confirm button. Once loading is set, browsing and buying are
 * refused, so ChosenGun keeps naming the same gun throughout the load-in.
 */
#include "game/screens/select_weapon.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/screens/finish_screens_links.hpp"
#include "game/screens/rewarded_ad.hpp"
#include "game/run/feedback.hpp"
#include "game/run/player.hpp"
#include "game/run/mng_ui.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"

#include <string>

namespace trailshot {

namespace {

// How far ahead of the finish line the rack stands.
constexpr float kRackAhead = 20;

// These three lookups return null when any link is missing, so callers test the result rather than
// the chain.
MngLogic* Logic() { return Mng::ins ? Mng::ins->logic.Get() : nullptr; }
Player* Runner() { return Logic() ? Logic()->player.Get() : nullptr; }
ListGunFinish* Rack() { return Logic() ? Logic()->listGunFinish.Get() : nullptr; }

void Show(engine::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}
template <class T>
void Show(const engine::Ref<T>& c, bool shown) {
    if (c) c->GetObject().SetActive(shown);
}
// Switches the parent, for labels whose surrounding badge must appear and vanish with them.
template <class T>
void ShowParent(const engine::Ref<T>& c, bool shown) {
    if (c && c->GetObject().Parent()) c->GetObject().Parent()->SetActive(shown);
}

}  // namespace

void SelectWeapon::Start() {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return;
    SavedProgress progress(*store);
    if (goldText) goldText->text = MngUI::FormatNumber(progress.Get(saved::kGold));
    const int use = progress.Get(saved::kWeaponUse);
    // A saved number outside the list is clamped: with 8 guns, 12 becomes 7 and -1 becomes 0.
    indexWeapon = use < 0 ? 0 : use > LastIndex() ? LastIndex() : use;
    SetNameWeapon();
    if (use == 0) {
        SetArrow(nextBtn.Get(), false);
    } else if (use == LastIndex()) {
        SetArrow(previorBtn.Get(), false);
    } else {
        SetArrow(nextBtn.Get(), true);
        SetArrow(previorBtn.Get(), true);
    }
    RefreshUnlock(indexWeapon);
    // The hint hand is shown on level 1 only.
    Show(hand.Get(), progress.Get(saved::kLvCurrent) == 1);
    PlaceRack();
}

// The rack stands on the road ahead of the runner, across the running axis.
void SelectWeapon::PlaceRack() {
    Player* runner = Runner();
    if (!rackPlace || !runner) return;
    engine::Vec3 p = runner->GetObject().Position();
    // Signed by the running direction: at x = 50 with dirTurn.y at -1, a runner along x gets the
    // rack at x = 30.
    const float ahead = kRackAhead * static_cast<float>(runner->dirTurn.y);
    // A negative dirTurn.x means the runner moves along z, so z takes the distance and xGround
    // centres the rack across the road; otherwise the two axes swap roles.
    if (runner->dirTurn.x < 0) {
        p = {runner->xGround, 0, p.z + ahead};
    } else {
        p = {p.x + ahead, 0, runner->xGround};
    }
    rackPlace->SetPosition(p);
    rackPlace->SetEulerAngles({0, runner->Heading(), 0});
    rackPlace->SetActive(true);
}

// Changes the look and the button together, so a faded arrow also stops taking presses.
void SelectWeapon::SetArrow(engine::Image* arrow, bool enabled) {
    if (!arrow) return;
    // Full or half strength: the arrow keeps its own colour (a flat panel, not a tinted sprite).
    arrow->color.a = enabled ? 1.0f : 0.5f;
    if (auto* button = arrow->GetObject().GetComponent<engine::Button>()) button->interactable = enabled;
}

// After a step up the list only the top end needs testing. The previorBtn arrow leads up and
// nextBtn leads down, so the top gun disables previorBtn.
void SelectWeapon::SetArrowsAfterPrevior() {
    if (indexWeapon >= LastIndex()) {
        SetArrow(previorBtn.Get(), false);
    } else {
        SetArrow(nextBtn.Get(), true);
        SetArrow(previorBtn.Get(), true);
    }
}

// The mirror case after a step down: gun 0 disables nextBtn, and anywhere above it both arrows
// work.
void SelectWeapon::SetArrowsAfterNext() {
    if (indexWeapon <= 0) {
        SetArrow(nextBtn.Get(), false);
    } else {
        SetArrow(nextBtn.Get(), true);
        SetArrow(previorBtn.Get(), true);
    }
}

void SelectWeapon::Previor() {
    PlayGameSound(sound::kButton);
    // Checked after the click sound, so a press during the load is heard but changes nothing.
    if (loading) return;
    if (indexWeapon < LastIndex()) {
        ++indexWeapon;
        if (ListGunFinish* rack = Rack()) rack->Move(indexWeapon);
        RefreshUnlock(indexWeapon);
    }
    SetArrowsAfterPrevior();
}

void SelectWeapon::Next() {
    PlayGameSound(sound::kButton);
    if (loading) return;
    if (indexWeapon > 0) {
        --indexWeapon;
        if (ListGunFinish* rack = Rack()) rack->Move(indexWeapon);
        RefreshUnlock(indexWeapon);
    }
    SetArrowsAfterNext();
}

void SelectWeapon::SetNameWeapon() {
    if (nameWeaponText && indexWeapon >= 0 && indexWeapon <= LastIndex())
        nameWeaponText->text = guns[static_cast<std::size_t>(indexWeapon)].name;
}

// Gun 0 is owned from the start, even without a store; any other gun needs its saved ownership.
bool SelectWeapon::Owned(int n) const {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    return n == 0 || (store && SavedProgress(*store).IsGunOwned(n));
}

// An owned gun shows only the confirm button. Otherwise that button is hidden and the price
// buttons show, at half strength while the gun is still locked behind a castle.
void SelectWeapon::RefreshUnlock(int n) {
    if (n < 0 || n > LastIndex()) return;
    if (Owned(n)) {
        ShowParent(lockObj, false);
        Show(select.Get(), true);
        Show(goldUnlockBtn, false);
        Show(adsUnlockBtn, false);
        return;
    }
    Show(select.Get(), false);
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    // Guns 0 and 1 are never castle-locked. From gun 2 on, a saved 0 means locked, and the label
    // names the castle one below: gun 3 reads "Destroy Castle 2".
    const bool locked = n >= 2 && store && SavedProgress(*store).Get(saved::kWeaponUnlock, n) == 0;
    ShowParent(lockObj, locked);
    if (locked && lockObj) lockObj->text = "Destroy Castle " + std::to_string(n - 1);
    const float alpha = locked ? 0.5f : 1.0f;
    const WeaponData& row = guns[static_cast<std::size_t>(n)];
    // A typePrice of 0 offers gold only, 1 an ad only, and any other value both.
    const bool gold = row.typePrice != 1;
    const bool ads = row.typePrice != 0;
    Show(goldUnlockBtn, gold);
    if (gold) {
        if (goldUnlock) goldUnlock->ChangeText(std::to_string(row.price));
        if (goldUnlockBtn) goldUnlockBtn->alpha = alpha;
    }
    Show(adsUnlockBtn, ads);
    if (ads && adsUnlockBtn) {
        // The ad button takes the upper place when alone and the lower one when the gold button is
        // above it.
        adsUnlockBtn->GetObject().SetLocalPosition(row.typePrice == 1 ? kAdsAlone : kAdsUnderGold);
        adsUnlockBtn->alpha = alpha;
    }
}

// Acts on indexWeapon, so that must name the bought gun when this is called. The lock badge needs
// no change here, because a locked gun cannot be bought.
void SelectWeapon::Unlocked() {
    if (engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>())
        SavedProgress(*store).Set(saved::kUnlock, indexWeapon, 1);
    Show(select.Get(), true);
    Show(goldUnlockBtn, false);
    Show(adsUnlockBtn, false);
}

void SelectWeapon::BuyGold() {
    PlayGameSound(sound::kButton);
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    // The button's alpha doubles as the lock test: RefreshUnlock writes exactly 0.5 or 1.0, so the
    // exact comparison holds. Changing the fade values there would change what can be bought.
    if (!store || !goldUnlockBtn || goldUnlockBtn->alpha != 1.0f || loading) return;
    if (indexWeapon < 0 || indexWeapon > LastIndex()) return;
    SavedProgress progress(*store);
    const int price = guns[static_cast<std::size_t>(indexWeapon)].price;
    const int gold = progress.Get(saved::kGold);
    // Gold equal to the price is enough and leaves 0; 500 gold at a price of 300 leaves 200.
    if (gold < price) return;
    progress.Set(saved::kGold, gold - price);
    if (goldText) goldText->text = MngUI::FormatNumber(gold - price);
    Unlocked();
}

void SelectWeapon::BuyAds() {
    PlayGameSound(sound::kButton);
    if (!adsUnlockBtn || adsUnlockBtn->alpha != 1.0f || loading) return;
    engine::Ref<SelectWeapon> self(this);
    const int weapon = indexWeapon;
    ShowRewardedAd([self, weapon] {
        // The player may have browsed on while the ad played: the reward unlocks what was asked for.
        SelectWeapon* s = self.Get();
        if (!s || s->loading) return;
        const int shown = s->indexWeapon;
        // Unlocked works on indexWeapon, so the requested gun is put there for the call. If gun 2
        // was asked for and gun 4 is on view, 2 is unlocked and 4 is put back.
        s->indexWeapon = weapon;
        s->Unlocked();
        s->indexWeapon = shown;
        // Unlocked has just shown the confirm button, which may be wrong for the gun on view, so
        // its controls are drawn again.
        if (shown != weapon) s->RefreshUnlock(shown);
    });
}

GunFinish* SelectWeapon::ChosenGun() const {
    ListGunFinish* rack = Rack();
    return rack ? rack->Gun(indexWeapon) : nullptr;
}

}  // namespace trailshot
