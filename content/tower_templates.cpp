// Castle towers 0 to 3, laid out as their models are: a base that never moves and the parts
// that take damage (each with an intact, a damaged and a destroyed pose), guards standing on
// some parts, the name and hp board above, and a bowl of volumes round the castle and the
// ground before it that catches the shots that miss. Guards are numbered 0 to 4 per castle (their
// saved keys). Everything the castle shows hangs under "Castle", which the tower turns toward the
// finish; every collider is a trigger on the "Tower" layer, the one the finish aims at.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/pool_templates.hpp"
#include "engine/anim/animator.hpp"
#include "engine/view/mesh_library.hpp"

#include <algorithm>
#include <memory>

namespace trailshot::content {

namespace {

// The board over the castle: the name above the hp bar and the hp under it, sized to read from
// where the finish camera stands (55 to 75 m off). Each text is anchored by its edge toward the
// bar, so when a far or small view draws it taller than its size (never under its least height in
// pixels) it grows away from the bar and never into the other text.
constexpr float kBoardAbove = 4.2f;  // the bar's middle over the castle's top
constexpr float kBarScale = 2.5f;
constexpr float kBarHalfHeight = 0.55f / 2 * kBarScale;  // the frame's half height
constexpr float kTextGap = 0.35f;                         // between the bar and either text
constexpr float kNameHeight = 2.2f;
constexpr float kHpHeight = 1.4f;
constexpr float kNameLeastPixels = 22;
constexpr float kHpLeastPixels = 16;
constexpr engine::Color kRim{0.04f, 0.06f, 0.14f, 0.9f};  // keeps white letters clear over the sky

// The catching bowl, in the castle's frame (+z toward the finish): a back wall close behind the
// castle, side walls, a roof, and a floor just under the ground reaching past where the camera
// stands, so the aim ray from the finish hits something in every direction the aim allows.
struct Box {
    engine::Vec3 center, size;
};
constexpr Box kOutBoxes[] = {
    {{0, 19, -9}, {96, 42, 2}},     // back
    {{0, -1.2f, 41}, {96, 2, 102}},   // floor, its top under the ground (clear of the runner and chain)
    {{-47, 19, 41}, {2, 42, 102}},  // left
    {{47, 19, 41}, {2, 42, 102}},   // right
    {{0, 41, 41}, {96, 2, 102}},    // roof
};

struct Extent {
    glm::vec3 min{0}, max{0};
};

Extent Bounds(const engine::MeshLibrary& meshes, std::string_view name) {
    Extent e;
    const engine::MeshData* mesh = meshes.Mesh(meshes.FindMesh(name));
    if (!mesh || mesh->positions.empty()) return e;
    e.min = e.max = mesh->positions.front();
    for (const glm::vec3& p : mesh->positions) {
        e.min = glm::min(e.min, p);
        e.max = glm::max(e.max, p);
    }
    return e;
}

// A guard stands until hit, then topples backwards.
std::shared_ptr<const engine::AnimatorController> GuardFall() {
    auto stand = std::make_shared<engine::AnimationClip>();
    stand->name = "Idle";
    stand->length = 1.6f;
    stand->loop = true;
    stand->LocalEuler().Key(0, engine::Vec3(0, -12, 0)).Key(0.8f, engine::Vec3(0, 12, 0)).Key(1.6f, engine::Vec3(0, -12, 0));
    auto fall = std::make_shared<engine::AnimationClip>();
    fall->name = "Die";
    fall->length = 0.6f;
    fall->LocalEuler().Key(0, engine::Vec3(0)).Key(0.6f, engine::Vec3(-85, 0, 0));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", stand);
    controller->AddState("Die", fall);
    controller->SetDefaultState("Idle");
    controller->AddAnyStateTransition("die", "Die");
    return controller;
}

void TowerTrigger(Kit& kit, engine::Object* o, std::string_view tag, engine::Vec3 size, engine::Vec3 center) {
    kit.Trigger(o, tag, size, center);
    o->SetLayer(kTowerLayer);
}

engine::WorldLabel* Label(Kit& kit, engine::Object* parent, std::string name, std::string text, float y, float height,
                          float leastPixels, engine::VAlign anchor) {
    engine::Object* o = kit.Child(parent, std::move(name), {0, y, 0});
    auto* label = o->AddComponent<engine::WorldLabel>();
    label->text = std::move(text);
    label->height = height;
    label->minScreenPixels = leastPixels;
    label->vAlign = anchor;
    label->outline = kRim;
    return label;
}

void BuildBoard(Kit& kit, Tower& tower, engine::Object* castle, float height) {
    engine::Object* board = kit.Child(castle, "Board", {0, height + kBoardAbove, 0});
    const float edge = kBarHalfHeight + kTextGap;
    tower.nameText = Label(kit, board, "Name", "CASTLE 1", edge, kNameHeight, kNameLeastPixels, engine::VAlign::Bottom);
    tower.hpText = Label(kit, board, "Hp", "5000/5000", -edge, kHpHeight, kHpLeastPixels, engine::VAlign::Top);
    engine::Object* bar = kit.Child(board, "Bar");
    bar->SetLocalScale(engine::Vec3(kBarScale));
    kit.Model(bar, "Frame", models::kHpBarFrame);
    // The fill hangs from the bar's left end as the finish sees it (+x: the castle faces the
    // finish), so its x scale is the share of hp left.
    tower.fillHp = kit.Model(bar, "FillHp", models::kHpBar, {2, 0, 0});
}

}  // namespace

void BuildTowerTemplates(Kit& kit, FinishPool& pool) {
    pool.towerPrefab.clear();
    engine::MeshLibrary meshes;  // the castle meshes, for the parts' sizes
    models::RegisterCastleModels(meshes);
    const auto guardFall = GuardFall();
    for (int model = 0; model < models::kCastleCount; ++model) {
        engine::Object* t = kit.Template("Tower_" + std::to_string(model));
        auto* tower = t->AddComponent<Tower>();
        engine::Object* castle = kit.Child(t, "Castle");
        tower->model = castle;
        const models::CastleModel layout = models::CastleLayout(model);
        kit.Model(castle, "Base", layout.base);
        BuildBoard(kit, *tower, castle, layout.height);
        int guard = 0;
        int index = 0;
        for (const models::CastlePart& plan : layout.parts) {
            engine::Object* partObject = kit.Child(castle, "Part" + std::to_string(index), plan.position);
            auto* part = partObject->AddComponent<TowerSmall>();
            part->index = index;
            const float side = plan.position.x < 0 ? -1.0f : 1.0f;
            const Extent e = Bounds(meshes, plan.mesh);
            const glm::vec3 size = glm::max(e.max - e.min, glm::vec3(0.5f));
            const glm::vec3 middle = (e.min + e.max) * 0.5f;
            // The piece turns and sinks about its middle, where the hits' effects come out; its
            // model, built from the foot, hangs below that point.
            const engine::Vec3 at(0, middle.y, 0);
            engine::Object* piece = kit.Child(partObject, "Piece", at);
            kit.Model(piece, "Model", plan.mesh, {0, -middle.y, 0});
            part->renderer.emplace_back(piece);
            part->stateTowers[0].point.push_back(at);
            part->stateTowers[0].angle.emplace_back(0);
            // Damaged: knocked askew and sunk a little; destroyed: toppled outward, half sunk into
            // the rubble.
            part->stateTowers[1].point.push_back(at + engine::Vec3(0.2f * side, -0.4f, 0));
            part->stateTowers[1].angle.emplace_back(4, 0, -6 * side);
            part->stateTowers[2].point.push_back(at + engine::Vec3(0.9f * side, -std::min(0.35f * size.y, 4.0f), -0.6f));
            part->stateTowers[2].angle.emplace_back(12, 0, -24 * side);
            // The part's collider is its model's box.
            TowerTrigger(kit, partObject, "TowerPart", size, middle);
            if (plan.hasGuard && guard < 5) {
                engine::Object* guardObject = kit.Model(partObject, "Guard", models::kGuard, plan.guardOffset);
                auto* q = guardObject->AddComponent<Quards>();
                q->index = guard++;
                q->anim = guardObject;
                guardObject->AddComponent<engine::Animator>(guardFall);
                TowerTrigger(kit, guardObject, "Guard", {0.8f, 1.4f, 0.8f}, {0, 0.7f, 0});
                q->col = guardObject;
                part->quards = q;
            }
            tower->towerSmalls.emplace_back(part);
            ++index;
        }
        engine::Object* out = kit.Child(castle, "Out");
        out->AddComponent<TowerOut>();
        for (const Box& box : kOutBoxes) TowerTrigger(kit, out, "TowerOut", box.size, box.center);
        pool.towerPrefab.emplace_back(tower);
    }
}

}  // namespace trailshot::content
