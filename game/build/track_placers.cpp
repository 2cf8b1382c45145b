// The track: road pieces, turns and the finish marker, and the run length measured along them.

#include "game/build/build_context.hpp"

#include "engine/physics/shape_colliders.hpp"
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
// The pivot stands this far back and this far to the side of the corner's centre: the inner
// corner the runner swings round.
constexpr float kPivotOffset = 4.747896f;
// The turn trigger: a thin box across the road. Entered along x it is turned across the x road and
// moved so that its near face stays at the corner's edge, where the template's box is met along x.
constexpr float kRoadHalfWidth = 3.2f;
constexpr float kTriggerDepth = 0.5f;

// Stretches alternate axes (the first along z, the second along x, ...): the coordinate a stretch
// that follows `turnsBefore` turns is measured along.
float AlongStretch(const engine::Vec3& p, int turnsBefore) { return turnsBefore % 2 == 1 ? p.x : p.z; }

void PlaceRunEnd(BuildContext& c, engine::Object& p, const MapPiece& entry) {
    SetYaw(p, entry.angle);
    MngLogic& run = c.run;
    engine::Object* last = run.turns.empty() ? nullptr : run.turns.back().Get();
    if (!last) return;
    run.metters += std::fabs(AlongStretch(p.Position(), c.turnCount) - AlongStretch(last->Position(), c.turnCount)) -
                   MngLogic::kRunEndInset;
}

// A turn after the first, met with the runner's heading `heading` (0, 90, 180 or 270) and turning
// `left` or right: the pivot at the inner corner, the corner model turned to open on the way in
// and out, and the trigger across the road the runner comes along. The template is authored for a
// right turn met along +z; a second left turn after a first left one keeps its corner and pivot.
void OrientLaterTurn(TurnPiece& turn, int heading, bool left) {
    const float h = static_cast<float>(heading) * engine::kDegToRad;
    const engine::Vec3 forward{std::sin(h), 0, std::cos(h)};
    const engine::Vec3 rightHand{std::cos(h), 0, -std::sin(h)};
    const engine::Vec3 side = left ? -rightHand : rightHand;
    if (turn.corner) {
        // The model opens from -z to +x: turned by the heading it serves a right turn, a quarter
        // more the matching left one.
        engine::Vec3 e = turn.corner->LocalEulerAngles();
        e.y = static_cast<float>((left ? heading + 90 : heading) % 360);
        turn.corner->SetLocalEulerAngles(e);
    }
    TurnTrigger* trigger = turn.trigger.Get();
    if (!trigger) return;
    if (trigger->pivot) trigger->pivot->SetLocalPosition((side - forward) * kPivotOffset);
    if (heading % 180 == 0) return;  // met along z: the template's box
    if (auto* box = trigger->GetObject().GetComponent<engine::BoxCollider>()) {
        box->size = {kTriggerDepth, box->size.y, 2 * kRoadHalfWidth};
        box->center = {-forward.x * (kRoadHalfWidth - kTriggerDepth / 2), box->center.y, 0};
    }
}

void PlaceTurn(BuildContext& c, engine::Object& p, const MapPiece& entry, const engine::Vec3& runnerStart) {
    MngLogic& run = c.run;
    if (TurnPiece* turn = p.GetComponent<TurnPiece>())
        if (TurnTrigger* trigger = turn->trigger.Get(); trigger && trigger->pivot)
            trigger->pivot->ReserveChildren(2);  // the runner and the camera ride it through the turn
    if (c.turnCount > 0)
        if (TurnPiece* turn = p.GetComponent<TurnPiece>()) OrientLaterTurn(*turn, c.heading, entry.isLeft);
    c.heading = (c.heading + (entry.isLeft ? 270 : 90)) % 360;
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
    } else if (!run.turns.empty() && run.turns.back()) {
        run.metters += std::fabs(AlongStretch(p.Position(), c.turnCount) - AlongStretch(run.turns.back()->Position(), c.turnCount)) -
                       MngLogic::kSecondTurnInset;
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
