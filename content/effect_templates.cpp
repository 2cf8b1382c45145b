// Effects, debris, the bullet sign over guns and the power pop-up. All particle looks come with
// the particle work; each template names the effect it shows.

#include "content/models/models.hpp"
#include "content/pool_templates.hpp"

#include <cstdlib>

namespace trailshot::content {

namespace {

// Its particles burst from "Particles"; "Flash" shows the look, grown and shrunk by its clip.
EffectPar* Effect(Kit& kit, const char* name, std::string_view look) {
    engine::Object* t = kit.Template(name);
    auto* e = t->AddComponent<EffectPar>();
    e->particles.emplace_back(kit.Child(t, "Particles"));
    kit.Model(t, "Flash", look);
    return e;
}

// Builds a template whose pieces stand as a flat wall at z 0, filled three to a row from the
// bottom up. Each piece is listed in the BarrierBreak in index order, so entry i is the child
// named "Piece" plus i. A count of zero would leave that list empty.
BarrierBreak* Debris(Kit& kit, const char* name, std::string_view pieceMesh, int pieces) {
    engine::Object* t = kit.Template(name);
    auto* b = t->AddComponent<BarrierBreak>();
    for (int i = 0; i < pieces; ++i) {
        // The division is done on integers before the cast, so y is a whole row number. Piece 5
        // gets x = 1 and y = 1, which the next line places at (0.8, 1.3, 0).
        float x = static_cast<float>(i % 3) - 1, y = static_cast<float>(i / 3);
        engine::Object* piece = kit.Model(t, "Piece" + std::to_string(i), pieceMesh, {x * 0.8f, 0.5f + y * 0.8f, 0});
        piece->AddComponent<PieceBreak>()->renderer = piece;
        b->piece.emplace_back(piece);
    }
    return b;
}

}  // namespace

// Every prefab slot set here points into a template made by the kit: most hold the component, the
// two fires hold the object itself.
void BuildEffectTemplates(Kit& kit, MngPool& pool) {
    pool.effReloadBulletPrefab = Effect(kit, "EffReloadBullet", models::kEffReload);
    pool.effShootPrefab = Effect(kit, "EffShoot", models::kEffMuzzleFlash);
    pool.effBulletHitPrefab = Effect(kit, "EffBulletHit", models::kEffBulletHit);
    pool.effBomb1Prefab = Effect(kit, "EffBomb1", models::kEffBombSmall);
    pool.effBomb2Prefab = Effect(kit, "EffBomb2", models::kEffBombMedium);
    pool.effBomb3Prefab = Effect(kit, "EffBomb3", models::kEffBombLarge);
    pool.effBreak1Prefab = Effect(kit, "EffBreak1", models::kEffStoneChips);
    pool.effBreak2Prefab = Effect(kit, "EffBreak2", models::kEffStoneBlocks);
    pool.effBreak3Prefab = Effect(kit, "EffBreak3", models::kEffCollapse);
    pool.effBreakBulletPrefab = Effect(kit, "EffBreakBullet", models::kEffBulletBreak);

    // The fires carry no EffectPar, and their look is set on the template root instead of a
    // "Flash" child.
    engine::Object* fire1 = kit.Template("Fire1");
    kit.SetLook(fire1, models::kEffFireSmall);
    pool.fire1Prefab = fire1;
    engine::Object* fire2 = kit.Template("Fire2");
    kit.SetLook(fire2, models::kEffFireLarge);
    pool.fire2Prefab = fire2;

    // Nine pieces fill three rows, six fill two, and four leave one piece alone on the second row,
    // at the left.
    pool.glassBreakPrefab = Debris(kit, "GlassBreak", models::kGlassShard, 9);
    pool.squareBreakPrefab = Debris(kit, "SquareBreak", models::kCratePlank, 6);
    pool.targetBreakPrefab = Debris(kit, "TargetBreak", models::kTargetPiece, 4);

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
        // The text sits on a child while anim refers to the root, so moving or scaling the root
        // carries the text along.
        engine::Object* textObject = kit.Child(popup, "Text");
        e->text = textObject->AddComponent<TextUIOverflow>();
        e->anim = popup;
    }
    pool.addPowerPrefab = popup->GetComponent<EffAddPower>();
}

}  // namespace trailshot::content
