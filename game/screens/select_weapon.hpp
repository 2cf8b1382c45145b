#pragma once
// The finish weapon select, shown when the runner crosses the finish line. The player browses
// the guns on the rack, unlocks one with gold or a rewarded ad, and confirms: the head bullet and
// then every chain bullet fly into the chosen gun, which grows with each, a counter above it
// counts them, the camera turns to the castle and the shooting screen starts with the load.
//
// States: browsing -> loading (screen hidden, no input) -> handed over; there is no way back.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/finish/weapons.hpp"

#include <string>
#include <vector>

namespace engine {
class FadeGroup;
class Image;
class Text;
}  // namespace engine

namespace trailshot {

class GunFinish;
class TextOverflow;
class TextUIOverflow;

class SelectWeapon : public engine::ComponentOf<SelectWeapon> {
public:
    static constexpr float kStep = 0.1f;        // one flight into the gun, and the wait before it
    static constexpr float kAboveGun = 3;       // bullets fly to the gun's position + 3 up
    static constexpr engine::Vec3 kAdsAlone{0, -274.8f, 0};
    static constexpr engine::Vec3 kAdsUnderGold{0, -430.7f, 0};

    std::vector<WeaponData> guns;               // the shop's weapon list, by gun number
    int indexWeapon = 0;                        // weapon shown on the rack
    engine::Ref<TextOverflow> countBulletText;  // world-space counter above the rack
    engine::Ref<engine::Text> nameWeaponText;
    engine::Ref<TextUIOverflow> goldUnlock;     // price label; its parent is the gold button
    engine::Ref<engine::FadeGroup> goldUnlockBtn;
    engine::Ref<engine::FadeGroup> adsUnlockBtn;
    engine::Ref<engine::Object> select;         // the confirm button
    engine::Ref<engine::Image> nextBtn, previorBtn;
    engine::Ref<engine::Text> lockObj;          // castle-lock text; its parent is the badge
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Object> hand;           // hint pointing at the select button
    engine::Ref<engine::Object> rackPlace;      // the rack's stand, put before the runner here

    void Start() override;

    void Previor();  // the next weapon up the list (index + 1)
    void Next();     // the weapon below (index - 1)
    void SetNameWeapon();
    void BuyGold();
    void BuyAds();
    void Select();

    // Shows the unlock controls of weapon n (select, lock badge, gold and ad buttons).
    void RefreshUnlock(int n);
    bool IsLoading() const { return loading; }
    // The bullets loaded into the gun so far (the counter's value).
    int Loaded() const { return loaded; }
    int LastIndex() const { return static_cast<int>(guns.size()) - 1; }

private:
    void SetArrow(engine::Image* arrow, bool enabled);
    void SetArrowsAfterPrevior();
    void SetArrowsAfterNext();
    void Unlocked();
    bool Owned(int n) const;
    void PlaceRack();

    void LoadStep(int s);
    void ShowCount(int n);
    void Finishing();
    void TurnToCastle();
    GunFinish* ChosenGun() const;

    float yWeapon = 0;
    bool loading = false;
    int loaded = 0;
    std::vector<engine::Vec3> startPositions;
};

}  // namespace trailshot
