/*
 * Turns the objects standing in a scene back into level data and then into a level document.
 * ExportScene walks the pool's parents: the track children first, then the pickups, barriers and
 * targets, and last the guns that point at them. Objects refer to each other by pointer in the
 * scene but by array position in the data, so each list that is referred to is collected once and
 * serves both for writing and for lookup. Template numbers are recovered from object names.
 * ExportDocument passes the result through WriteLevel and sets the water value on top.
 */
#include "game/build/level_exporter.hpp"

#include "game/run/mng_pool.hpp"
#include "game/level/level_writer.hpp"
#include "game/run/barriers.hpp"
#include "game/run/bullets.hpp"
#include "game/run/guns.hpp"
#include "game/run/hazards.hpp"
#include "game/run/power_port.hpp"
#include "game/run/targets.hpp"

#include <algorithm>

namespace trailshot {

namespace {

constexpr std::string_view kFinishName = "Finish";

// Only the turn about y is kept; a tilt about x or z is lost for entries that store this value.
float Yaw(const engine::Object& o) { return o.EulerAngles().y; }

// Every active T under `parent`, depth first.
template <class T>
std::vector<T*> Collect(const engine::Ref<engine::Object>& parent) {
    // A missing parent gives an empty list, so its arrays come out empty and the rest of the scene
    // is still exported.
    std::vector<T*> out;
    if (parent) parent->GetComponentsInChildren<T>(out, false);
    return out;
}

// Compares pointers, not contents: in {A, B, C} the item B gives 1, and an item that is not in the
// list gives -1.
template <class T>
int PositionOf(const std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// An empty slot stays in the result as null, because the position in this list becomes the
// exported template index. With slots {A, empty, C}, an object named after C must give 2; dropping
// the null would give 1.
template <class T>
std::vector<const engine::Object*> Templates(const std::vector<engine::Ref<T>>& list) {
    std::vector<const engine::Object*> out;
    for (const auto& t : list) {
        if constexpr (std::is_same_v<T, engine::Object>) {
            out.push_back(t.Get());
        } else {
            out.push_back(t ? &t->GetObject() : nullptr);
        }
    }
    return out;
}

// An object counts as under itself. A null ancestor matches nothing, so without a mapParent the
// finish marker is taken as standing outside the track.
bool IsUnder(const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

MapPiece FinishEntry(const engine::Object& marker) {
    MapPiece p;
    p.index = piece::kFinish;
    p.pos = marker.Position();
    p.angle = Yaw(marker);
    return p;
}

// Fills only the fields that matter for the given index; the others keep the defaults of MapPiece.
MapPiece Piece(const engine::Object& child, int index) {
    MapPiece p;
    p.index = index;
    p.pos = child.Position();
    switch (index) {
        case piece::kStraight:
            p.angle = Yaw(child);
            // PlaceTrack puts the entry's size times the stretch into the z scale, so z reads back
            // as the size itself when the stretch is 1.
            p.size = child.LocalScale().z;
            break;
        case piece::kHalfLine:
            // Inactive children are searched too, as PlaceTrack does when it sets the side.
            if (const LineHalf* line = child.GetComponentInChildren<LineHalf>(true)) p.isLeft = line->isLeft;
            break;
        case piece::kTurn:
            // The child count is tested first, so a piece with fewer than two children is written
            // as a right turn instead of reading a child that is not there.
            p.isLeft = child.ChildCount() > 1 && child.Child(1)->Tag() == "Left";
            break;
        case 3:
            break;
        default:
            if (index < piece::kFinish) p.angle = Yaw(child);
            break;
    }
    return p;
}

}  // namespace

// The first match wins and null templates are passed over. With templates {"Road", "RoadWide"} the
// name "RoadWide 2" gives 0, so a name that extends another has to stand earlier in the list.
int TemplateIndexByName(std::string_view name, const std::vector<const engine::Object*>& templates) {
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const engine::Object* t = templates[i];
        if (t && name.starts_with(t->Name())) return static_cast<int>(i);
    }
    return -1;
}

LevelData ExportScene(const MngPool& pool, const engine::Object* finish) {
    LevelData level;

    // Track: the direct children of mapParent, in child order.
    bool finishWritten = false;
    const std::vector<const engine::Object*> tracks = Templates(pool.mapPrefab);
    if (const engine::Object* parent = pool.mapParent.Get()) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            const engine::Object& child = *parent->Child(i);
            const int e = TemplateIndexByName(child.Name(), tracks);
            if (e >= 0) {
                // Templates are tried before the finish name, and a child that fits neither is
                // left out.
                level.map.push_back(Piece(child, e));
            } else if (child.Name() == kFinishName) {
                level.map.push_back(FinishEntry(child));
                finishWritten = true;
            }
        }
    }
    // Our scene keeps its finish marker beside the track rather than under it.
    if (!finishWritten && finish && !IsUnder(finish, pool.mapParent.Get())) level.map.push_back(FinishEntry(*finish));

    // Bullets keep all three angles, unlike the entries that store a yaw.
    for (BulletItem* b : Collect<BulletItem>(pool.itemParent))
        level.itemBullet.push_back({b->GetObject().Position(), b->GetObject().EulerAngles()});

    // The whole list is needed before the first entry is written, since a couple may come later:
    // for coupled gates {A, B}, A is written with 1 and B with 0.
    const std::vector<PowerPort*> gates = Collect<PowerPort>(pool.itemParent);
    for (PowerPort* g : gates) {
        const engine::Object& o = g->GetObject();
        level.portPower.push_back({o.Position(), Yaw(o), g->stateMove, g->center, g->powerValue,
                                   g->couple ? PositionOf<PowerPort>(gates, g->couple.Get()) : -1});
        // A couple outside the collection is written as -1, which reads back as no couple.
    }

    for (Saw* s : Collect<Saw>(pool.barrierParent)) level.saw.push_back({s->GetObject().Position(), s->stateMove, s->center});
    // A nail turntable makes its ring of nails itself; written as nails too, they would come back
    // twice (and once more with every export).
    for (Nail* n : Collect<Nail>(pool.barrierParent))
        if (!n->GetObject().Parent() || !n->GetObject().Parent()->GetComponent<Turntable>())
            level.nail.push_back({n->GetObject().Position()});
    for (NailBoard* b : Collect<NailBoard>(pool.barrierParent))
        level.nailBoard.push_back({b->GetObject().Position(), Yaw(b->GetObject())});
    for (Bulkhead* b : Collect<Bulkhead>(pool.barrierParent)) {
        const engine::Object& o = b->GetObject();
        level.bulkhead.push_back({o.Position(), Yaw(o), o.LocalScale().x, false, false});
    }
    for (Turntable* t : Collect<Turntable>(pool.barrierParent))
        level.turntable.push_back({t->GetObject().Position(), t->count, t->isBullet});

    // These lists stay in variables because findTarget returns positions in them; they must be
    // written in this same order, with no entry skipped.
    const std::vector<Glass*> glasses = Collect<Glass>(pool.barrierParent);
    const std::vector<Square*> squares = Collect<Square>(pool.barrierParent);
    const std::vector<TargetShoot*> boards = Collect<TargetShoot>(pool.barrierParent);
    const std::vector<Boss*> bosses = Collect<Boss>(pool.barrierParent);
    const std::vector<Balloons*> balloons = Collect<Balloons>(pool.barrierParent);
    for (Glass* g : glasses) level.glass.push_back({g->GetObject().Position(), Yaw(g->GetObject()), g->count});
    for (Square* s : squares) level.square.push_back({s->GetObject().Position(), Yaw(s->GetObject()), s->count});
    for (TargetShoot* t : boards) level.targetShoot.push_back({t->GetObject().Position(), Yaw(t->GetObject())});
    for (Boss* b : bosses) level.boss.push_back({b->GetObject().Position(), Yaw(b->GetObject()), b->count});
    for (Balloons* b : balloons) level.balloon.push_back({b->GetObject().Position(), Yaw(b->GetObject())});

    // A gun's target, searched in the order of the target type codes.
    auto findTarget = [&](const engine::Object* target) -> TargetRef {
        auto match = [&](auto& list, auto point) -> int {
            // Without this test a gun with no target would match the first board or boss whose own
            // target is unset.
            if (!target) return -1;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (point(*list[i]) == target) return static_cast<int>(i);
            return -1;
        };
        auto self = [](auto& c) -> const engine::Object* { return &c.GetObject(); };
        // Boards and bosses are aimed at through the object in their target field, the other kinds
        // through their own object.
        auto aimPoint = [](auto& c) -> const engine::Object* { return c.target.Get(); };
        // The place in this array is the type code. A gun aimed at the target object of boards[1]
        // gives {-1, -1, 1, -1, -1}, hence type 2, index 1.
        const int found[kTargetTypeCount] = {match(glasses, self), match(squares, self), match(boards, aimPoint),
                                             match(bosses, aimPoint), match(balloons, self)};
        for (int type = 0; type < kTargetTypeCount; ++type)
            if (found[type] >= 0) return {true, type, found[type]};
        return {false, 0, -1};
    };

    // Collected before the loop because gunCouple may name a pistol further on.
    const std::vector<GunBarrier1*> pistols = Collect<GunBarrier1>(pool.barrierParent);
    const std::vector<const engine::Object*> pistolTemplates = Templates(pool.gunBarrier1Prefab);
    for (GunBarrier1* g : pistols) {
        const engine::Object& o = g->GetObject();
        GunBarrier1Entry e;
        e.index = TemplateIndexByName(o.Name(), pistolTemplates);
        e.pos = o.Position();
        e.angle = Yaw(o);
        e.isLeft = g->isLeft;
        e.targetCount = g->targetCount;
        e.gunCouple = g->gunCouple ? PositionOf<GunBarrier1>(pistols, g->gunCouple.Get()) : -1;
        e.target = findTarget(g->target.Get());
        level.gunBarrier1.push_back(std::move(e));
    }

    // Revolver slots are written as positions in this list, so it must match the magazineGuns
    // array entry for entry.
    const std::vector<MagazineGun*> magazines = Collect<MagazineGun>(pool.barrierParent);
    const std::vector<const engine::Object*> magazineTemplates = Templates(pool.magazineGunPrefab);
    for (MagazineGun* m : magazines) {
        const engine::Object& o = m->GetObject();
        level.magazineGuns.push_back({TemplateIndexByName(o.Name(), magazineTemplates), o.Position(), Yaw(o)});
    }

    const std::vector<const engine::Object*> revolverTemplates = Templates(pool.gunBarrier2Prefab);
    for (GunBarrier2* g : Collect<GunBarrier2>(pool.barrierParent)) {
        const engine::Object& o = g->GetObject();
        GunBarrier2Entry e;
        e.index = TemplateIndexByName(o.Name(), revolverTemplates);
        e.pos = o.Position();
        e.angle = Yaw(o);
        e.target = findTarget(g->target.Get());
        // An empty slot is written as -1 rather than skipped, so later slots keep their place:
        // {third magazine, empty, first magazine} becomes 2, -1, 0.
        for (const auto& slot : g->magazines) e.magazine.push_back(PositionOf<MagazineGun>(magazines, slot.Get()));
        level.gunBarrier2.push_back(std::move(e));
    }
    return level;
}

// The water value comes from the caller, as ExportScene reads none from the scene; it is set after
// WriteLevel so that it is the one that stays.
engine::OrderedJson ExportDocument(const MngPool& pool, const engine::Object* finish, const nlohmann::json& water) {
    engine::OrderedJson document = WriteLevel(ExportScene(pool, finish));
    document["water"] = engine::OrderedJson(water);
    return document;
}

}  // namespace trailshot
