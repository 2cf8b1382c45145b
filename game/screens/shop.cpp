/*
 * Builds the shop's two lists from the catalogue and carries out purchases against the saved
 * progress. Shop::Open reads the catalogue, clones a template per gun and per skin, and each
 * clone's Init chooses its look through Fill. From then on an element sells by what it shows: Buy
 * reads the button colour and the ad icon to tell locked, ad and gold apart. Both ways of paying
 * end in Unlock, which updates the element and the store. Exit goes back to the home screen or
 * runs the action given to OpenOver.
 */
#include "game/screens/shop.hpp"

#include "engine/core/action.hpp"
#include "engine/core/tween.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/sprite_find.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "engine/util/log.hpp"
#include "engine/util/resources.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/screens/unlock_skin.hpp"
#include "game/services/ironsource_controller.hpp"

#include <cmath>
#include <optional>
#include <type_traits>
#include <string>

namespace trailshot {

namespace {

constexpr float kIconBox = 163.07f;
// The suffix and the fill step belong together: eight guns at 0.125 each make a full bar, so a
// change in the number of guns means changing both.
constexpr char kCountSuffix[] = "/8";
constexpr float kFillPerGun = 0.125f;
// The alpha doubles as the lock flag, since IsLocked tests for a value other than 1; a locked
// colour must not be fully opaque.
constexpr engine::Color kLockedBuy{1, 1, 1, 0.5f};
constexpr engine::Color kTabOn{1, 1, 1, 1};
constexpr engine::Color kTabOff{0, 0.6519666f, 1, 1};

void Click() {
    if (MngSound::ins) MngSound::ins->PlaySound(sound::kButton);
}

// Works for references to objects and to components: an object is switched directly, a component
// through the object that owns it. The compile-time branch is needed because only one of the two
// calls fits each type.
template <class T>
void Show(const engine::Ref<T>& r, bool shown) {
    if (!r) return;
    if constexpr (std::is_same_v<T, engine::Object>) {
        r->SetActive(shown);
    } else {
        r->GetObject().SetActive(shown);
    }
}
bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveSelf(); }

// The progress is built inside the caller's slot, so the pointer is good only while that slot
// lives. Without a store the result is null and the slot stays as it was.
SavedProgress* Progress(engine::World& world, std::optional<SavedProgress>& slot) {
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    if (!store) return nullptr;
    slot.emplace(*store);
    return &*slot;
}

// The rack gun of gun number `gun`, if the finish rack is in the scene.
GunFinish* RackGun(int gun) {
    // Callers treat null as no rack to repaint and still store the chosen skin.
    if (!Mng::ins || !Mng::ins->logic || !Mng::ins->logic->listGunFinish) return nullptr;
    return Mng::ins->logic->listGunFinish->Gun(gun);
}

// How high a rect's pivot sits in its parent's space, whatever its anchors (its local y).
float PivotHeight(const engine::RectTransform& rect) {
    // The rect's origin on the canvas is mapped back into the parent's space. Without a parent, or
    // when that mapping cannot be undone, the anchored y stands in.
    const engine::Object* parent = rect.GetObject().Parent();
    engine::Vec2 local;
    if (!parent || !engine::FrameOf(*parent).toCanvas.Unapply(rect.Frame().toCanvas.origin, local))
        return rect.AnchoredPosition().y;
    return local.y;
}

// Without an ad controller the reward is dropped, so nothing is unlocked or paid out.
void AskRewardedAd(engine::Action reward) {
    if (IronsourceController::ins) IronsourceController::ins->ShowRewardedAd(std::move(reward));
}

}  // namespace

// --- shared element parts ---

bool ShopElement::IsLocked() const { return btnBuy && btnBuy->color.a != 1.0f; }
// Buy asks this instead of the price type, so a gold-or-ads element sells the way it currently
// looks.
bool ShopElement::ShowsAds() const { return adsIcon && adsIcon->ActiveSelf(); }

const DataShop* ShopElement::Catalogue() const { return shop ? &shop->dataShop : nullptr; }

void ShopElement::ShowIcon(const std::string& name) {
    if (!icon) return;
    // The sprite is set first because the icon's size is fitted to the new sprite.
    icon->sprite = engine::FindSprite(icon->GetWorld(), name);
    if (auto* rect = icon->GetObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta = FitIcon(icon->sprite, kIconBox);
}

void ShopElement::ShowPrice(int price) {
    if (!goldText) return;
    goldText->GetObject().SetActive(true);
    goldText->ChangeText(std::to_string(price));
}

void ShopElement::ShowAds() {
    Show(adsIcon, true);
    if (btnBuy && shop) btnBuy->sprite = shop->spBuyAds;
}

void ShopElement::Fill(const WeaponData& gun, int gunNumber, int typePrice, int price, bool isHot,
                       const std::string& iconName, const std::string& grayName, bool owned, bool available,
                       int gold) {
    if (nameText) nameText->text = gun.name;
    Show(hot, isHot);
    // A gun with 3 stars shows entries 0 to 2 and hides the rest.
    for (std::size_t s = 0; s < star.size(); ++s) Show(star[s], static_cast<int>(s) < gun.star);
    ShowIcon(owned ? iconName : grayName);
    // An owned element needs no price, ad icon or lock, so everything below is skipped once the
    // button is hidden.
    if (owned) {
        Show(btnBuy, false);
        return;
    }
    if (available) {
        if (typePrice == kPriceGoldOrAds) {
            // At a price of 500, a balance of 500 shows the price and 499 shows the ad.
            if (gold >= price) ShowPrice(price);
            else ShowAds();
        }
    } else {
        if (lockText) {
            // Gun 4 reads "Castle 3": the castle to destroy is numbered one below the gun.
            lockText->text = "Destroy\nCastle " + std::to_string(gunNumber - 1);
            // The object switched on is the text's grandparent, so the lock label has to keep its
            // place two levels below it.
            engine::Object* parent = lockText->GetObject().Parent();
            if (parent && parent->Parent()) parent->Parent()->SetActive(true);
        }
        if (bg && shop) bg->sprite = shop->spBgLock;
        if (btnBuy) btnBuy->color = kLockedBuy;
        // A locked element shows its price whatever the balance; the ad choice is left to
        // CheckGold once the gun is unlocked for sale.
        if (typePrice == kPriceGoldOrAds) ShowPrice(price);
    }
    // The two fixed types look the same locked or available, so they are handled once for both.
    if (typePrice == kPriceAds) ShowAds();
    else if (typePrice == kPriceGold) ShowPrice(price);
}

// Never hides what the other state showed: an element showing the ad icon keeps buying by ad.
void ShopElement::ReCheckGold(int typePrice, int price, int gold) {
    // Elements with a fixed price type do not depend on the balance.
    if (typePrice != kPriceGoldOrAds) return;
    if (gold < price) ShowAds();
    else ShowPrice(price);
}

// --- the shop ---

void Shop::OnEnable() {
    // The lists are built on the first activation only; a second run would clone another set of
    // elements.
    if (!opened) Open();
}

template <class Element>
void Shop::Grid(Element& tmpl, engine::RectTransform& content, std::size_t count,
                std::vector<engine::Ref<Element>>& out) {
    engine::World& world = GetWorld();
    for (std::size_t i = 0; i < count; ++i) {
        engine::Object* o = world.Instantiate(tmpl.GetObject(), &content.GetObject());
        o->SetName(tmpl.GetObject().Name() + std::to_string(i));  // "EleGun3": scripts press by path
        o->SetActive(true);
        // Even indices go left and odd ones right, two to a row. Index 5 lands in the right column
        // of row 5 / 2 = 2, two row steps below the first row.
        const float x = i % 2 == 1 ? kColumnX : -kColumnX;
        const float y = -kRowStep * static_cast<float>(i / 2) + kFirstRowY;
        if (auto* rect = o->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({x, y});
        auto* element = o->GetComponent<Element>();
        // The shop has to be set before Init, which reaches the catalogue through it.
        element->shop = this;
        element->Init(static_cast<int>(i));
        out.emplace_back(element);
    }
    // Two elements share a row, so 8 of them give the distance of four row steps, offset by the
    // first row's position.
    content.SetHeight(std::abs(-0.5f * static_cast<float>(count) * kRowStep + kFirstRowY));
}

// The catalogue is read when the shop first opens; a bad one is reported and the shop stays empty.
void Shop::ReadCatalogue() {
    // A catalogue that already holds guns is kept, and the resources are not read.
    if (!dataShop.guns.empty()) return;  // given by the scene
    auto* resources = GetWorld().GetService<engine::Resources>();
    if (!resources) {
        catalogueError = "DataShop.json: no assets to read the shop catalogue from";
    } else if (auto data = LoadDataShop(*resources, &catalogueError)) {
        dataShop = std::move(*data);
        return;
    }
    // Reached both when there are no resources and when loading fails; success returned above.
    engine::Log::Error("{}; the shop stays empty", catalogueError);
}

void Shop::Open() {
    opened = true;
    // Must come before the grids and the owned count, which take their sizes from the catalogue.
    ReadCatalogue();
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    ShowGold(progress ? progress->Get(saved::kGold) : 0);
    if (eleGun && contentArmory) Grid(*eleGun, *contentArmory, dataShop.guns.size(), armorys);
    CountOwned(false);
    if (eleSkin && contentSkin) Grid(*eleSkin, *contentSkin, dataShop.skins.size(), skins);
    if (scroll && bottom) {
        auto* rect = scroll->GetObject().GetComponent<engine::RectTransform>();
        // Stretches the scroll area to the bottom marker: pivots at 400 and -500 give a height of
        // 900.
        if (rect) rect->SetHeight(std::abs(PivotHeight(*rect) - PivotHeight(*bottom)));
    }
}

void Shop::ShowGold(int gold) {
    if (goldText) goldText->text = MngUI::FormatNumber(gold);
}

// Without a store one gun counts as owned; otherwise each catalogue gun is looked up in the saved
// progress.
int Shop::OwnedCount() const {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return 1;
    SavedProgress progress(*store);
    int owned = 0;
    for (std::size_t i = 0; i < dataShop.guns.size(); ++i) owned += progress.IsGunOwned(static_cast<int>(i)) ? 1 : 0;
    return owned;
}

// Five owned guns read "5/8" and fill the bar to 0.625. Opening the shop sets the bar at once,
// while an unlock lets it grow.
void Shop::CountOwned(bool tween) {
    const int owned = OwnedCount();
    if (countWeaponText) countWeaponText->text = std::to_string(owned) + kCountSuffix;
    if (!fillCountWeapon) return;
    const float to = static_cast<float>(owned) * kFillPerGun;
    if (tween) {
        engine::TweenFill(GetWorld().Tweens(), *fillCountWeapon, to, kTween);
    } else {
        fillCountWeapon->fillAmount = to;
    }
}

void Shop::GetGold() {
    Click();
    AskRewardedAd(engine::Action::Lambda([this] {
        // The progress is looked up inside the callback because the reward arrives later, when
        // locals of GetGold would be gone.
        std::optional<SavedProgress> slot;
        SavedProgress* progress = Progress(GetWorld(), slot);
        if (!progress) return;
        progress->Add(saved::kGold, kFreeGold);
        ShowGold(progress->Get(saved::kGold));
        // More gold can turn an ad offer into a price, so both lists are checked again.
        for (auto& gun : armorys)
            if (gun) gun->CheckGold();
        for (auto& skin : skins)
            if (skin) skin->CheckGold();
    }));
}

void Shop::Armory() {
    Click();
    // Pressing the tab that is already open changes nothing.
    if (!Shown(selectArmory)) ShowTab(false);
}

void Shop::CustomDesign() {
    Click();
    if (!Shown(selectSkin)) ShowTab(true);
}

// The two tabs are mirror images: title, highlight, label colours and which content scrolls.
void Shop::ShowTab(bool skinTab) {
    if (titleText) titleText->text = skinTab ? "SKIN SHOP" : "GUN SHOP";
    Show(selectArmory, !skinTab);
    Show(selectSkin, skinTab);
    if (armoryText) armoryText->color = skinTab ? kTabOff : kTabOn;
    if (skinText) skinText->color = skinTab ? kTabOn : kTabOff;
    Show(contentArmory, !skinTab);
    Show(contentSkin, skinTab);
    // The scroll view must be given the list that is now visible, or it would go on scrolling the
    // hidden one.
    if (scroll) scroll->content = skinTab ? contentSkin : contentArmory;
}

void Shop::Exit() {
    Click();
    // Closed before the callback runs, because ShootFinish::ShowWin puts off the win screen while
    // the shop is active.
    GetObject().SetActive(false);
    if (!closedOver) {
        Show(home, true);
        return;
    }
    // The action is moved out and the member emptied before it runs. The callback may then call
    // OpenOver again without its new action being wiped, and the next plain Exit leads home.
    const engine::Action closed = std::move(closedOver);
    closedOver = engine::Action{};
    closed.Run();
}

// The action serves one closing only; Exit clears it.
void Shop::OpenOver(engine::Action closed) {
    closedOver = std::move(closed);
    GetObject().SetActive(true);
}

// --- gun elements ---

void EleGun::Init(int i) {
    index = i;
    const DataShop* data = Catalogue();
    // An index outside the catalogue leaves the clone with its template look.
    if (!data || i < 0 || i >= static_cast<int>(data->guns.size())) return;
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    if (!progress) return;
    const WeaponData& gun = data->guns[static_cast<std::size_t>(i)];
    const bool owned = progress->IsGunOwned(i);
    Fill(gun, i, gun.typePrice, gun.price, gun.isHot, gun.icon, gun.iconGray, owned, progress->IsGunBuyable(i),
         progress->Get(saved::kGold));
    // The way to the skins is offered only for guns the player owns.
    Show(btnSkin, owned);
}

void EleGun::Buy() {
    Click();
    // The order matters: a locked gun may show an ad icon too, so the lock is tested before the ad
    // route.
    if (IsLocked()) return;
    if (ShowsAds()) {
        AskRewardedAd(engine::Action::To<&EleGun::Unlock>(this));
        return;
    }
    const DataShop* data = Catalogue();
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    if (!data || !progress || index >= static_cast<int>(data->guns.size())) return;
    const int price = data->guns[static_cast<std::size_t>(index)].price;
    // The balance is checked again because a purchase elsewhere in the shop lowers it without
    // redrawing this element's price.
    if (progress->Get(saved::kGold) < price) return;
    Unlock();
    progress->Add(saved::kGold, -price);
    if (shop) shop->ShowGold(progress->Get(saved::kGold));
}

// Shared by the gold purchase and the ad reward, so it takes no payment itself; Buy subtracts the
// price.
void EleGun::Unlock() {
    const DataShop* data = Catalogue();
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    if (!data || !progress || index >= static_cast<int>(data->guns.size())) return;
    ShowIcon(data->guns[static_cast<std::size_t>(index)].icon);
    Show(btnBuy, false);
    Show(btnSkin, true);
    // Stored before CountOwned runs, since that counts guns from the saved progress.
    progress->Set(saved::kUnlock, index, 1);
    if (shop) shop->CountOwned(true);
}

void EleGun::Skin() {
    Click();
    if (!shop) return;
    // Switches to the skin tab first, so the list moved below is the visible one.
    shop->CustomDesign();
    auto* rect = GetObject().GetComponent<engine::RectTransform>();
    if (!rect || !shop->contentSkin) return;
    const engine::Vec2 at = rect->AnchoredPosition();
    // The skin list moves two units for each unit the gun sits down its own list, with a start
    // that depends on the column. At y -300 the left column gives -700 + 600 = -100 and the right
    // one -200 + 600 = 400.
    const float b = at.x < 0 ? -700.0f : -200.0f;
    GetWorld().Tweens().LocalMoveAxis(shop->contentSkin->GetObject(), engine::Tweens::Axis::Y, b - 2 * at.y, Shop::kTween);
}

void EleGun::CheckGold() {
    const DataShop* data = Catalogue();
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    // Guns 0 and 1 are left out, and so are guns whose kWeaponUnlock entry is not 1, which keep
    // the look Fill gave them.
    if (!data || !progress || index <= 1 || index >= static_cast<int>(data->guns.size())) return;
    if (progress->Get(saved::kWeaponUnlock, index) != 1) return;
    const WeaponData& gun = data->guns[static_cast<std::size_t>(index)];
    ReCheckGold(gun.typePrice, gun.price, progress->Get(saved::kGold));
}

// --- skin elements ---

int EleSkin::Gun() const {
    // Gives the number of the gun this skin belongs to. The -1 covers a missing catalogue and an
    // index out of range, so a caller that rejects negatives may index the skins directly.
    const DataShop* data = Catalogue();
    if (!data || index < 0 || index >= static_cast<int>(data->skins.size())) return -1;
    return data->skins[static_cast<std::size_t>(index)].index;
}

// The index is not checked here; Init and Unlock call this only after Gun() has returned a valid
// number. One of the two marks is shown, never both.
void EleSkin::ShowEquipped(int used) {
    const DataShop* data = Catalogue();
    const bool equipped = data && used == data->skins[static_cast<std::size_t>(index)].indexOfGun;
    Show(select, equipped);
    Show(btnEquip, !equipped);
}

void EleSkin::Init(int k) {
    index = k;
    const DataShop* data = Catalogue();
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    const int gunNumber = Gun();
    if (!progress || gunNumber < 0) return;
    const SkinData& skin = data->skins[static_cast<std::size_t>(k)];
    // The name and stars come from the gun, while price, icons and the hot mark come from the
    // skin.
    const WeaponData& gun = data->guns[static_cast<std::size_t>(gunNumber)];
    const bool owned = progress->Get(saved::kUnlockSkin, k) == 1;
    Fill(gun, gunNumber, skin.typePrice, skin.price, skin.isHot, skin.icon, skin.iconGray, owned,
         progress->IsGunBuyable(gunNumber), progress->Get(saved::kGold));
    // A skin that is not owned shows neither mark; an owned one then gets the one that fits.
    Show(select, false);
    Show(btnEquip, false);
    if (owned) ShowEquipped(progress->Get(saved::kUseSkin, gunNumber));
}

void EleSkin::Buy() {
    Click();
    if (IsLocked()) return;
    if (ShowsAds()) {
        AskRewardedAd(engine::Action::To<&EleSkin::Unlock>(this));
        return;
    }
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    // A valid Gun() also means the catalogue exists, which the next line relies on.
    if (!progress || Gun() < 0) return;
    const int price = Catalogue()->skins[static_cast<std::size_t>(index)].price;
    // Protects against a price label that is older than the current balance.
    if (progress->Get(saved::kGold) < price) return;
    Unlock();
    progress->Add(saved::kGold, -price);
    if (shop) shop->ShowGold(progress->Get(saved::kGold));
}

void EleSkin::Unlock() {
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    const int gunNumber = Gun();
    if (!progress || gunNumber < 0) return;
    const SkinData& skin = Catalogue()->skins[static_cast<std::size_t>(index)];
    ShowIcon(skin.icon);
    Show(btnBuy, false);
    // A stored -1 means the gun has no skin in use, so the first one unlocked is put on at once.
    // Later unlocks leave the player's choice alone.
    if (progress->Get(saved::kUseSkin, gunNumber) == -1) {
        progress->Set(saved::kUseSkin, gunNumber, skin.indexOfGun);
        // The rack is given the look plus one, so look 0 is passed as 1; Equip does the same.
        if (GunFinish* rack = RackGun(gunNumber)) rack->ChangeSkin(skin.indexOfGun + 1);
    }
    // Read back from the store, so the right mark appears whether or not this skin was just put
    // on.
    ShowEquipped(progress->Get(saved::kUseSkin, gunNumber));
    progress->Set(saved::kUnlockSkin, index, 1);
    if (shop && shop->unlockSkin) {
        if (auto* popup = shop->unlockSkin->GetComponent<UnlockSkin>())
            popup->Init(nameText ? nameText->text : std::string{}, icon ? icon->sprite : engine::Sprite{});
    }
}

void EleSkin::Equip() {
    Click();
    const int gunNumber = Gun();
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    if (!progress || gunNumber < 0 || !shop) return;
    // Takes the mark off the skin in use on the same gun, so one skin per gun stays marked. Skins
    // of other guns are skipped. If this skin was the marked one, it is marked again below.
    for (auto& other : shop->skins) {
        if (!other || other->Gun() != gunNumber || !Shown(other->select)) continue;
        Show(other->select, false);
        Show(other->btnEquip, true);
    }
    const int look = Catalogue()->skins[static_cast<std::size_t>(index)].indexOfGun;
    if (GunFinish* rack = RackGun(gunNumber)) rack->ChangeSkin(look + 1);
    Show(select, true);
    Show(btnEquip, false);
    // Saved under the gun's number, which is where Init looks when the list is built.
    progress->Set(saved::kUseSkin, gunNumber, look);
}

void EleSkin::CheckGold() {
    std::optional<SavedProgress> slot;
    SavedProgress* progress = Progress(GetWorld(), slot);
    const int gunNumber = Gun();
    // The gun's entry decides, not the skin's: skins of a gun not yet unlocked for sale keep their
    // locked look.
    if (!progress || gunNumber < 0 || progress->Get(saved::kWeaponUnlock, gunNumber) != 1) return;
    const SkinData& skin = Catalogue()->skins[static_cast<std::size_t>(index)];
    ReCheckGold(skin.typePrice, skin.price, progress->Get(saved::kGold));
}

}  // namespace trailshot
