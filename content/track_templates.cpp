// Track templates, indexed by the level file's "map" entries. Every piece's origin is where the
// level file's "pos" puts it; pieces run along their local +z. Road is 6.4 wide (the runner
// keeps 3.2 either side of the centre line).
//
//  0 Road          straight road from z 0 to 1; the builder scales it to (8, 1, "size"), so its
//                  model and ground carry x 1/8 to stay 6.4 wide
//  1 HalfLine      10 m of road with a divider down the middle closing the right half (the level
//                  file's "isLeft": true moves it to the left half)
//  2 Slope2        a 3 m kicker ramp 1.2 high; the chain bunches up on it ("Slope2" trigger)
//  3 Checkpoint    10 m of road with the pistol-effect marker: a replay restarts at the last turn
//                  passed, at the height recorded here
//  4 RunEnd        the stop block at the end of the last stretch (counts toward run length)
//  5 SlopeOrange   orange jump ramp 4 m long, 3 wide, 1 high: leaving it launches the runner
//  6 Plain10       10 m of plain road (no scaling: drop-in filler between elements)
//  7 Plain30       30 m of plain road
//  8 Landing       5 m landing pad after a jump, a little wider than the road
//  9 Island        scenery island beside the road (no collision)
// 10 Turn          90-degree corner (TurnPiece): the corner model and the turn trigger (tag
//                  "Right", retagged "Left" by the builder) with its pivot (TurnTrigger)
//
// The level exporter tells copies apart by the template name they start with, so no template's
// name may begin with another's.

#include "content/models/models.hpp"
#include "content/pool_templates.hpp"

#include "game/run/hazards.hpp"
#include "game/run/targets.hpp"

namespace trailshot::content {

namespace {
constexpr float kRoadWidth = 6.4f;
constexpr float kGroundThickness = 0.4f;

constexpr float kSurfaceLift = 0.004f;  // the painted surface sits just over the asphalt

// A road model with its painted surface (lanes and edge lines), stretched along z with it.
engine::Object* RoadModel(Kit& kit, engine::Object* parent, engine::Vec3 scale) {
    engine::Object* road = kit.Model(parent, "Model", models::kRoadStraight, {0, 0, 0}, scale);
    kit.Model(road, "Surface", models::kRoadSurface, {0, kSurfaceLift, 0});
    return road;
}

// Ground of a fixed-length road piece from z 0 to `length`.
void RoadGround(Kit& kit, engine::Object* piece, float length) {
    engine::Object* road = RoadModel(kit, piece, {1, 1, length});
    kit.Solid(road, {kRoadWidth, kGroundThickness, 1}, {0, -kGroundThickness / 2, 0.5f}, true);
}
}  // namespace

void BuildTrackTemplates(Kit& kit, MngPool& pool) {
    pool.mapPrefab.clear();
    auto add = [&](engine::Object* t) { pool.mapPrefab.emplace_back(t); };

    // 0: scaled by the builder to (8, 1, size).
    engine::Object* road = kit.Template("Road");
    {
        engine::Object* model = RoadModel(kit, road, {1.0f / 8.0f, 1, 1});
        kit.Solid(model, {kRoadWidth, kGroundThickness, 1}, {0, -kGroundThickness / 2, 0.5f}, true);
    }
    add(road);

    engine::Object* half = kit.Template("HalfLine");
    RoadGround(kit, half, 10);
    {
        auto* line = half->AddComponent<LineHalf>();
        engine::Object* divider = kit.Model(half, "Line", models::kHalfLine, {0.8f, 0, 0});
        line->boxCol = divider;
        kit.Solid(divider, {1.6f, 1, 10}, {0, 0.5f, 5});
        line->border = kit.Model(half, "Border", models::kHalfLineBorder, {0.09375f, 0, 0});
    }
    add(half);

    engine::Object* slope = kit.Template("Slope2");
    kit.Model(slope, "Model", models::kSlope2);
    kit.Ramp(slope, kRoadWidth, 3, 1.2f, 0, true);
    kit.Trigger(kit.Child(slope, "Ramp"), "Slope2", {kRoadWidth, 2, 3}, {0, 1, 1.5f});
    add(slope);

    engine::Object* checkpoint = kit.Template("Checkpoint");
    RoadGround(kit, checkpoint, 10);
    {
        engine::Object* marker = kit.Child(checkpoint, "PistolEff", {0, 0, 5});
        auto* eff = marker->AddComponent<PistolEff>();
        eff->anim = marker;
        eff->eff = kit.Model(marker, "Sparkle", models::kCheckpointSparkle);
        kit.Trigger(marker, "PistolEff", {kRoadWidth, 3, 0.5f}, {0, 1.5f, 0});
    }
    add(checkpoint);

    engine::Object* runEnd = kit.Template("RunEnd");
    kit.Model(runEnd, "Model", models::kRoadEnd);
    kit.Solid(runEnd, {kRoadWidth, 1.5f, 1}, {0, 0.75f, 0});
    add(runEnd);

    engine::Object* orange = kit.Template("SlopeOrange");
    {
        auto* s = orange->AddComponent<SlopeOrange>();
        kit.Model(orange, "Model", models::kSlopeOrange);
        s->renderer.emplace_back(kit.Model(orange, "Arrows", models::kSlopeOrangeArrows));
        kit.Ramp(orange, 3, 4, 1, -2);
        orange->SetTag("SlopeOrange");
    }
    add(orange);

    engine::Object* road10 = kit.Template("Plain10");
    RoadGround(kit, road10, 10);
    add(road10);

    engine::Object* road30 = kit.Template("Plain30");
    RoadGround(kit, road30, 30);
    add(road30);

    engine::Object* landing = kit.Template("Landing");
    {
        engine::Object* pad = RoadModel(kit, landing, {1.25f, 1, 5});
        kit.Solid(pad, {kRoadWidth, kGroundThickness, 1}, {0, -kGroundThickness / 2, 0.5f}, true);
    }
    add(landing);

    engine::Object* island = kit.Template("Island");
    kit.Model(island, "Model", models::kIsland, {0, -2, 0});
    add(island);

    engine::Object* turn = kit.Template("Turn");
    {
        engine::Object* corner = kit.Model(turn, "Corner", models::kRoadTurnRight, {0, 0, 0}, engine::Vec3(1.896986f));
        kit.Solid(corner, {kRoadWidth, kGroundThickness, kRoadWidth}, {0, -kGroundThickness / 2, 0}, true);
        engine::Object* trigger = kit.Child(turn, "TurnTrigger", {0, 0, 0});
        kit.Trigger(trigger, "Right", {kRoadWidth, 3, 0.5f}, {0, 1.5f, 0});
        auto* turnTrigger = trigger->AddComponent<TurnTrigger>();
        turnTrigger->pivot = kit.Child(trigger, "Pivot", {4.747896f, 0, -4.747896f});
        auto* piece = turn->AddComponent<TurnPiece>();
        piece->corner = corner;
        piece->trigger = turnTrigger;
    }
    add(turn);
}

}  // namespace trailshot::content
