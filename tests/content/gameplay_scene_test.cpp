/*
 * Loads the authored scene, mostly with an empty or tiny level, and checks what that scene brings
 * by itself: hub wiring, template lists, models, and how balloons show. Each test owns a
 * GameWorld; Build writes the level text and loads the scene, after which the test reads the
 * result through Pool, Logic and Finish. Load builds again from the level already written, so a
 * test can compare two loads.
 */
#include "tests/content/game_world.hpp"

#include "content/models/models.hpp"
#include "content/pool_templates.hpp"
#include "engine/view/mesh_library.hpp"
#include "game/run/targets.hpp"
#include "game/base/text_overflow.hpp"
#include "game/level/level_check.hpp"
#include "game/run/bullets.hpp"
#include "game/run/hazards.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"

#include <gtest/gtest.h>

#include <set>

namespace trailshot {
namespace {

using testing::GameWorld;

TEST(GameplayScene, HubPoolsAndAuthoredObjectsAreInPlace) {
    GameWorld game;
    game.Build("{}");
    ASSERT_NE(Mng::ins, nullptr);
    MngPool& pool = game.Pool();
    for (auto* parent : {&pool.mapParent, &pool.bulletPlayerParent, &pool.bulletShootParent, &pool.effParent,
                         &pool.barrierParent, &pool.itemParent})
        EXPECT_TRUE(parent->IsSet());
    EXPECT_TRUE(Mng::ins->ui && Mng::ins->ui->uiPlay);
    MngLogic& logic = game.Logic();
    EXPECT_TRUE(logic.player && logic.finish && logic.water && logic.light && logic.listGunFinish && logic.parabolaRoot);
    EXPECT_NE(logic.finish->Find("FinishLine"), nullptr);
    EXPECT_EQ(logic.finish->Find("FinishLine")->Tag(), "FinishLine");
    EXPECT_TRUE(logic.player->bulletBegin && logic.player->powerText);
    EXPECT_FALSE(logic.isPlay);
    EXPECT_EQ(game.world.LayerFromName("Ground"), content::kGroundLayer);
}

TEST(GameplayScene, TemplateListsMatchWhatLevelFilesMayUse) {
    GameWorld game;
    game.Build("{}");
    MngPool& pool = game.Pool();
    // Two independent counts meet here: one declared for level checking, one taken from the loaded
    // lists. If a template is added on one side alone, the check would reject indexes that exist
    // or accept ones that don't.
    TemplateCounts shipped = ShippedTemplateCounts();
    TemplateCounts actual = pool.Counts();
    EXPECT_EQ(actual.map, content::kTrackTemplateCount);
    EXPECT_EQ(actual.map, shipped.map);
    EXPECT_EQ(actual.gunBarrier1, shipped.gunBarrier1);
    EXPECT_EQ(actual.magazineGun, shipped.magazineGun);
    EXPECT_EQ(actual.gunBarrier2, shipped.gunBarrier2);
    EXPECT_EQ(actual.pistolSlots, shipped.pistolSlots) << "lint checks volleys against these";
    EXPECT_EQ(actual.magazineSlots, shipped.magazineSlots);
    EXPECT_EQ(game.Finish().towerPrefab.size(), 4u);

    // Both gun kinds feed one set, so a size passes if either list offers it. Other sizes may
    // exist too.
    std::set<std::size_t> slotCounts;
    for (auto& p : pool.gunBarrier1Prefab) slotCounts.insert(p->posBullets.size());
    for (auto& m : pool.magazineGunPrefab) slotCounts.insert(m->posBullets.size());
    for (std::size_t wanted : {5u, 6u, 7u}) EXPECT_TRUE(slotCounts.count(wanted)) << wanted << " slots";

    // The turn piece's child layout the builder relies on.
    engine::Object* turn = pool.mapPrefab[10].Get();
    // The child counts are asserted before Child(1) and its Child(0) are used, so a changed
    // template stops the test there.
    ASSERT_GE(turn->ChildCount(), 2u);
    EXPECT_EQ(turn->Child(1)->Tag(), "Right");
    ASSERT_GE(turn->Child(1)->ChildCount(), 1u);
    // The template is authored as a right turn. A first left turn negates the x of this pivot,
    // giving -4.747896, 0, -4.747896, so a change here also moves the built turns.
    EXPECT_EQ(turn->Child(1)->Child(0)->LocalPosition(), engine::Vec3(4.747896f, 0, -4.747896f));
    // ... reached by name: the corner the builder mirrors, the trigger it retags, the pivot the runner turns on.
    const TurnPiece* piece = turn->GetComponent<TurnPiece>();
    ASSERT_NE(piece, nullptr);
    // Compares addresses, so the component's references and the child positions must lead to the
    // same objects; an equal copy elsewhere would fail.
    EXPECT_EQ(piece->corner.Get(), turn->Child(0));
    ASSERT_TRUE(piece->trigger);
    EXPECT_EQ(&piece->trigger->GetObject(), turn->Child(1));
    EXPECT_EQ(piece->trigger->pivot.Get(), turn->Child(1)->Child(0));

    for (auto& t : game.Finish().towerPrefab) {
        EXPECT_GE(t->towerSmalls.size(), 3u);
        for (auto& part : t->towerSmalls) EXPECT_EQ(part->stateTowers.size(), 3u);
    }
}

TEST(GameplayScene, ReloadingStartsWithFreshEmptyPools) {
    GameWorld game;
    game.Build(R"({"itemBullet": [{"pos": {"z": 5}}], "map": [{"index": 0, "size": 10}]})");
    // One pickup is enough to show a leak: if the second load kept the old pool, the count below
    // would be 2.
    EXPECT_EQ(game.Pool().bulletItems.size(), 1u);
    game.Load();
    EXPECT_EQ(game.Pool().bulletItems.size(), 1u) << "the old scene's pool and pickups are gone";
    EXPECT_EQ(game.Pool().mapParent->ChildCount(), 2u) << "one road piece and the castle";
}

// Every look of the scene and its templates names a model that exists: an effect, a debris piece
// or a prop without one would simply not be drawn.
TEST(GameplayScene, EveryLookNamesAModel) {
    GameWorld game;
    game.Build("{}");
    engine::MeshLibrary library;
    models::RegisterModels(library);
    std::vector<Look*> looks;
    const auto collect = [&](const engine::Object* o) {
        std::vector<Look*> found;
        // Passing true includes inactive children, which matters because some looks start hidden,
        // such as balloons before their drop.
        o->GetComponentsInChildren<Look>(found, true);
        looks.insert(looks.end(), found.begin(), found.end());
    };
    for (std::size_t i = 0; i < game.world.RootCount(); ++i) collect(game.world.Root(i));
    // Templates are held apart from the scene roots, so walking the roots alone would miss what is
    // spawned later.
    for (std::size_t i = 0; i < game.world.TemplateCount(); ++i) collect(game.world.TemplateAt(i));
    EXPECT_GT(looks.size(), 50u) << "the templates are walked too";
    // A set names a missing model once however many looks use it. Looks with an empty mesh name
    // are left out of the check.
    std::set<std::string> missing;
    for (const Look* look : looks)
        if (!look->mesh.empty() && !library.FindMesh(look->mesh).Valid()) missing.insert(look->mesh);
    // The message is evaluated only when the expectation fails, so begin() is not dereferenced on
    // an empty set.
    EXPECT_TRUE(missing.empty()) << "no model named " << *missing.begin();
    for (const auto& effect : {game.Pool().effBulletHitPrefab, game.Pool().effBreakBulletPrefab, game.Pool().effShootPrefab})
        EXPECT_NE(effect->GetObject().FindChild("Flash"), nullptr) << effect->GetObject().Name() << " shows a flash";
}

// A balloon cluster shows only its weight until its gun drops the balloons into view, and a
// popped balloon is gone: no model draws all five at all times.
TEST(GameplayScene, BalloonsShowFromTheirDropUntilTheyPop) {
    GameWorld game;
    game.Build(R"({"balloon": [{"pos": {"x": 0, "y": 0, "z": 20}, "angle": 0}]})");
    ASSERT_EQ(game.Pool().balloons.size(), 1u);
    Balloons& cluster = *game.Pool().balloons[0];
    std::vector<Look*> looks;
    // Passing false leaves inactive children out, so this counts what is shown at this moment.
    cluster.GetObject().GetComponentsInChildren<Look>(looks, false);
    ASSERT_EQ(looks.size(), 1u) << "only the weight before the gun is reached";
    EXPECT_NE(looks[0]->mesh, models::kBalloonCluster);
    cluster.Display();
    // Emptied so that the look found before the drop cannot be counted twice in the six expected
    // next.
    looks.clear();
    cluster.GetObject().GetComponentsInChildren<Look>(looks, false);
    EXPECT_EQ(looks.size(), 6u) << "the weight and five balloons";
}

}  // namespace
}  // namespace trailshot
