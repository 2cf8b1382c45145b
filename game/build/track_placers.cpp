// The track: road pieces, turns and the finish marker, and the run length measured along them.

#include "game/build/build_context.hpp"

#include "game/level/level_check.hpp"
#include "game/run/hazards.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/player.hpp"

#include <cmath>

namespace trailshot {

namespace {

// A left first turn mirrors the corner model and moves the turn pivot to the left corner.
constexpr engine::Vec3 kLeftCornerScale{-1.896986f, 1.896986f, 1.896986f};
constexpr engine::Vec3 kLeftPivot{-4.747896f, 0, -4.747896f};

void PlaceRunEnd(BuildContext& c, engine::Object& p, const MapPiece& entry) {
    SetYaw(p, entry.angle);
    MngLogic& run = c.run;
    engine::Object* last = run.turns.empty() ? nullptr : run.turns.back().Get();
    if (!last) return;
    run.metters += c.turnCount == 1 ? std::fabs(p.Position().x - last->Position().x) - MngLogic::kRunEndInset
                                    : std::fabs(p.Position().z - last->Position().z) - MngLogic::kRunEndInset;
}

void PlaceTurn(BuildContext& c, engine::Object& p, const MapPiece& entry, const engine::Vec3& runnerStart) {
    MngLogic& run = c.run;
    if (entry.isLeft) {
        TurnPiece* turn = p.GetComponent<TurnPiece>();
        TurnTrigger* trigger = turn ? turn->trigger.Get() : nullptr;
        if (c.turnCount == 0 && turn) {
            if (turn->corner) turn->corner->SetLocalScale(kLeftCornerScale);
            if (trigger && trigger->pivot) trigger->pivot->SetLocalPosition(kLeftPivot);
        }
        if (trigger) trigger->GetObject().SetTag("Left");
        c.leftTrack = true;
    }
    if (c.turnCount == 0) {
        run.metters += std::fabs(p.Position().z - runnerStart.z) - MngLogic::kTurnInset;
    } else if (c.turnCount == 1 && !run.turns.empty() && run.turns.back()) {
        run.metters += std::fabs(p.Position().x - run.turns.back()->Position().x) - MngLogic::kSecondTurnInset;
    }
    run.turns.emplace_back(&p);
    ++c.turnCount;
}

}  // namespace

void PlaceTrack(BuildContext& c) {
    const float s = c.stretch;
    MngLogic& run = c.run;
    const engine::Vec3 runnerStart = run.player ? run.player->GetObject().Position() : engine::Vec3(0);
    for (const MapPiece& entry : c.level.map) {
        if (entry.IsFinish()) {
            if (run.finish) {
                run.finish->SetPosition({entry.pos.x * s, entry.pos.y, entry.pos.z * s});
                SetYaw(*run.finish, entry.angle);
            }
            continue;
        }
        if (CheckMapIndex(entry.index, c.turnCount, c.counts.map)) continue;  // reported before the build
        engine::Object* p = c.pool.GetMap(entry.index);
        if (!p) continue;
        engine::Vec3 at = entry.pos;
        if (c.turnCount > 0) at.x *= s;
        at.z *= s;
        p->SetPosition(at);
        switch (entry.index) {
            case piece::kStraight:
                SetYaw(*p, entry.angle);
                p->SetLocalScale({8, 1, entry.size * s});
                break;
            case piece::kRunEnd:
                PlaceRunEnd(c, *p, entry);
                break;
            case piece::kHalfLine:
                if (entry.isLeft) {
                    if (LineHalf* line = p->GetComponentInChildren<LineHalf>(true)) line->Init(true);
                }
                break;
            case piece::kCheckpoint:
                break;
            case piece::kTurn:
                PlaceTurn(c, *p, entry, runnerStart);
                break;
            default:
                SetYaw(*p, entry.angle);
                break;
        }
    }
}

}  // namespace trailshot
