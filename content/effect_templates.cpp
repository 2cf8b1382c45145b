// Effects, debris, the bullet sign over guns and the power pop-up. All particle looks come with
// the particle work; each template names the effect it shows.

#include "content/pool_templates.hpp"

#include <cstdlib>

namespace trailshot::content {

namespace {

// Its particles burst from "Particles"; "Flash" shows the look, grown and shrunk by its clip.
EffectPar* Effect(Kit& kit, const char* name, const char* look) {
    engine::Object* t = kit.Template(name);
    auto* e = t->AddComponent<EffectPar>();
    e->particles.emplace_back(kit.Child(t, "Particles"));
    kit.Model(t, "Flash", look);
    return e;
}

BarrierBreak* Debris(Kit& kit, const char* name, const char* pieceMesh, int pieces) {
    engine::Object* t = kit.Template(name);
    auto* b = t->AddComponent<BarrierBreak>();
    for (int i = 0; i < pieces; ++i) {
        float x = static_cast<float>(i % 3) - 1, y = static_cast<float>(i / 3);
        engine::Object* piece = kit.Model(t, "Piece" + std::to_string(i), pieceMesh, {x * 0.8f, 0.5f + y * 0.8f, 0});
        piece->AddComponent<PieceBreak>()->renderer = piece;
        b->piece.emplace_back(piece);
    }
    return b;
}

}  // namespace

void BuildEffectTemplates(Kit& kit, MngPool& pool) {
    pool.effReloadBulletPrefab = Effect(kit, "EffReloadBullet", "eff_reload");
    pool.effShootPrefab = Effect(kit, "EffShoot", "eff_muzzle_flash");
    pool.effBulletHitPrefab = Effect(kit, "EffBulletHit", "eff_bullet_hit");
    pool.effBomb1Prefab = Effect(kit, "EffBomb1", "eff_bomb_small");
    pool.effBomb2Prefab = Effect(kit, "EffBomb2", "eff_bomb_medium");
    pool.effBomb3Prefab = Effect(kit, "EffBomb3", "eff_bomb_large");
    pool.effBreak1Prefab = Effect(kit, "EffBreak1", "eff_stone_chips");
    pool.effBreak2Prefab = Effect(kit, "EffBreak2", "eff_stone_blocks");
    pool.effBreak3Prefab = Effect(kit, "EffBreak3", "eff_collapse");
    pool.effBreakBulletPrefab = Effect(kit, "EffBreakBullet", "eff_bullet_break");

    engine::Object* fire1 = kit.Template("Fire1");
    kit.SetLook(fire1, "eff_fire_small");
    pool.fire1Prefab = fire1;
    engine::Object* fire2 = kit.Template("Fire2");
    kit.SetLook(fire2, "eff_fire_large");
    pool.fire2Prefab = fire2;

    pool.glassBreakPrefab = Debris(kit, "GlassBreak", "glass_shard", 9);
    pool.squareBreakPrefab = Debris(kit, "SquareBreak", "crate_plank", 6);
    pool.targetBreakPrefab = Debris(kit, "TargetBreak", "target_board_piece", 4);

    engine::Object* sign = kit.Template("BulletTextTutorial");
    {
        auto* text = sign->AddComponent<TextOverflow>();
        text->text = "-0";
        text->color = {1, 1, 1, 1};
    }
    pool.bulletTextTutPrefab = sign->GetComponent<TextOverflow>();

    engine::Object* popup = kit.Template("EffAddPower");
    {
        auto* e = popup->AddComponent<EffAddPower>();
        engine::Object* textObject = kit.Child(popup, "Text");
        e->text = textObject->AddComponent<TextUIOverflow>();
        e->anim = popup;
    }
    pool.addPowerPrefab = popup->GetComponent<EffAddPower>();
}

}  // namespace trailshot::content
