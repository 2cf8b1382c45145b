#pragma once
// The shop, opened from the home screen: a gun tab and a skin tab over one scroll view. Guns are
// locked until the castle before them falls, then bought with gold, a rewarded ad, or gold while
// affordable and an ad otherwise; an owned gun leads to its skins, and a bought skin is worn by
// that gun on the finish rack. A rewarded ad also gives 500 gold.
//
// The elements are made from the two templates on first opening and only shown and hidden later.
// Each element is locked (half-transparent buy button and lock panel), for sale by gold, for sale
// by ad, or owned (a gun: its skins button; a skin: its equipped mark or equip button).

#include "engine/core/action.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "game/screens/data_shop.hpp"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
class ScrollView;
class Text;
}  // namespace engine

namespace trailshot {

class EleGun;
class Shop;
class EleSkin;
class SavedProgress;
class TextUIOverflow;

// What gun and skin elements share: the look of one catalogue entry and its price.
class ShopElement {
public:
    engine::Ref<Shop> shop;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> lockText;      // its parent's parent is the lock panel
    engine::Ref<engine::Object> hot;
    engine::Ref<TextUIOverflow> goldText;    // the price label
    engine::Ref<engine::Object> adsIcon;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> btnBuy;
    std::vector<engine::Ref<engine::Object>> star;

    bool IsLocked() const;            // the buy button is half transparent
    bool ShowsAds() const;            // the ad icon is shown: buying asks for an ad

protected:
    // Fills the shared parts for gun `gun`; `owned` picks the icon sprite.
    void Fill(const WeaponData& gun, int gunNumber, int typePrice, int price, bool isHot, const std::string& iconName,
              const std::string& grayName, bool owned, bool available, int gold);
    const DataShop* Catalogue() const;
    void ShowPrice(int price);
    void ShowAds();
    void ReCheckGold(int typePrice, int price, int gold);
    void ShowIcon(const std::string& sprite);
};

class Shop : public engine::ComponentOf<Shop> {
public:
    static constexpr float kColumnX = 180;
    static constexpr float kRowStep = 490.2f;
    static constexpr float kFirstRowY = -226;
    static constexpr int kFreeGold = 500;
    static constexpr float kTween = 0.25f;

    DataShop dataShop;           // read from the assets on first opening unless set
    std::string catalogueError;  // why the catalogue could not be read (the shop then stays empty)
    engine::Ref<engine::Text> titleText;
    engine::Ref<EleGun> eleGun;    // templates
    engine::Ref<EleSkin> eleSkin;
    engine::Ref<engine::RectTransform> contentArmory;
    engine::Ref<engine::RectTransform> contentSkin;
    engine::Ref<engine::ScrollView> scroll;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> countWeaponText;
    engine::Ref<engine::Image> fillCountWeapon;
    engine::Ref<engine::Text> armoryText;
    engine::Ref<engine::Object> selectArmory;
    engine::Ref<engine::Text> skinText;
    engine::Ref<engine::Object> selectSkin;
    engine::Ref<engine::RectTransform> bottom;
    engine::Sprite spBgLock, spBuyGold, spBuyAds;
    std::vector<engine::Ref<EleGun>> armorys;
    std::vector<engine::Ref<EleSkin>> skins;
    engine::Ref<engine::Object> unlockSkin;  // the skin-unlocked popup (an UnlockSkin)
    engine::Ref<engine::Object> home;        // shown again on exit

    void OnEnable() override;

    void GetGold();
    void Armory();
    void CustomDesign();
    void Exit();
    // Opens the shop over another screen (the finish screen's shop button): on exit that screen
    // is told, and home is not shown.
    void OpenOver(engine::Action closed);

    // Gold shown, after a purchase.
    void ShowGold(int gold);
    // The owned-guns count and bar (tweened when `tween`).
    void CountOwned(bool tween);
    int OwnedCount() const;
    bool Opened() const { return opened; }

private:
    void ReadCatalogue();
    void Open();
    void ShowTab(bool skinTab);
    template <class Element>
    void Grid(Element& tmpl, engine::RectTransform& content, std::size_t count, std::vector<engine::Ref<Element>>& out);
    bool opened = false;
    engine::Action closedOver;  // OpenOver's caller, told on exit
};

class EleGun : public engine::ComponentOf<EleGun>, public ShopElement {
public:
    engine::Ref<engine::Object> btnSkin;

    void Init(int i);
    void Buy();
    void Skin();
    void CheckGold();
    int Index() const { return index; }

    void Unlock();  // the reward of a purchase

private:
    int index = 0;
};

class EleSkin : public engine::ComponentOf<EleSkin>, public ShopElement {
public:
    engine::Ref<engine::Object> btnEquip;
    engine::Ref<engine::Object> select;
    int index = 0;

    void Init(int k);
    void Buy();
    void Equip();
    void CheckGold();
    int Gun() const;

    void Unlock();  // the reward of a purchase

private:
    void ShowEquipped(int used);
};

}  // namespace trailshot
