/*
 * Turns live objects and components into JSON for a world dump. ObjectPath climbs the parent chain
 * and joins one Segment per level, and ComponentFields tests the component against the known kinds
 * in turn and writes the fields of the first match. References go through PathOf, so the output
 * holds paths rather than pointers. The pools are reached through the shared Mng instance and may
 * be absent, which the template lookups allow for.
 */
#include "app/component_fields.hpp"

#include "engine/core/world.hpp"
#include "game/build/level_exporter.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/build/level_builder.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/finish/tower.hpp"
#include "game/run/barriers.hpp"
#include "game/run/bullets.hpp"
#include "game/run/guns.hpp"
#include "game/run/hazards.hpp"
#include "game/run/player.hpp"
#include "game/run/power_port.hpp"
#include "game/run/targets.hpp"

#include <vector>

namespace trailshot {

namespace {

using nlohmann::json;

// Numbers an object only when siblings share its name. Among "Turn", "Wall", "Turn" the last
// becomes "Turn[1]" and the wall stays "Wall". The number is a place in the current order, so
// adding or removing an earlier namesake shifts it.
std::string Segment(const engine::Object& o) {
    // The siblings: the parent's children, or the scene's roots.
    std::vector<const engine::Object*> siblings;
    if (const engine::Object* parent = o.Parent()) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) siblings.push_back(parent->Child(i));
    } else {
        const engine::World& world = o.GetWorld();
        for (std::size_t i = 0; i < world.RootCount(); ++i) siblings.push_back(world.Root(i));
    }
    int same = 0, place = 0;
    for (const engine::Object* s : siblings) {
        if (s->Name() != o.Name()) continue;
        // At this moment same holds the number of namesakes before this object, which is its place
        // counted from zero.
        if (s == &o) place = same;
        ++same;
    }
    return same > 1 ? o.Name() + "[" + std::to_string(place) + "]" : o.Name();
}

template <class T>
json PathOf(const engine::Ref<T>& ref) {
    if (!ref) return nullptr;
    // Decided at compile time: a reference to an object is used directly, one to a component goes
    // through the object it sits on.
    if constexpr (std::is_same_v<T, engine::Object>) {
        return ObjectPath(ref.Get());
    } else {
        return ObjectPath(&ref->GetObject());
    }
}

template <class T>
json Paths(const std::vector<engine::Ref<T>>& refs) {
    json out = json::array();
    // Empty references are written as null rather than skipped, so each entry keeps its index in
    // the source list.
    for (const auto& r : refs) out.push_back(PathOf(r));
    return out;
}

const MngPool* Pool() { return Mng::ins ? Mng::ins->pool.Get() : nullptr; }

// Which template of `list` the object was copied from (by name, as the exporter tells), -1 when
// none matches.
template <class T>
int TemplateOf(const engine::Object& o, const std::vector<engine::Ref<T>>& list) {
    std::vector<const engine::Object*> templates;
    // An empty entry still takes its slot, so the templates after it keep their list positions.
    for (const auto& t : list) templates.push_back(t ? &t->GetObject() : nullptr);
    return TemplateIndexByName(o.Name(), templates);
}

}  // namespace

json ObjectPath(const engine::Object* object) {
    if (!object) return nullptr;
    std::string path;
    // Walks from the object up to its root, putting each parent's segment in front. The separator
    // is left out for the first segment, so the path has no trailing slash.
    for (const engine::Object* o = object; o; o = o->Parent()) path = path.empty() ? Segment(*o) : Segment(*o) + "/" + path;
    return path;
}

// The first matching cast wins, and a cast also accepts derived classes: a kind derived from
// another one listed here has to be tested before its base.
json ComponentFields(const engine::Component& c) {
    const MngPool* pool = Pool();
    if (auto* g = dynamic_cast<const PowerPort*>(&c))
        return {{"stateMove", g->stateMove}, {"center", g->center}, {"speed", g->speed},
                {"powerValue", g->powerValue}, {"couple", PathOf(g->couple)}};
    if (auto* s = dynamic_cast<const Saw*>(&c))
        return {{"stateMove", s->stateMove}, {"center", s->center}, {"speed", s->speed}, {"speedRotate", s->speedRotate}};
    if (auto* t = dynamic_cast<const Turntable*>(&c)) return {{"count", t->count}, {"isBullet", t->isBullet}, {"speed", t->speed}};
    if (auto* b = dynamic_cast<const Bulkhead*>(&c)) return {{"isLeft", b->isLeft}, {"isRight", b->isRight}};
    if (auto* l = dynamic_cast<const LineHalf*>(&c)) return {{"isLeft", l->isLeft}};
    // Both keys are written from the same field.
    if (auto* b = dynamic_cast<const BarrierCount*>(&c)) return {{"count", b->count}, {"hp", b->count}};
    if (auto* b = dynamic_cast<const Boss*>(&c)) return {{"count", b->count}, {"target", PathOf(b->target)}};
    if (auto* t = dynamic_cast<const TargetShoot*>(&c)) return {{"target", PathOf(t->target)}};
    // A template of -1 means either that no name matched or that there is no pool to search. The
    // slots are the number of bullet positions, not of bullets held.
    if (auto* g = dynamic_cast<const GunBarrier1*>(&c))
        return {{"template", pool ? TemplateOf(g->GetObject(), pool->gunBarrier1Prefab) : -1},
                {"targetCount", g->targetCount},
                {"isLeft", g->isLeft},
                {"slots", g->posBullets.size()},
                {"target", PathOf(g->target)},
                {"gunCouple", PathOf(g->gunCouple)}};
    // The paths of the magazines keep the order of the gun's own list.
    if (auto* g = dynamic_cast<const GunBarrier2*>(&c))
        return {{"template", pool ? TemplateOf(g->GetObject(), pool->gunBarrier2Prefab) : -1},
                {"target", PathOf(g->target)},
                {"magazines", Paths(g->magazines)}};
    if (auto* m = dynamic_cast<const MagazineGun*>(&c))
        return {{"template", pool ? TemplateOf(m->GetObject(), pool->magazineGunPrefab) : -1},
                {"slots", m->posBullets.size()}};
    // Fetched only here because the tower is the one kind that needs it.
    const FinishPool* finishPool = Mng::ins ? Mng::ins->finishPool.Get() : nullptr;
    if (auto* t = dynamic_cast<const Tower*>(&c))
        return {{"template", finishPool ? TemplateOf(t->GetObject(), finishPool->towerPrefab) : -1},
                {"countTurn", t->countTurn},
                {"isLeft", t->isLeft},
                {"hpVaule", t->hpVaule}};
    if (auto* b = dynamic_cast<const BulletItem*>(&c)) return {{"indexSkin", b->IndexSkin()}};
    if (auto* l = dynamic_cast<const MngLogic*>(&c))
        return {{"powerInfo", l->powerInfo},     {"indexBullet", l->indexBullet}, {"bulletInfo", l->bulletInfo},
                {"goldInGame", l->goldInGame},   {"metters", l->metters},         {"isPlay", l->isPlay},
                {"isEditMap", l->isEditMap},     {"scaleMap", l->scaleMap},       {"turns", Paths(l->turns)},
                {"tower", PathOf(l->tower)},     {"finish", PathOf(l->finish)}};
    if (auto* b = dynamic_cast<const LevelBuilder*>(&c)) return {{"levelBuilt", b->levelBuilt}, {"levelFallback", b->levelFallback}};
    // The two numbers of dirTurn become a JSON array, as a braced pair turns into an object key
    // and value only when it starts with a string. The chain is written as a count, not as a list
    // of bullets.
    if (auto* p = dynamic_cast<const Player*>(&c))
        return {{"dirTurn", {p->dirTurn.x, p->dirTurn.y}},
                {"countTurn", p->countTurn},
                {"xGround", p->xGround},
                {"heading", p->Heading()},
                {"speed", p->speed},
                {"witdhRoad", p->witdhRoad},
                {"dirMove", p->dirMove},
                {"isTurn", p->isTurn},
                {"metters", p->CompletedMetters()},
                {"beginMetter", p->BeginMetter()},
                {"chain", p->bullets.size()}};
    // A new kind of component yields null until it gets a branch above.
    return nullptr;
}

}  // namespace trailshot
