/*
 * Runs the home screen's buttons and readouts on top of the settings store, which holds gold,
 * levels and tutorial flags. The three upgrades share one path: an Upgrade bundles a price label,
 * an ad button, a stored level and a cost function. CheckPrice writes the price or swaps the label
 * for the ad button, and Buy later reads that same state to choose between gold and an ad. Start
 * then fits the screen to the current level, hiding buttons and placing the tutorial hand.
 */
#include "game/screens/home.hpp"

#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/sound_index.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/screens/screen_ads.hpp"

#include <charconv>
#include <string>

namespace trailshot {

namespace {

// Where the level-2 shop hint points: the shop button, a little right and down.
constexpr float kHandOffsetX = 0.1f;
// Negative is down, since y grows upwards.
constexpr float kHandOffsetY = -0.3f;
// The offsets are world units of the phone screen, which is 10 units tall: 128 canvas units each.
constexpr float kCanvasUnitsPerWorldUnit = 128;
constexpr int kPowerPerLevel = 10;
constexpr int kAddBullets = 5;

void Click() {
    if (MngSound::ins) MngSound::ins->PlaySound(sound::kButton);
}
void Show(engine::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}
template <class T>
void ShowParent(const engine::Ref<T>& c, bool shown) {
    if (c && c->GetObject().Parent()) c->GetObject().Parent()->SetActive(shown);
}
// Null whenever a link of the chain is not there, so callers test the result before use.
Player* Runner() { return Mng::ins && Mng::ins->logic ? Mng::ins->logic->player.Get() : nullptr; }
MngUI* Screens() { return Mng::ins ? Mng::ins->ui.Get() : nullptr; }

}  // namespace

// Each level adds 50 more than the one before: stored levels 0, 1, 2 and 3 cost 50, 100, 200 and
// 350.
int Home::RunningSumPrice(int level) {
    int price = 50;
    for (int k = 1; k <= level; ++k) price += 50 * k;
    return price;
}

// Grows evenly: stored levels 0, 1, 2 and 3 cost 50, 100, 150 and 200.
int Home::PowerPrice(int level) { return 50 + 50 * level; }

void Home::OnEnable() {
    ShowGold();
    CheckGoldUpgrade();
}

void Home::Start() {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return;
    SavedProgress progress(*store);
    StartAdCount();
    SetLevelLabels();
    const int level = progress.Get(saved::kLvCurrent);
    // The first level leaves just the hand and hides the upgrades through the parents of their
    // price labels, which are the buttons themselves.
    if (level == 1) {
        Show(settingBtn.Get(), false);
        Show(shopBtn.Get(), false);
        Show(selectLvBtn.Get(), false);
        if (addBulletBtn) addBulletBtn->GetObject().SetActive(false);
        ShowParent(goldBullet, false);
        ShowParent(goldPower, false);
        ShowParent(goldIncome, false);
        ShowParent(gold, false);
        Show(hand.Get(), true);
    } else if (level == 2 && progress.Get(saved::kTutShop) == 0 && hand && shopBtn) {
        PointHandAtShop();
        Show(hand.Get(), true);
    }
    if (progress.Get(saved::kMusic) == 1 && MngSound::ins) MngSound::ins->PlayMusic();
    if (progress.Get(saved::kNewShop) == 1) Show(newShop.Get(), true);
}

// The hand sits on the shop button, a little right of and below its centre, in the button's own
// frame, so it points at it on any window shape (the screens are laid out in canvas units).
void Home::PointHandAtShop() {
    // Dereferences `hand` and `shopBtn` without a test, so the caller must have checked both, as
    // Start does.
    auto* handRect = hand->GetComponent<engine::RectTransform>();
    const auto* shopRect = shopBtn->GetComponent<engine::RectTransform>();
    // Anchors can be copied only between rects of the same parent. Otherwise the hand is placed in
    // world units and keeps its own depth.
    if (!handRect || !shopRect || hand->Parent() != shopBtn->Parent()) {
        const engine::Vec3 at = shopBtn->Position();
        hand->SetPosition({at.x + kHandOffsetX, at.y + kHandOffsetY, hand->Position().z});
        return;
    }
    // The anchors go first, because an anchored position is measured from them. The offset then
    // comes to 12.8 canvas units right and 38.4 down.
    handRect->anchorMin = shopRect->anchorMin;
    handRect->anchorMax = shopRect->anchorMax;
    handRect->SetAnchoredPosition(shopRect->AnchoredPosition() +
                                  engine::Vec2(kHandOffsetX, kHandOffsetY) * kCanvasUnitsPerWorldUnit);
}

void Home::ShowGold() {
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store || !gold) return;
    gold->text = MngUI::FormatNumber(store->GetInt(saved::kGold.name, saved::kGold.defaultValue));
}

// Gold is read once, so the three prices are judged against the same amount.
void Home::CheckGoldUpgrade() {
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return;
    const int goldNow = store->GetInt(saved::kGold.name, saved::kGold.defaultValue);
    CheckPrice(Bullet(), goldNow);
    CheckPrice(Power(), goldNow);
    CheckPrice(Income(), goldNow);
}

void Home::CheckPrice(const Upgrade& upgrade, int goldNow) {
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    TextUIOverflow* label = upgrade.price->Get();
    if (!store || !label) return;
    const int price = upgrade.cost(store->GetInt(upgrade.key.name, upgrade.key.defaultValue));
    // Gold equal to the price is enough: with 100 gold a price of 100 stays for sale, while 99
    // switches to the ad.
    if (goldNow < price) {
        // The ad alternative lasts until the screen is built again with the next scene.
        label->GetObject().SetActive(false);
        Show(upgrade.ads->Get(), true);
    } else {
        // Written as plain digits because Buy parses this text back into the price.
        label->ChangeText(std::to_string(price));
    }
}

void Home::SetLevelLabels() {
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return;
    const auto label = [&](const engine::Ref<engine::Text>& text, IntKey key) {
        // Stored levels count from 0 and are shown from 1, so a stored 0 reads "Level1".
        if (text) text->text = "Level" + std::to_string(store->GetInt(key.name, key.defaultValue) + 1);
    };
    label(lvBullet, saved::kLvBullet);
    label(lvPower, saved::kLvPower);
    label(lvIncome, saved::kLvIncome);
}

// `levelUp` and `apply` are the same level-up in two forms: the action can wait for an ad to be
// granted, the member pointer runs at once after paying with gold.
void Home::Buy(const Upgrade& upgrade, engine::Action levelUp, void (Home::*apply)()) {
    Click();
    TextUIOverflow* label = upgrade.price->Get();
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!label || !store) return;
    // A hidden price label is the mark CheckPrice leaves for an unaffordable upgrade. This way
    // takes no gold.
    if (!label->GetObject().ActiveSelf()) {
        ShowRewardedAdOrGrant(std::move(levelUp));
        return;
    }
    // The price is the one the player sees on the label.
    int price = 0;
    const std::string& text = label->text;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    // The whole label must be one number that is not negative. An empty label, or one with other
    // characters after the digits, buys nothing.
    if (error != std::errc{} || end != text.data() + text.size() || price < 0) return;
    SavedProgress progress(*store);
    if (progress.Get(saved::kGold) < price) return;  // never below zero, whatever the label says
    // Gold is taken before the level goes up, and prices are refreshed last, because both the
    // remaining gold and the new level decide them. With 120 gold and a stored level of 0, paying
    // 50 leaves 70, and the next bullet level at 100 turns into the ad offer.
    progress.Add(saved::kGold, -price);
    ShowGold();
    (this->*apply)();
    CheckGoldUpgrade();
}

void Home::UpgradeBullet() { Buy(Bullet(), engine::Action::To<&Home::LevelUpBullet>(this), &Home::LevelUpBullet); }
void Home::UpgradePower() { Buy(Power(), engine::Action::To<&Home::LevelUpPower>(this), &Home::LevelUpPower); }
void Home::UpgradeIncome() { Buy(Income(), engine::Action::To<&Home::LevelUpIncome>(this), &Home::LevelUpIncome); }

// Raises the stored level for later and also hands the standing runner one bullet, so the purchase
// counts in this level already.
void Home::LevelUpBullet() {
    if (auto* store = GetWorld().GetService<engine::SettingsStore>()) SavedProgress(*store).Add(saved::kLvBullet, 1);
    SetLevelLabels();
    if (Player* runner = Runner()) runner->AddBullet(1);
}

void Home::LevelUpPower() {
    if (auto* store = GetWorld().GetService<engine::SettingsStore>()) SavedProgress(*store).Add(saved::kLvPower, 1);
    SetLevelLabels();
    // The stored level alone would not change the level already set up, so the current power is
    // raised here as well.
    if (Mng::ins && Mng::ins->logic) Mng::ins->logic->ChangePower(kPowerPerLevel, false);
}

// Unlike the other two, this changes just the stored level and its label; nothing is passed to the
// runner or the level logic.
void Home::LevelUpIncome() {
    if (auto* store = GetWorld().GetService<engine::SettingsStore>()) SavedProgress(*store).Add(saved::kLvIncome, 1);
    SetLevelLabels();
}

void Home::Add5Bullet() {
    Click();
    ShowRewardedAdOrGrant(engine::Action::To<&Home::Give5Bullet>(this));
}

void Home::Give5Bullet() {
    // The button's own state is the once-per-level mark. It is set when the reward arrives, not at
    // the press, so an ad that is never granted does not use up the offer, and a second reward
    // gives nothing.
    if (!addBulletBtn || !addBulletBtn->interactable) return;  // once per level
    addBulletBtn->interactable = false;
    if (Player* runner = Runner()) runner->AddBullet(kAddBullets);
}

void Home::Setting() {
    Click();
    GetObject().SetActive(false);
    if (MngUI* screens = Screens(); screens && screens->setting) screens->setting->SetActive(true);
}

void Home::Shop() {
    Click();
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (store) {
        SavedProgress progress(*store);
        // On level 2 a visible hand is the shop hint. Following it stores kTutShop as 1, which
        // keeps Start from showing the hint again.
        if (hand && hand->ActiveSelf() && progress.Get(saved::kLvCurrent) == 2) {
            hand->SetActive(false);
            progress.Set(saved::kTutShop, 1);
        }
        // Opening the shop clears the badge in the store as well as on screen, otherwise Start
        // would bring it back.
        if (newShop && newShop->ActiveSelf()) {
            progress.Set(saved::kNewShop, 0);
            newShop->SetActive(false);
        }
    }
    // Runs without a store too: only the tutorial and badge bookkeeping depends on it.
    GetObject().SetActive(false);
    if (MngUI* screens = Screens(); screens && screens->shop) screens->shop->SetActive(true);
}

// Opens over the home screen, which stays active, unlike with the settings and the shop.
void Home::SelectLv() {
    if (MngUI* screens = Screens(); screens && screens->selectLv) screens->selectLv->SetActive(true);
}

}  // namespace trailshot
