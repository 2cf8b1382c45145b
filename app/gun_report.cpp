/*
 * Turns the level's gun pool into the "guns" object of a JSON report. One pass over the pistols
 * and one over the magazines make an entry per gun through a shared helper, and the magazine pass
 * also gathers the revolvers those magazines feed. The guns are read and not changed. Without a
 * manager or a pool the three arrays stay empty and lost_at stays null.
 */
#include "app/gun_report.hpp"

#include "engine/physics/collider.hpp"
#include "game/run/guns.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"

#include <algorithm>

namespace trailshot {

namespace {

// What every fed gun reports: "index" is its position in the level file's array.
nlohmann::json FedGunEntry(const FedGun& gun, std::size_t index) {
    // A gun without a trigger object, or whose trigger has no collider, reports locked as false.
    const engine::Collider* trigger = gun.col ? gun.col->GetComponent<engine::Collider>() : nullptr;
    return {{"index", index},
            {"slots", gun.posBullets.size()},
            {"filled", gun.bullets.size()},
            {"locked", trigger && !trigger->IsEnabled()},
            {"shown", gun.GetObject().ActiveInHierarchy()},
            {"filled_at_loss", gun.filledAtLoss}};
}

}  // namespace

void ReportGuns(engine::World&, nlohmann::json& report) {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    nlohmann::json pistols = nlohmann::json::array(), magazines = nlohmann::json::array(),
                   revolvers = nlohmann::json::array(), lost = nullptr;
    if (pool) {
        for (std::size_t i = 0; i < pool->gunBarrier1s.size(); ++i) {
            const GunBarrier1* gun = pool->gunBarrier1s[i].Get();
            // An empty entry is skipped but still counts in i, so reported indices can jump, for
            // example 0, 2.
            if (!gun) continue;
            nlohmann::json e = FedGunEntry(*gun, i);
            e["targetCount"] = gun->targetCount;
            e["shots"] = gun->shotsFired;
            pistols.push_back(e);
            if (gun->filledAtLoss >= 0) lost = {{"kind", "pistol"}, {"index", i}, {"slots", gun->posBullets.size()}, {"filled", gun->filledAtLoss}};
        }
        std::vector<const GunBarrier2*> seen;
        for (std::size_t i = 0; i < pool->magazineGuns.size(); ++i) {
            const MagazineGun* m = pool->magazineGuns[i].Get();
            if (!m) continue;
            magazines.push_back(FedGunEntry(*m, i));
            // The last gun with a value of 0 or more wins, so a magazine found here replaces a
            // pistol.
            if (m->filledAtLoss >= 0) lost = {{"kind", "magazine"}, {"index", i}, {"slots", m->posBullets.size()}, {"filled", m->filledAtLoss}};
            const GunBarrier2* gun = m->Anaconda();
            // Several magazines can feed one revolver; it is reported at the first of them and
            // skipped at the others.
            if (!gun || std::find(seen.begin(), seen.end(), gun) != seen.end()) continue;
            seen.push_back(gun);
            nlohmann::json served = nlohmann::json::array();
            // Stays -1 when the revolver's loaded magazine is not in the pool.
            int loaded = -1;
            for (std::size_t k = 0; k < pool->magazineGuns.size(); ++k) {
                const MagazineGun* other = pool->magazineGuns[k].Get();
                if (other && other->Anaconda() == gun) served.push_back(k);
                if (other && other == gun->Loaded()) loaded = static_cast<int>(k);
            }
            revolvers.push_back({{"magazines", served}, {"loaded", loaded}, {"shots", gun->shotsFired},
                                 {"shown", gun->GetObject().ActiveInHierarchy()}});
        }
    }
    report["guns"] = {{"pistols", pistols}, {"magazines", magazines}, {"revolvers", revolvers}, {"lost_at", lost}};
}

}  // namespace trailshot
