// Roadside guns: pistols and their couples, magazines, and revolvers loaded from the magazines.
// They come after everything a gun can aim at, so their target references resolve.

#include "game/build/build_context.hpp"

#include "game/level/level_check.hpp"
#include "game/run/guns.hpp"
#include "game/run/mng_pool.hpp"

namespace trailshot {

void PlacePistols(BuildContext& c) {
    const std::vector<GunBarrier1Entry>& entries = c.level.gunBarrier1;
    std::vector<GunBarrier1*> pistols;
    pistols.reserve(entries.size());
    for (const GunBarrier1Entry& e : entries) {
        // A bad template index never reaches the pool; it gives nullptr, just as a failed copy
        // does.
        GunBarrier1* gun =
            CheckTemplateIndex(e.index, c.counts.gunBarrier1, "pistol") ? nullptr : c.pool.GetGunBarrier1(e.index);
        // Stored even when nullptr, so that gunCouple can be used as an index into this list.
        pistols.push_back(gun);
        if (!gun) continue;
        gun->GetObject().SetPosition(c.ElementPos(e.pos));
        SetYaw(gun->GetObject(), e.angle);
        gun->targetCount = e.targetCount;
        // Two kinds of nothing differ here: an invalid reference keeps the template's target,
        // while a valid one whose object failed to copy sets the target to nullptr.
        if (auto target = c.ResolveTarget(e.target)) gun->target = *target;
        gun->Init(e.isLeft);
    }
    // Couples by file position.
    for (std::size_t a = 0; a < entries.size(); ++a) {
        // Done after all pistols exist, since a couple may come later in the file. Only this
        // pistol's pointer is set; the partner needs its own entry to point back.
        const int b = entries[a].gunCouple;
        if (!pistols[a] || b < 0 || static_cast<std::size_t>(b) >= pistols.size()) continue;
        pistols[a]->gunCouple = pistols[static_cast<std::size_t>(b)];
    }
}

void PlaceMagazines(BuildContext& c) {
    for (const MagazineGunEntry& e : c.level.magazineGuns) {
        MagazineGun* m =
            CheckTemplateIndex(e.index, c.counts.magazineGun, "magazine") ? nullptr : c.pool.GetMagazineGun(e.index);
        // Revolvers name magazines by file position, so a failed one must keep its slot.
        c.magazines.push_back(m);
        if (!m) continue;
        m->GetObject().SetPosition(c.ElementPos(e.pos));
        SetYaw(m->GetObject(), e.angle);
        m->Init();
    }
}

void PlaceRevolvers(BuildContext& c) {
    for (const GunBarrier2Entry& e : c.level.gunBarrier2) {
        // Skipped without a placeholder, as no list of revolvers is kept.
        if (CheckTemplateIndex(e.index, c.counts.gunBarrier2, "revolver")) continue;
        GunBarrier2* gun = c.pool.GetGunBarrier2(e.index);
        if (!gun) continue;
        gun->GetObject().SetPosition(c.ElementPos(e.pos));
        SetYaw(gun->GetObject(), e.angle);
        // One slot per listed number, all empty at first. With 4 magazines placed, a list of [2,
        // 9] gives slot 0 magazine 2 and leaves slot 1 nullptr, so later entries do not move up.
        gun->magazines.assign(e.magazine.size(), nullptr);
        if (auto target = c.ResolveTarget(e.target)) gun->target = *target;
        for (std::size_t k = 0; k < e.magazine.size(); ++k) {
            const int m = e.magazine[k];
            if (m >= 0 && static_cast<std::size_t>(m) < c.magazines.size())
                gun->magazines[k] = c.magazines[static_cast<std::size_t>(m)];
        }
        // Called last, once the target and magazine slots are filled in.
        gun->Init();
    }
}

}  // namespace trailshot
