// Pickups, power gates, hazards, barriers, target boards, bosses and balloons: each placed from its
// own list of the level file, in file order.

#include "game/build/build_context.hpp"

#include "game/run/barriers.hpp"
#include "game/run/bullets.hpp"
#include "game/run/hazards.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/power_port.hpp"
#include "game/run/targets.hpp"

namespace trailshot {

namespace {

// Glass panes and crates: a barrier that counts down the hits it takes.
std::vector<engine::Object*> PlaceCounted(BuildContext& c, const std::vector<CountedEntry>& entries,
                                          BarrierCount* (*get)(MngPool&)) {
    std::vector<engine::Object*> placed;
    placed.reserve(entries.size());
    for (const CountedEntry& e : entries) {
        BarrierCount* barrier = get(c.pool);
        // A failed copy still takes a slot, as nullptr, so slot i stays entry i of the file.
        // ResolveTarget indexes these lists by file position and would aim guns at the wrong
        // object if a slot were dropped.
        placed.push_back(barrier ? &barrier->GetObject() : nullptr);
        if (!barrier) continue;
        barrier->GetObject().SetPosition(c.ElementPos(e.pos));
        SetYaw(barrier->GetObject(), e.angle);
        barrier->Init(e.hp);
    }
    return placed;
}

}  // namespace

void PlaceBulletItems(BuildContext& c) {
    for (const ItemBulletEntry& e : c.level.itemBullet) {
        if (BulletItem* b = c.pool.GetBulletItem()) {
            b->GetObject().SetPosition(c.ElementPos(e.pos));
            // A pickup takes all three angles from the file, where most placers here set the yaw
            // alone.
            b->GetObject().SetEulerAngles(e.angle);
        }
    }
}

// Power gates, then their couples.
void PlacePowerGates(BuildContext& c) {
    const std::vector<PortPowerEntry>& entries = c.level.portPower;
    std::vector<PowerPort*> gates;
    gates.reserve(entries.size());
    for (const PortPowerEntry& e : entries) {
        PowerPort* g = c.pool.GetPowerPort();
        // Stored before the null test, because a couple is given as a position in this list.
        gates.push_back(g);
        if (!g) continue;
        g->GetObject().SetPosition(c.ElementPos(e.pos));
        SetYaw(g->GetObject(), e.angle);
        g->stateMove = e.stateMove;
        g->center = e.center;
        g->Init(e.power);
    }
    // Couples need a second pass, since an entry may name a gate further down the file. The link
    // runs one way: couple 2 on entry 0 sets gate 0's pointer and leaves gate 2's alone. A
    // negative or too large number leaves the pointer as it was, and a partner whose copy failed
    // gives nullptr.
    for (std::size_t a = 0; a < entries.size(); ++a) {
        const int b = entries[a].couple;
        if (b < 0 || static_cast<std::size_t>(b) >= gates.size() || !gates[a]) continue;
        gates[a]->couple = gates[static_cast<std::size_t>(b)];
    }
}

void PlaceSaws(BuildContext& c) {
    for (const SawEntry& e : c.level.saw) {
        Saw* saw = c.pool.GetSaw();
        if (!saw) continue;
        saw->GetObject().SetPosition(c.ElementPos(e.pos));
        saw->stateMove = e.stateMove;
        saw->center = e.center * c.stretch;
        // Unlike the lists that targets refer to, this one leaves out failed copies, so its
        // positions may not match the file's. RestartAtCheckpoint dereferences each saw without a
        // null test, so no nullptr may be added here.
        c.saws.push_back(&saw->GetObject());
    }
}

void PlaceNailBoards(BuildContext& c) {
    for (const PlacedEntry& e : c.level.nailBoard) {
        if (NailBoard* board = c.pool.GetNailBoard()) {
            board->GetObject().SetPosition(c.ElementPos(e.pos));
            // Pitch and roll are set to 0 here, where SetYaw would keep the ones the object
            // already has.
            board->GetObject().SetEulerAngles({0, e.angle, 0});
        }
    }
}

void PlaceNails(BuildContext& c) {
    for (const NailEntry& e : c.level.nail) {
        if (Nail* nail = c.pool.GetNail()) nail->GetObject().SetPosition(c.ElementPos(e.pos));
    }
}

void PlaceTurntables(BuildContext& c) {
    for (const TurntableEntry& e : c.level.turntable) {
        Turntable* t = c.pool.GetTurntable();
        if (!t) continue;
        t->GetObject().SetPosition(c.ElementPos(e.pos));
        // Init takes no arguments, so the entry's values must be in the fields before it is
        // called.
        t->count = e.count;
        t->isBullet = e.isBullet;
        t->Init();
    }
}

// The side keys count by presence alone.
void PlaceBulkheads(BuildContext& c) {
    for (const BulkheadEntry& e : c.level.bulkhead) {
        Bulkhead* b = c.pool.GetBulkhead();
        if (!b) continue;
        engine::Object& o = b->GetObject();
        o.SetPosition(c.ElementPos(e.pos));
        SetYaw(o, e.angle);
        // The file gives the width alone; y and z keep the scale the object came with.
        const engine::Vec3 scale = o.LocalScale();
        o.SetLocalScale({e.scale, scale.y, scale.z});
        // A key clears its side's flag even if its value in the file is true. With both keys
        // present the left one wins and isRight is not touched.
        if (e.hasIsLeft) {
            b->isLeft = false;
        } else if (e.hasIsRight) {
            b->isRight = false;
        }
        b->Init();
    }
}

void PlaceGlass(BuildContext& c) {
    // The lambda's explicit return type gives it the signature PlaceCounted expects, so panes and
    // crates can share that function although they come from different pool calls.
    c.glasses = PlaceCounted(c, c.level.glass, [](MngPool& pool) -> BarrierCount* { return pool.GetGlass(); });
}

void PlaceCrates(BuildContext& c) {
    c.squares = PlaceCounted(c, c.level.square, [](MngPool& pool) -> BarrierCount* { return pool.GetSquare(); });
}

void PlaceTargets(BuildContext& c) {
    for (const PlacedEntry& e : c.level.targetShoot) {
        TargetShoot* t = c.pool.GetTargetShoot();
        // The nullptr of a failed copy is kept for numbering; ResolveTarget tests for it before
        // reading the board's own target.
        c.targets.push_back(t);
        if (!t) continue;
        t->GetObject().SetPosition(c.ElementPos(e.pos));
        SetYaw(t->GetObject(), e.angle);
    }
}

void PlaceBosses(BuildContext& c) {
    for (const BossEntry& e : c.level.boss) {
        Boss* b = c.pool.GetBoss();
        // Readers must expect nullptr here: ResolveTarget tests each boss it looks up, and
        // CreateMap skips the empty slots when it gathers bosses for a checkpoint restart.
        c.bosses.push_back(b);
        if (!b) continue;
        b->GetObject().SetPosition(c.ElementPos(e.pos));
        SetYaw(b->GetObject(), e.angle);
        b->count = e.count;
        b->Init();
    }
}

void PlaceBalloons(BuildContext& c) {
    for (const PlacedEntry& e : c.level.balloon) {
        Balloons* b = c.pool.GetBalloons();
        // ResolveTarget aims at the balloon object itself, not at a target inside it as with
        // boards and bosses.
        c.balloons.push_back(b);
        if (!b) continue;
        b->GetObject().SetPosition(c.ElementPos(e.pos));
        SetYaw(b->GetObject(), e.angle);
    }
}

}  // namespace trailshot
