// Track elements: power gates, hazards, barriers and targets. Tags are what the runner's
// trigger handling dispatches on: "Power" gates, "Barrier" hazards (one bullet lost per hit),
// "Bulkhead" zones; shot bullets ("BulletShoot") hit glass, crates, boards, balloons and bosses.

#include "content/models/models.hpp"
#include "content/pool_templates.hpp"

namespace trailshot::content {

void BuildElementTemplates(Kit& kit, MngPool& pool) {
    // Power gate: 3.2 wide inside, 3 tall. Authored as a negative (red) gate; Init turns gates
    // with a positive value blue and captions them "Power Up".
    engine::Object* gate = kit.Template("PowerPort");
    {
        auto* g = gate->AddComponent<PowerPort>();
        g->speed = 2;
        kit.Model(gate, "Frame", models::kGateFrame);
        g->light = kit.Model(gate, "Light", models::kGatePanelNegative, {0, 1.5f, 0});
        g->top = kit.Model(gate, "Top", models::kGateTop, {0, 3, 0});
        g->top->GetComponent<Look>()->color = {0.86f, 0.2f, 0.2f, 1};
        g->powerText = kit.Text(gate, "PowerText", "0", {0, 1.5f, -0.1f}, 1.0f);
        g->title = kit.Text(gate, "Title", "Power Down", {0, 2.45f, -0.1f}, 0.34f);
        g->title->minScreenPixels = 10;  // the caption of two gates side by side must not run together
        g->spLightBlue = models::kGatePanelPositiveBlue;
        engine::Object* col = kit.Child(gate, "Col");
        kit.Trigger(col, "Power", {3.2f, 3, 0.4f}, {0, 1.5f, 0});
        g->col = col;
    }
    pool.powerPortPrefab = gate->GetComponent<PowerPort>();

    // Saw: blade radius 0.8, spins 540 degrees a second, slides at 2.5 units a second.
    engine::Object* saw = kit.Template("Saw");
    {
        auto* s = saw->AddComponent<Saw>();
        s->speed = 2.5f;
        s->speedRotate = 540;
        kit.Model(saw, "Model", models::kSaw);
        kit.Trigger(saw, "Barrier", {1.6f, 0.8f, 1.6f}, {0, 0.4f, 0});
    }
    pool.sawPrefab = saw->GetComponent<Saw>();

    engine::Object* rail = kit.Template("LineSaw");
    kit.SetLook(rail, models::kSawRail);
    pool.lineSawPrefab = rail;

    engine::Object* nail = kit.Template("Nail");
    {
        nail->AddComponent<Nail>()->speed = 180;
        kit.Model(nail, "Model", models::kNail);
        kit.Trigger(nail, "Barrier", {0.6f, 1.2f, 0.6f}, {0, 0.6f, 0});
    }
    pool.nailPrefab = nail->GetComponent<Nail>();

    // Nail board: 3 x 2 plate; closed 1 s, open 1.5 s.
    engine::Object* board = kit.Template("NailBoard");
    {
        auto* b = board->AddComponent<NailBoard>();
        kit.Model(board, "Plate", models::kNailBoard);
        b->anim = kit.Model(board, "Spikes", models::kNailBoardSpikes);
        kit.Trigger(board, "Barrier", {3, 0.6f, 2}, {0, 0.3f, 0});
    }
    pool.nailBoardPrefab = board->GetComponent<NailBoard>();

    // Turntable: disc radius 1.8 turning 60 degrees a second; its ring is built by Init.
    engine::Object* table = kit.Template("Turntable");
    {
        auto* t = table->AddComponent<Turntable>();
        t->speed = 60;
        t->isBullet = true;
        kit.Model(table, "Model", models::kTurntable);
    }
    pool.turntablePrefab = table->GetComponent<Turntable>();

    // Bulkhead: a slice of wall stretched along x by the level file's "scale", thin enough that
    // a runner passing at the limit (0.85 from its middle) never touches it; the runner passes on
    // the open side(s) inside its zone.
    engine::Object* bulkhead = kit.Template("Bulkhead");
    {
        auto* b = bulkhead->AddComponent<Bulkhead>();
        const float w = models::kBulkheadWallWidth;
        kit.Model(bulkhead, "Wall", models::kBulkhead);
        kit.Solid(bulkhead, {w, 1.4f, 0.4f}, {0, 0.7f, 0});
        bulkhead->SetTag("Barrier");
        b->borders[0] = kit.Model(bulkhead, "BorderLeft", models::kBulkheadBorder, {-w / 2, 0, 0});
        b->borders[1] = kit.Model(bulkhead, "BorderRight", models::kBulkheadBorder, {w / 2, 0, 0});
        engine::Object* zone = kit.Child(bulkhead, "Zone");
        kit.Trigger(zone, "Bulkhead", {1.404265f, 2, 6}, {0.1766375f, 1, 0});
        b->boxCol = zone;
    }
    pool.bulkheadPrefab = bulkhead->GetComponent<Bulkhead>();

    // Glass pane 3 x 2.6 and crate 1.6: they stop the runner if a gun left them standing.
    auto counted = [&](auto* component, engine::Object* t, std::string_view mesh, engine::Vec3 size, float textY) {
        kit.Model(t, "Model", mesh);
        component->text = kit.Text(t, "Count", "0", {0, textY, -0.9f}, 0.9f);
        kit.Trigger(t, "Barrier", size, {0, size.y / 2, 0});
    };
    engine::Object* glass = kit.Template("Glass");
    counted(glass->AddComponent<Glass>(), glass, models::kGlassPane, {3, 2.6f, 0.3f}, 1.3f);
    kit.Model(glass, "Frame", models::kGlassFrame);
    pool.glassPrefab = glass->GetComponent<Glass>();

    engine::Object* crate = kit.Template("Square");
    counted(crate->AddComponent<Square>(), crate, models::kCrate, {1.6f, 1.6f, 1.6f}, 0.8f);
    pool.squarePrefab = crate->GetComponent<Square>();

    // Target board: bullseye 2 across, raised when a gun starts feeding.
    engine::Object* board2 = kit.Template("TargetShoot");
    {
        auto* t = board2->AddComponent<TargetShoot>();
        t->target = kit.Child(board2, "Target", {0, 1.6f, 0});
        t->renderer = kit.Model(board2, "Board", models::kTargetBoard);
        t->renderer->SetActive(false);
        kit.Trigger(board2, "Target", {2, 3.2f, 0.4f}, {0, 1.6f, 0});
    }
    pool.targetShootPrefab = board2->GetComponent<TargetShoot>();

    // Boss: a 3 m brute that takes "count" hits and pays that much gold.
    engine::Object* boss = kit.Template("Boss");
    {
        auto* b = boss->AddComponent<Boss>();
        b->anim = kit.Model(boss, "Model", models::kBoss);
        engine::Object* badge = kit.Child(boss, "Badge", {0, 3.6f, 0});
        b->countText = kit.Text(badge, "Count", "0", {0, 0, 0}, 0.9f);
        b->target = kit.Child(boss, "Target", {0, 1.5f, 0});
        kit.Trigger(boss, "Barrier", {2, 3, 1.5f}, {0, 1.5f, 0});
    }
    pool.bossPrefab = boss->GetComponent<Boss>();

    // Balloon cluster: five balloons, each with its pop effect.
    engine::Object* balloons = kit.Template("Balloons");
    {
        auto* b = balloons->AddComponent<Balloons>();
        // The weight and its strings always show; each balloon shows from the drop into view
        // until it pops, and its pop is a burst of rubber where it was.
        kit.Model(balloons, "Weight", models::kBalloonWeight);
        int i = 0;
        for (const auto& knot : models::kBalloonKnots) {
            const engine::Vec3 at{knot[0], knot[1], knot[2]};
            engine::Object* balloon = kit.Model(balloons, "Balloon" + std::to_string(i), models::kBalloon, at);
            balloon->SetActive(false);
            b->renderers.emplace_back(balloon);
            b->eff.emplace_back(kit.Child(balloons, "Pop" + std::to_string(i), at + engine::Vec3(0, 1.45f, 0)));
            ++i;
        }
        kit.Trigger(balloons, "Target", {2, 3.5f, 1}, {0, 2.6f, 0});
    }
    pool.balloonsPrefab = balloons->GetComponent<Balloons>();
}

}  // namespace trailshot::content
