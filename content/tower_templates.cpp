// Castle towers 0 to 3, laid out as their models are: a base that never moves and the parts
// that take damage (each with an intact, a damaged and a destroyed pose), guards standing on
// some parts, and a volume behind that catches the shots that miss. Guards are numbered 0 to 4
// per castle (their saved keys).

#include "content/models/models.hpp"
#include "content/pool_templates.hpp"

namespace trailshot::content {

void BuildTowerTemplates(Kit& kit, FinishPool& pool) {
    pool.towerPrefab.clear();
    for (int model = 0; model < 4; ++model) {
        engine::Object* t = kit.Template("Tower_" + std::to_string(model));
        auto* tower = t->AddComponent<Tower>();
        const models::CastleModel layout = models::CastleLayout(model);
        kit.Model(t, "Base", layout.base);
        engine::Object* board = kit.Child(t, "Board", {0, layout.height + 2, 0});
        tower->nameText = kit.Text(board, "Name", "CASTLE 1", {0, 1, 0});
        tower->hpText = kit.Text(board, "Hp", "5000", {0, 0, 0});
        tower->fillHp = kit.Model(board, "FillHp", "hp_bar_fill");
        int guard = 0;
        int index = 0;
        for (const models::CastlePart& plan : layout.parts) {
            engine::Object* partObject = kit.Child(t, "Part" + std::to_string(index), plan.position);
            auto* part = partObject->AddComponent<TowerSmall>();
            part->index = index;
            const float side = plan.position.x < 0 ? -1.0f : 1.0f;
            const engine::Vec3 at(0);
            part->renderer.emplace_back(kit.Model(partObject, "Piece", plan.mesh, at));
            part->stateTowers[0].point.push_back(at);
            part->stateTowers[0].angle.emplace_back(0);
            // Damaged: knocked askew and sunk a little; destroyed: toppled outward into the ground.
            part->stateTowers[1].point.push_back({0.2f * side, -0.4f, 0});
            part->stateTowers[1].angle.emplace_back(4, 0, -6 * side);
            part->stateTowers[2].point.push_back({0.8f * side, -1.5f, -0.5f});
            part->stateTowers[2].angle.emplace_back(20, 0, -35 * side);
            const float height = plan.hasGuard ? plan.guardOffset.y : layout.height;
            kit.Trigger(partObject, "TowerPart", {3.5f, height, 3.5f}, {0, height / 2, 0});
            if (plan.hasGuard && guard < 5) {
                engine::Object* guardObject = kit.Model(partObject, "Guard", "guard", plan.guardOffset);
                auto* q = guardObject->AddComponent<Quards>();
                q->index = guard++;
                q->anim = guardObject;
                kit.Trigger(guardObject, "Guard", {0.8f, 1.4f, 0.8f}, {0, 0.7f, 0});
                q->col = guardObject;
                part->quards = q;
            }
            tower->towerSmalls.emplace_back(part);
            ++index;
        }
        engine::Object* out = kit.Child(t, "Out", {0, 5, -8});
        out->AddComponent<TowerOut>();
        kit.Trigger(out, "TowerOut", {30, 20, 2});
        pool.towerPrefab.emplace_back(tower);
    }
}

}  // namespace trailshot::content
