// Castle towers 0 to 3. Each has several parts that take damage (with an intact, a damaged and a
// destroyed look for their movable pieces), guards standing on some parts, and a volume behind
// that catches the shots that miss. Guards are numbered 0 to 4 per castle (their saved keys).

#include "content/pool_templates.hpp"

namespace trailshot::content {

namespace {

struct PartPlan {
    engine::Vec3 at;
    int pieces;
    bool guard;
};

// Parts per model: a wall line, a keep with towers, a tall spire castle, a wide fort.
const std::vector<PartPlan>& Plan(int model) {
    static const std::vector<PartPlan> plans[4] = {
        {{{-4, 0, 0}, 2, true}, {{0, 0, 0}, 3, false}, {{4, 0, 0}, 2, true}},
        {{{-5, 0, 0}, 2, true}, {{-1.7f, 0, 1}, 2, false}, {{1.7f, 0, 1}, 2, false}, {{5, 0, 0}, 3, true}},
        {{{-3, 0, 0}, 2, false}, {{0, 0, -1}, 4, true}, {{3, 0, 0}, 2, false}, {{0, 6, -1}, 2, true}},
        {{{-6, 0, 0}, 2, true}, {{-2, 0, 0}, 2, true}, {{2, 0, 0}, 2, false}, {{6, 0, 0}, 2, true}, {{0, 0, -3}, 3, true}},
    };
    return plans[model];
}

}  // namespace

void BuildTowerTemplates(Kit& kit, MngPool& pool) {
    pool.towerPrefab.clear();
    for (int model = 0; model < 4; ++model) {
        engine::Object* t = kit.Template("Tower_" + std::to_string(model));
        auto* tower = t->AddComponent<Tower>();
        kit.Model(t, "Base", "castle_base_" + std::to_string(model));
        engine::Object* board = kit.Child(t, "Board", {0, 12, 0});
        tower->nameText = kit.Text(board, "Name", "CASTLE 1", {0, 1, 0});
        tower->hpText = kit.Text(board, "Hp", "5000", {0, 0, 0});
        tower->fillHp = kit.Model(board, "FillHp", "hp_bar_fill");
        int guard = 0;
        int index = 0;
        for (const PartPlan& plan : Plan(model)) {
            engine::Object* partObject = kit.Child(t, "Part" + std::to_string(index), plan.at);
            auto* part = partObject->AddComponent<TowerSmall>();
            part->index = index;
            StateTower& damaged = part->stateTowers[1];
            StateTower& destroyed = part->stateTowers[2];
            for (int p = 0; p < plan.pieces; ++p) {
                engine::Vec3 at{0, 1.5f * static_cast<float>(p), 0};
                part->renderer.emplace_back(kit.Model(partObject, "Piece" + std::to_string(p),
                                                      "castle_" + std::to_string(model) + "_piece", at));
                part->stateTowers[0].point.push_back(at);
                part->stateTowers[0].angle.emplace_back(0);
                // Damaged: pieces knocked askew; destroyed: toppled onto the ground.
                damaged.point.push_back(at + engine::Vec3(0.2f * static_cast<float>(p), -0.2f, 0));
                damaged.angle.emplace_back(0, 8.0f * static_cast<float>(p + 1), 6);
                destroyed.point.push_back({0.6f * static_cast<float>(p), 0.3f, -0.8f});
                destroyed.angle.emplace_back(80, 15.0f * static_cast<float>(p), 0);
            }
            kit.Trigger(partObject, "TowerPart", {3, 1.5f * static_cast<float>(plan.pieces), 3},
                        {0, 0.75f * static_cast<float>(plan.pieces), 0});
            if (plan.guard && guard < 5) {
                engine::Object* guardObject =
                    kit.Model(partObject, "Guard", "guard", {0, 1.5f * static_cast<float>(plan.pieces), 0});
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
