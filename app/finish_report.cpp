/*
 * Fills the report's finish section from the shooting screen's result and the saved keys, and
 * tells when the phase is over. Both public functions look the screen up afresh through Mng::ins
 * on every call, so no pointer is kept across scene loads. While the screen cannot be found, the
 * section is null and the phase counts as not ended.
 */
#include "app/finish_report.hpp"

#include "engine/settings/settings_store.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/finish/tower.hpp"
#include "game/finish/weapons.hpp"
#include "game/screens/select_weapon.hpp"
#include "game/screens/shoot_finish.hpp"
#include "game/run/mng_ui.hpp"
#include "game/base/saved_progress.hpp"

#include <string>

namespace trailshot {

namespace {

// Gives null as soon as one link is missing: the manager, its UI, the screen object or the
// component on it.
ShootFinish* Shooting() {
    MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    return ui && ui->shootFinish ? ui->shootFinish->GetComponent<ShootFinish>() : nullptr;
}

// The keys the finish phase writes: the weapon choice and purchases, and the castle's keys.
nlohmann::json SavedKeys(engine::World& world) {
    nlohmann::json saved = nlohmann::json::object();
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    // Without a store the result is an empty object, not null.
    if (!store) return saved;
    SavedProgress progress(*store);
    saved["Gold"] = progress.Get(saved::kGold);
    saved["WeaponUse"] = progress.Get(saved::kWeaponUse);
    // Keys of this family are listed only if the store holds them, so one that was never saved
    // stays out of the report; Gold and WeaponUse above are written regardless.
    for (int n = 1; n < kWeaponCount; ++n)
        if (store->HasKey(FamilyKeyName(saved::kUnlock.prefix, n).View())) saved["Unlock" + std::to_string(n)] = progress.Get(saved::kUnlock, n);
    // These numbers start at 2 and run one past kWeaponCount: with a count of 4, the loop above
    // checks 1 to 3 and this one 2 to 5.
    for (int n = 2; n < kWeaponCount + 2; ++n)
        if (store->HasKey(FamilyKeyName(saved::kWeaponUnlock.prefix, n).View()))
            saved["WeaponUnlock" + std::to_string(n)] = progress.Get(saved::kWeaponUnlock, n);
    saved["LvTower"] = progress.Get(saved::kLvTower);
    saved["HpAttackLast"] = progress.Get(saved::kHpAttackLast);
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    // The number of parts comes from the live tower, so without one no HpLast entries appear;
    // three parts give HpLast0 to HpLast2.
    const std::size_t parts = logic && logic->tower ? logic->tower->towerSmalls.size() : 0;
    for (std::size_t i = 0; i < parts; ++i)
        saved["HpLast" + std::to_string(i)] = progress.Get(saved::kHpLast, static_cast<int>(i));
    for (int k = 0; k < saved::kGuardKeyCount; ++k)
        if (store->HasKey(FamilyKeyName(saved::kQuardsDie.prefix, k).View()))
            saved["QuardsDie" + std::to_string(k)] = progress.Get(saved::kQuardsDie, k);
    saved["IndexTower"] = progress.Get(saved::kIndexTower);
    return saved;
}

}  // namespace

bool FinishEnded() {
    const ShootFinish* shoot = Shooting();
    return shoot && shoot->Result().ended;
}

void ReportFinish(engine::World& world, nlohmann::json& report) {
    const ShootFinish* shoot = Shooting();
    if (!shoot) {
        report["finish"] = nullptr;
        return;
    }
    const FinishResult& r = shoot->Result();
    MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    const SelectWeapon* select = ui && ui->selectWeapon ? ui->selectWeapon->GetComponent<SelectWeapon>() : nullptr;
    // Two values change source as the phase goes on. With no turn taken, weapon is the select
    // screen's current index, or -1 without that screen; hp_after is the tower's present HP until
    // the phase ends, then the recorded result.
    report["finish"] = {
        {"reached", r.turns > 0},
        {"ended", r.ended},
        {"outcome", r.outcome},
        {"weapon", r.turns > 0 ? r.weapon : (select ? select->indexWeapon : -1)},
        {"loaded", r.loaded},
        {"fired", r.fired},
        {"hits", r.hits},
        {"missed", r.missed},
        {"castle_level", r.castleLevel},
        {"hp_before", r.hpBefore},
        {"hp_after", r.ended ? r.hpAfter : shoot->TowerHp()},
        {"fell", r.fell},
        {"turns", r.turns},
        {"unlocked_weapon", r.unlockedWeapon},
        {"saved", SavedKeys(world)},
    };
}

}  // namespace trailshot
