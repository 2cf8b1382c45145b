#pragma once
// The eight finish weapons: how each aims, whether its bullets fly an arc, which shot sound it
// plays, its rows in the shop's weapon list and how far the camera moves up to it.

#include "game/base/sound_index.hpp"

#include <array>
#include <string>
#include <vector>

namespace trailshot {

enum class AimMode { TapShot, Scope, Force, Crosshair };

struct WeaponRule {
    AimMode aim;
    bool parabolic;   // flies along the parabola root's arc
    int shotSound;
    float cameraMove; // D: how far the camera moves along the running axis when loaded
};

inline constexpr int kWeaponCount = 8;

inline constexpr std::array<WeaponRule, kWeaponCount> kWeapons = {{
    {AimMode::TapShot, false, sound::kFinishShot2, 12.5f},   // 0
    {AimMode::Scope, false, sound::kFinishShot2, 19.5f},     // 1 (volley shots sound 15)
    {AimMode::Force, false, sound::kFinishShot, 12.5f},      // 2
    {AimMode::Scope, false, sound::kFinishShot, 19.5f},      // 3
    {AimMode::Crosshair, true, sound::kFinishShot, 19.5f},   // 4
    {AimMode::TapShot, true, sound::kFinishShot, 12.5f},     // 5
    {AimMode::Force, true, sound::kFinishShot, 12.5f},       // 6
    {AimMode::Crosshair, false, sound::kFinishShot, 19.5f},  // 7: pairs from two fire positions
}};

inline const WeaponRule& RuleOf(int weapon) {
    return kWeapons[static_cast<std::size_t>(weapon < 0 ? 0 : weapon >= kWeaponCount ? kWeaponCount - 1 : weapon)];
}
inline bool IsTapShot(int weapon) { return RuleOf(weapon).aim == AimMode::TapShot; }
inline bool IsParabolic(int weapon) { return RuleOf(weapon).parabolic; }

// One row of the shop's weapon list: the gun number is its position in the list.
struct WeaponData {
    std::string name;
    int typePrice = 0;  // 0 gold only, 1 rewarded ad only, anything else gold or ad
    int price = 0;      // gold
    int star = 0;       // star marks on the shop element
    bool isHot = false; // the shop element's hot badge
    std::string icon;      // sprite of the owned look
    std::string iconGray;  // sprite of the not-owned look
};

}  // namespace trailshot
