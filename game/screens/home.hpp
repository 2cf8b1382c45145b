#pragma once
// The home screen over the standing runner: banked gold, the three upgrades (bullet, power,
// income) bought with gold or, when unaffordable, with a rewarded ad; five extra bullets for an
// ad once per level; the settings, shop and level-select buttons. Level 1 shows none of them.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"

namespace trailshot {

class Home : public engine::ComponentOf<Home> {
public:
    engine::Ref<engine::Text> gold;               // banked gold; its parent is the gold panel
    engine::Ref<TextUIOverflow> goldBullet;       // price labels; each one's parent is its upgrade button
    engine::Ref<TextUIOverflow> goldPower;
    engine::Ref<TextUIOverflow> goldIncome;
    engine::Ref<engine::Text> lvBullet;
    engine::Ref<engine::Text> lvPower;
    engine::Ref<engine::Text> lvIncome;
    engine::Ref<engine::Object> adsBullet;        // the ad alternative of each upgrade
    engine::Ref<engine::Object> adsPower;
    engine::Ref<engine::Object> adsIncome;
    engine::Ref<engine::Button> addBulletBtn;
    engine::Ref<engine::Object> settingBtn;
    engine::Ref<engine::Object> shopBtn;
    engine::Ref<engine::Object> hand;             // tutorial hand
    engine::Ref<engine::Object> newShop;          // new-item badge on the shop button
    engine::Ref<engine::Object> selectLvBtn;      // the level-select button (hidden on level 1 too)

    // Price of one more level from stored level `level`: bullet and income 50 + 25 L (L + 1),
    // power 50 + 50 L.
    static int RunningSumPrice(int level);
    static int PowerPrice(int level);

    void OnEnable() override;  // gold readout and prices, every time the screen is shown
    void Start() override;

    void UpgradeBullet();
    void UpgradePower();
    void UpgradeIncome();
    void Add5Bullet();
    void Setting();
    void Shop();
    void SelectLv();

    // Refreshes the three prices: an unaffordable upgrade switches to its ad alternative.
    void CheckGoldUpgrade();

    // The level-ups (the rewards of the ad alternatives too).
    void LevelUpBullet();
    void LevelUpPower();
    void LevelUpIncome();
    void Give5Bullet();

private:
    struct Upgrade {
        engine::Ref<TextUIOverflow>* price;
        engine::Ref<engine::Object>* ads;
        IntKey key;
        int (*cost)(int);
    };
    Upgrade Bullet() { return {&goldBullet, &adsBullet, saved::kLvBullet, &RunningSumPrice}; }
    Upgrade Power() { return {&goldPower, &adsPower, saved::kLvPower, &PowerPrice}; }
    Upgrade Income() { return {&goldIncome, &adsIncome, saved::kLvIncome, &RunningSumPrice}; }

    // Buys with the label's price, or asks for an ad whose reward is `levelUp`.
    void Buy(const Upgrade& upgrade, engine::Action levelUp, void (Home::*apply)());
    void CheckPrice(const Upgrade& upgrade, int goldNow);
    void SetLevelLabels();
    void ShowGold();
    void PointHandAtShop();
};

}  // namespace trailshot
