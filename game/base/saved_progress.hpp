#pragma once
// Everything the game remembers between launches, in one place: every key of the settings store
// with its type and the value a read gives while the key is absent. Keys are written the moment
// their value changes; there is no save file and no version.
//
// Two shapes of key: fixed names (IntKey, StringKey) and families formed by appending a number's
// decimal text to a prefix, with no separator and no leading zeros ("Unlock" + 3 -> "Unlock3").
// Flags are only ever written as 0 or 1.

#include "engine/settings/settings_store.hpp"
#include "engine/util/random.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

struct IntKey {
    std::string_view name;
    int defaultValue;
};
struct IntKeyFamily {
    std::string_view prefix;
    int defaultValue;
};
struct StringKey {
    std::string_view name;  // read with "" as the default
};

// A family member's key, built on the stack so forming one never touches the heap.
class FamilyKeyName {
public:
    FamilyKeyName(std::string_view prefix, int number);
    std::string_view View() const { return {buffer_.data(), size_}; }

private:
    std::array<char, 48> buffer_{};
    std::size_t size_ = 0;
};

namespace saved {
// Banked gold.
inline constexpr IntKey kGold{"Gold", 0};
// The level number shown to the player; grows by one per level without bound.
inline constexpr IntKey kLvCurrent{"LvCurrent", 1};
// Which level file is loaded: the resource "Map/Lv" followed by this number.
inline constexpr IntKey kIndexLv{"IndexLv", 1};
// Bullet upgrade level: extra bullets at the start of every level.
inline constexpr IntKey kLvBullet{"LvBullet", 0};
// Power upgrade level: the run starts at power 100 + 10 per level.
inline constexpr IntKey kLvPower{"LvPower", 0};
// Income upgrade level: a win's income bonus is 10 per level.
inline constexpr IntKey kLvIncome{"LvIncome", 0};
// 1 once the shop was opened while the level-2 shop hint was showing.
inline constexpr IntKey kTutShop{"TutShop", 0};
// 1 while the new-item badge on the home shop button is shown.
inline constexpr IntKey kNewShop{"NewShop", 0};
// The gift meter in percent, 0 to 100.
inline constexpr IntKey kBonusWin{"BonusWin", 0};
// Finish gun chosen for the finish, 0 to 7.
inline constexpr IntKey kWeaponUse{"WeaponUse", 0};
// + gun number: 1 when owned (gun 0 counts as owned without the key).
inline constexpr IntKeyFamily kUnlock{"Unlock", 0};
// + gun number: 1 when the gun may be bought (guns 0 and 1 always may).
inline constexpr IntKeyFamily kWeaponUnlock{"WeaponUnlock", 0};
// + gun number: the equipped skin, -1 for the gun's own look, else the skin's indexOfGun.
inline constexpr IntKeyFamily kUseSkin{"UseSkin", -1};
// + catalogue skin number: 1 when owned.
inline constexpr IntKeyFamily kUnlockSkin{"UnlockSkin", 0};
// Castles destroyed; the current castle is number this + 1 with 5000 x (this + 1) hit points.
inline constexpr IntKey kLvTower{"LvTower", 0};
// Damage dealt so far to the current castle; 0 means it is fresh.
inline constexpr IntKey kHpAttackLast{"HpAttackLast", 0};
// + castle part index: the part's remaining hit points.
inline constexpr IntKeyFamily kHpLast{"HpLast", 0};
// + guard index: 1 when that guard of the current castle is dead.
inline constexpr IntKeyFamily kQuardsDie{"QuardsDie", 0};
// Castle model history: model indices 0 to 3 separated by single spaces; the last is current.
inline constexpr StringKey kIndexTower{"IndexTower"};
inline constexpr IntKey kSound{"Sound", 1};
inline constexpr IntKey kMusic{"Music", 1};
inline constexpr IntKey kVibrate{"Vibrate", 1};
// Non-zero suppresses interstitial and banner advertisements (nothing in the game writes it).
inline constexpr IntKey kNoAds{"NoAds", 0};
// 1 once the local notifications have been scheduled.
inline constexpr IntKey kSubscription{"Subscription", 0};

// Guards whose keys are deleted when a castle falls: "QuardsDie" + 0 to 4.
inline constexpr int kGuardKeyCount = 5;
// Advancing from level file 9 lands here ("IndexLv" becomes 2 when it reaches 10).
inline constexpr int kLevelWrapAt = 10;
inline constexpr int kLevelWrapTo = 2;
inline constexpr int kTowerModelCount = 4;
}  // namespace saved

// Typed reads and writes of the keys above through the settings store.
class SavedProgress {
public:
    explicit SavedProgress(engine::SettingsStore& store) : store_(store) {}

    int Get(IntKey key) const { return store_.GetInt(key.name, key.defaultValue); }
    void Set(IntKey key, int value) { store_.SetInt(key.name, value); }
    void Add(IntKey key, int delta) { Set(key, Get(key) + delta); }

    int Get(IntKeyFamily family, int number) const;
    void Set(IntKeyFamily family, int number, int value);
    void Delete(IntKeyFamily family, int number);

    std::string Get(StringKey key) const { return store_.GetString(key.name, ""); }
    void Set(StringKey key, std::string_view value) { store_.SetString(key.name, value); }

    // Gun 0 is owned without a key; guns 0 and 1 may always be bought.
    bool IsGunOwned(int gun) const { return gun == 0 || Get(saved::kUnlock, gun) == 1; }
    bool IsGunBuyable(int gun) const { return gun == 0 || gun == 1 || Get(saved::kWeaponUnlock, gun) == 1; }

    engine::SettingsStore& Store() { return store_; }

private:
    engine::SettingsStore& store_;
};

// The level advance after a win or a skipped level: "LvCurrent" + 1, "IndexLv" + 1, and an
// "IndexLv" of exactly 10 becomes 2, so files 1 to 9 play once and then 2 to 9 repeat.
void AdvanceLevel(SavedProgress& progress);

// --- The castle model history ("IndexTower") ---
// Entries of a history text, in order; entries that are not integers are skipped.
std::vector<int> ParseTowerHistory(std::string_view history);
// The current castle model: the last entry, or -1 for an empty history.
int CurrentTowerModel(std::string_view history);
// The model for this level's castle: the last entry of the saved history, or, when the history
// is empty, a uniformly random model 0 to 3 which becomes the whole history.
int ChooseTowerModel(SavedProgress& progress, engine::Random& random);
// The history after the current castle falls: with fewer than four entries a model not yet used
// is appended; with four, a new cycle starts with one model different from the last.
std::string NextTowerHistory(std::string_view history, engine::Random& random);
// Everything a fallen castle clears and advances, in order: "WeaponUnlock" + ("LvTower" + 2) = 1,
// "LvTower" + 1, "HpAttackLast" = 0, "QuardsDie" + 0..4 deleted, then the model history.
void RecordCastleDestroyed(SavedProgress& progress, engine::Random& random);

}  // namespace trailshot

namespace trailshot {

// Seeds one saved key from text, as tools do for a run (`--set KEY=VALUE`): the string keys take
// the text as it is, every other key an integer. False with `error` set when the key is empty or
// the value of an integer key is not a whole number in the 32-bit range.
bool SeedSavedKey(SavedProgress& progress, std::string_view key, std::string_view value, std::string* error);

}  // namespace trailshot
