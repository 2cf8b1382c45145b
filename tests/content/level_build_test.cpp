/*
 * Feeds level JSON through the whole build and compares the resulting objects with positions,
 * links and counts worked out by hand. Saved progress, the turn checkpoint and edit switches are
 * read while building, so tests set them before Build, Load or LoadAuthored finishes the job.
 * Results are then read from the pools, which hold the created elements in entry order, and from
 * MngLogic, which holds the finish, castle, turns and run length. Log captures are opened before
 * the build, because the later groups also count the reported errors. The sections go from
 * starting values, through normal building and replays, to faulty level data.
 */
#include "tests/content/game_world.hpp"

#include "engine/core/camera.hpp"
#include "engine/physics/shape_colliders.hpp"
#include "engine/util/log.hpp"
#include "engine/util/random.hpp"
#include "engine/util/text_file.hpp"
#include "game/base/text_overflow.hpp"
#include "game/finish/tower.hpp"
#include "game/build/gen_data.hpp"
#include "game/run/bullets.hpp"
#include "game/run/player.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace trailshot {
namespace {

using testing::GameWorld;

// Checks the axes one by one within 0.001, so a failure shows which axis is off. Angles are not
// wrapped: 359.9999 against 0 would fail although they describe the same direction.
void ExpectNear(const engine::Vec3& a, const engine::Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}
// Heading in degrees as the engine reports it. Expected values are written in the 0 to 360 form,
// 270 for example and not -90, because the comparison is a plain difference.
float Yaw(const engine::Object& o) { return o.EulerAngles().y; }

// --- Start of a level ---

TEST(LevelStart, FreshInstallStartsWithNoExtraBulletsAndPower100) {
    GameWorld game;
    game.Build("{}");
    MngLogic& logic = game.Logic();
    EXPECT_EQ(logic.bulletInfo, 0);
    EXPECT_TRUE(logic.player->bullets.empty());
    EXPECT_EQ(logic.powerInfo, 100);
    EXPECT_EQ(logic.indexBullet, 0);
    EXPECT_EQ(logic.player->powerText->text, "100");
}

TEST(LevelStart, UpgradesGiveStartingBulletsAndPower) {
    GameWorld game;
    // Progress has to be set before Build, since the starting bullets and power are worked out
    // during the load.
    game.Progress().Set(saved::kLvBullet, 3);
    game.Progress().Set(saved::kLvPower, 10);
    game.Build("{}");
    MngLogic& logic = game.Logic();
    EXPECT_EQ(logic.bulletInfo, 3);
    ASSERT_EQ(logic.player->bullets.size(), 3u);
    // The bullets form a chain: the first follows the runner's own bulletBegin, and a later one
    // follows its predecessor, so bullet 2 has bullet 1 as target. A wrong link would detach
    // everything behind it.
    EXPECT_EQ(logic.player->bullets[0]->target.Get(), logic.player->bulletBegin.Get());
    EXPECT_EQ(logic.player->bullets[2]->target.Get(), logic.player->bullets[1].Get());
    EXPECT_EQ(logic.powerInfo, 200) << "upgrade level 10 starts at power 200";
    // Power 200 is the lowest value that gives skin 1, and the starting bullets must already wear
    // it.
    EXPECT_EQ(logic.indexBullet, 1);
    for (auto& b : logic.player->bullets) EXPECT_EQ(b->IndexSkin(), 1);
}

TEST(LevelStart, PowerSkinTableAndFloor) {
    struct Case {
        int start, change, power, skin;
    };
    // The rows agree with skin = power / 100 - 1 in whole numbers, held between 0 and 5: 299 gives
    // 2 - 1 = 1, 300 gives 2, and 5000 stops at 5. Power itself stops at 0, so 150 - 1000 ends at
    // 0. The rows sit on both sides of the thresholds to catch an off-by-one.
    const Case cases[] = {{150, -1000, 0, 0}, {100, 99, 199, 0}, {100, 100, 200, 1}, {100, 199, 299, 1},
                          {100, 200, 300, 2}, {100, 499, 599, 4}, {100, 500, 600, 5}, {100, 4900, 5000, 5},
                          {0, -1, 0, 0}};
    GameWorld game;
    game.Build("{}");
    MngLogic& logic = game.Logic();
    for (const Case& c : cases) {
        // Writing the start value directly lets the cases share one runner without a rebuild. It
        // also means the skin must be able to go down: the last row follows one that ended at skin
        // 5.
        logic.powerInfo = c.start;
        logic.ChangePower(c.change, false);
        EXPECT_EQ(logic.powerInfo, c.power) << c.start << " + " << c.change;
        EXPECT_EQ(logic.indexBullet, c.skin) << c.power;
        EXPECT_EQ(logic.player->bulletBegin->IndexSkin(), c.skin);
        EXPECT_EQ(logic.player->powerText->text, std::to_string(c.power));
    }
}

TEST(LevelStart, OnlyALaterPowerChangeReskinsPickupsEvenCollectedOnes) {
    GameWorld game;
    game.Progress().Set(saved::kLvPower, 10);  // the start reaches skin 1
    game.Build(R"({"itemBullet": [{"pos": {"z": 3}}, {"pos": {"z": 4}}]})");
    MngLogic& logic = game.Logic();
    auto& items = game.Pool().bulletItems;
    ASSERT_EQ(items.size(), 2u);
    // Taken from the built pickup instead of being assumed, so the check below is about the call
    // changing nothing, whatever skin the build gave.
    const int before = items[0]->IndexSkin();
    items[1]->GetObject().SetActive(false);  // already picked up
    logic.ChangePower(100, true);            // as the creation step calls it
    // The start is 200, so adding 100 makes 300, the first power with skin 2.
    EXPECT_EQ(logic.indexBullet, 2);
    EXPECT_EQ(items[0]->IndexSkin(), before) << "the creation step's call leaves pickups alone";
    logic.ChangePower(0, false);  // as a power gate calls it
    // The change of 0 keeps power at 300 and the index at 2, so the new skin comes from the call
    // itself and not from crossing a threshold.
    EXPECT_EQ(items[0]->IndexSkin(), 2);
    EXPECT_EQ(items[1]->IndexSkin(), 2) << "hidden pickups are re-skinned too";
}

// --- Building ---

TEST(LevelBuild, EmptyDocumentBuildsNothingButTheCastleAndWater) {
    GameWorld game;
    // Opened before Build because messages logged during the load would otherwise be missed.
    engine::Log::Capture log;
    game.Build("{}");
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    MngPool& pool = game.Pool();
    EXPECT_EQ(pool.mapParent->ChildCount(), 1u) << "only the castle";
    EXPECT_EQ(pool.barrierParent->ChildCount(), 0u);
    EXPECT_EQ(pool.itemParent->ChildCount(), 0u);
    MngLogic& logic = game.Logic();
    ExpectNear(logic.finish->Position(), {0, 0, 100}, "the finish stays where the scene put it");
    // A level supplies x and z only; the height of -4.5 and the y scale of 1 belong to the scene.
    // With no water entry, x and z become 0 for position and scale alike.
    ExpectNear(logic.water->Position(), {0, -4.5f, 0}, "water");
    ExpectNear(logic.water->LocalScale(), {0, 1, 0}, "water scale");
    // The run length comes from turn and run-end pieces, not from the finish object, so it stays 0
    // even though the finish stands at z 100.
    EXPECT_EQ(logic.metters, 0);
    EXPECT_TRUE(logic.turns.empty());
}

// One of everything, with cross-references of every kind.
constexpr const char* kFixture = R"({
  "map": [
    {"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 40},
    {"index": 1, "pos": {"x": 0, "y": 0, "z": 10}, "isLeft": true},
    {"index": 1, "pos": {"x": 0, "y": 0, "z": 20}, "isLeft": false},
    {"index": 2, "pos": {"x": 0, "y": 0, "z": 25}, "angle": 0},
    {"index": 3, "pos": {"x": 0, "y": 0, "z": 30}, "angle": 45},
    {"index": 10, "pos": {"x": 0, "y": 0, "z": 40.5}, "isLeft": false},
    {"index": 12, "pos": {"x": 20, "y": 0, "z": 40.5}, "angle": 90},
    {"index": 4, "pos": {"x": 30.7, "y": 0, "z": 40.5}, "angle": 90}
  ],
  "itemBullet": [{"pos": {"x": 1.5, "y": 0, "z": 3}, "angle": {"x": 10, "y": 20, "z": 30}}],
  "portPower": [
    {"pos": {"x": -1.6, "y": 0, "z": 8}, "angle": 0, "stateMove": 0, "center": 0, "power": 20, "couple": 1},
    {"pos": {"x": 1.6, "y": 0, "z": 8}, "angle": 0, "stateMove": -1, "center": 0.5, "power": -10, "couple": 0},
    {"pos": {"x": 0, "y": 0, "z": 12}, "angle": 0, "stateMove": 1, "center": 12, "power": 5}
  ],
  "saw": [{"pos": {"x": 1, "y": 0, "z": 14}, "stateMove": -1, "center": 0.25}],
  "nail": [{"pos": {"x": 2, "y": 0, "z": 15}}],
  "nailBoard": [{"pos": {"x": 0, "y": 0, "z": 16}, "angle": 30}],
  "bulkhead": [
    {"pos": {"x": 0, "y": 0, "z": 17}, "angle": 0, "scale": 2.5, "isLeft": false},
    {"pos": {"x": 0, "y": 0, "z": 18}, "angle": 0, "scale": 1, "isRight": true},
    {"pos": {"x": 0, "y": 0, "z": 19}, "angle": 0, "scale": 1, "isLeft": 1, "isRight": 1},
    {"pos": {"x": 0, "y": 0, "z": 21}, "angle": 0, "scale": 1}
  ],
  "turntable": [{"pos": {"x": 0, "y": 0, "z": 22}, "count": 4, "isBullet": true}],
  "glass": [{"pos": {"x": 0, "y": 1, "z": 24}, "angle": 0, "hp": 3}],
  "square": [{"pos": {"x": 0, "y": 0, "z": 26}, "angle": 90, "hp": 5}],
  "targetShoot": [{"pos": {"x": 0, "y": 0, "z": 27}, "angle": 180}],
  "boss": [{"pos": {"x": 0, "y": 0, "z": 28}, "angle": 180, "count": 6}],
  "balloon": [{"pos": {"x": 0, "y": 0, "z": 29}, "angle": 0}],
  "gunBarrier1": [
    {"index": 0, "pos": {"x": 4.5, "y": 0, "z": 20}, "angle": 0, "isLeft": false, "targetCount": 2, "gunCouple": 1,
     "target": {"type": 0, "index": 0}},
    {"index": 2, "pos": {"x": -4.5, "y": 0, "z": 20}, "angle": 180, "isLeft": true, "targetCount": 5, "gunCouple": 0,
     "target": {"type": 1, "index": 0}},
    {"index": 1, "pos": {"x": 4.5, "y": 0, "z": 26}, "angle": 0, "isLeft": false, "targetCount": 3,
     "target": {"type": 2, "index": 0}},
    {"index": 3, "pos": {"x": 4.5, "y": 0, "z": 27}, "angle": 0, "isLeft": false, "targetCount": 7,
     "target": {"type": 4, "index": 0}}
  ],
  "magazineGuns": [
    {"index": 1, "pos": {"x": -1.6, "y": 0, "z": 31}, "angle": 0},
    {"index": 3, "pos": {"x": 1.6, "y": 0, "z": 31}, "angle": 0}
  ],
  "gunBarrier2": [
    {"index": 0, "pos": {"x": 5, "y": 0, "z": 33}, "angle": 0, "target": {"type": 3, "index": 0}, "magazine": [1, 0]},
    {"index": 1, "pos": {"x": 5, "y": 0, "z": 35}, "angle": 0, "target": {"type": 0, "index": 0}, "magazine": []}
  ],
  "water": {"pos": {"x": 3, "z": 50}, "scale": {"x": 12, "z": 20}, "note": "kept for the exporter"}
})";

// Builds the shared level above for the tests that examine it. GoogleTest constructs a new fixture
// object for each test, so every one of them gets its own world and log, and a change made in one
// cannot reach the next.
class FixtureBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the build because the castle is chosen during it. The last number of this
        // history, 3, is the model that must appear.
        game.Progress().Set(saved::kIndexTower, "2 0 3");
        game.Build(kFixture);
    }
    GameWorld game;
    engine::Log::Capture log;  // started before the build: nothing may be reported
};

TEST_F(FixtureBuild, ReportsNothing) { EXPECT_EQ(log.Errors(), 0) << log.Text(); }

TEST_F(FixtureBuild, TrackPiecesRunLengthAndFinish) {
    MngPool& pool = game.Pool();
    MngLogic& logic = game.Logic();
    // Seven pieces (the finish entry creates none) and the castle.
    ASSERT_EQ(pool.mapParent->ChildCount(), 8u);
    // Children follow the order of the map entries, which is why the indexes below match the
    // fixture's rows up to the turn at 5. The finish entry at row 6 adds no child, so rows after
    // it would be shifted by one.
    engine::Object* road = pool.mapParent->Child(0);
    EXPECT_EQ(road->Name(), "Road (Clone)");
    ExpectNear(road->LocalScale(), {8, 1, 40}, "straight piece scale");
    engine::Object* halfLeft = pool.mapParent->Child(1);
    engine::Object* halfRight = pool.mapParent->Child(2);
    EXPECT_TRUE(halfLeft->GetComponent<LineHalf>()->isLeft) << "isLeft true calls Init(true)";
    EXPECT_FALSE(halfRight->GetComponent<LineHalf>()->isLeft);
    ExpectNear(halfRight->GetComponent<LineHalf>()->border->LocalPosition(), {0.09375f, 0, 0},
               "isLeft false leaves the template's state (no Init)");
    // The fixture asks for 45 degrees on this entry, so a yaw of 0 shows that the angle is not
    // applied to piece 3.
    EXPECT_NEAR(Yaw(*pool.mapParent->Child(4)), 0, 1e-3) << "piece 3 keeps the template's rotation";

    ASSERT_EQ(logic.turns.size(), 1u);
    EXPECT_EQ(logic.turns[0].Get(), pool.mapParent->Child(5));
    EXPECT_EQ(logic.turns[0]->Child(1)->Tag(), "Right");
    // The turn closes a stretch along z worth 40, and the piece with index 4 closes one along x
    // worth 30. The finish at x 20 plays no part in the sum.
    EXPECT_NEAR(logic.metters, 70.0f, 1e-3) << "(40.5 - 0 - 0.5) + (30.7 - 0 - 0.7)";

    ExpectNear(logic.finish->Position(), {20, 0, 40.5f}, "index 12 is the finish entry");
    EXPECT_NEAR(Yaw(*logic.finish), 90, 1e-3);
}

TEST_F(FixtureBuild, ElementsGetTheirParameters) {
    MngPool& pool = game.Pool();
    // The list holds pickups wherever they hang. The track pickup sits under itemParent, while the
    // turntable's four sit under the table itself, so a walk over itemParent alone would find
    // fewer.
    ASSERT_EQ(pool.bulletItems.size(), 5u) << "one track pickup and four on the turntable";
    engine::Object& pickup = pool.bulletItems[0]->GetObject();
    EXPECT_EQ(pickup.Parent(), pool.itemParent.Get());
    ExpectNear(pickup.Position(), {1.5f, 0, 3}, "pickup");
    ExpectNear(pickup.EulerAngles(), {10, 20, 30}, "pickup angles");

    ASSERT_EQ(pool.powerPorts.size(), 3u);
    PowerPort& plus = *pool.powerPorts[0];
    PowerPort& minus = *pool.powerPorts[1];
    EXPECT_EQ(plus.powerValue, 20);
    EXPECT_EQ(plus.powerText->text, "+20");
    EXPECT_EQ(plus.title->text, "Power Up");
    EXPECT_EQ(minus.powerText->text, "-10");
    EXPECT_EQ(minus.stateMove, -1);
    EXPECT_FLOAT_EQ(minus.center, 0.5f);
    // Couples are set from both entries: gate 0 names 1 and gate 1 names 0. The third gate has no
    // couple key and must stay unset instead of falling back to entry 0.
    EXPECT_EQ(plus.couple.Get(), &minus);
    EXPECT_EQ(minus.couple.Get(), &plus);
    EXPECT_FALSE(pool.powerPorts[2]->couple.IsSet());

    auto saws = game.Under<Saw>(pool.barrierParent.Get());
    ASSERT_EQ(saws.size(), 1u);
    EXPECT_EQ(saws[0]->stateMove, -1);
    EXPECT_FLOAT_EQ(saws[0]->center, 0.25f);

    auto boards = game.Under<NailBoard>(pool.barrierParent.Get());
    ASSERT_EQ(boards.size(), 1u);
    ExpectNear(boards[0]->GetObject().EulerAngles(), {0, 30, 0}, "nail board angles");
    EXPECT_EQ(game.Under<Nail>(pool.barrierParent.Get()).size(), 1u) << "the turntable's nails are not here";

    auto tables = game.Under<Turntable>(pool.barrierParent.Get());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->count, 4);
    ASSERT_EQ(game.Under<BulletItem>(&tables[0]->GetObject()).size(), 4u);
    // Four items divide the circle into steps of 360 / 4 = 90 degrees, measured from +z, so item 1
    // lies on +x at radius 1.45. The disc takes child 0, which makes item 1 child 2.
    ExpectNear(tables[0]->GetObject().Child(2)->LocalPosition(), {1.45f, 0.15f, 0}, "ring item 1 at 90 degrees, on the disc (child 0 is the disc)");

    ASSERT_EQ(pool.bulkheads.size(), 4u);
    struct Sides {
        bool left, right;
    };
    // These rows follow which key is present, not its value. With isLeft in the entry, as false or
    // as 1, the left side is off and the right side on, even when isRight is there as well. With
    // isRight alone it is the reverse, and with neither key both sides are on.
    const Sides sides[] = {{false, true}, {true, false}, {false, true}, {true, true}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pool.bulkheads[i]->isLeft, sides[i].left) << "bulkhead " << i;
        EXPECT_EQ(pool.bulkheads[i]->isRight, sides[i].right) << "bulkhead " << i;
    }
    EXPECT_FLOAT_EQ(pool.bulkheads[0]->GetObject().LocalScale().x, 2.5f);
    // The bulkhead is widened by 2.5, and its border is divided by the same factor so that the
    // product remains 4.450537. Without the division the border would stretch along with the wall.
    EXPECT_FLOAT_EQ(pool.bulkheads[0]->borders[0]->LocalScale().x, 4.450537f / 2.5f);

    auto glasses = game.Under<Glass>(pool.barrierParent.Get());
    auto squares = game.Under<Square>(pool.barrierParent.Get());
    ASSERT_EQ(glasses.size(), 1u);
    ASSERT_EQ(squares.size(), 1u);
    // The entry's hp arrives as count, and the text on the pane must show the same number from the
    // start.
    EXPECT_EQ(glasses[0]->count, 3);
    EXPECT_EQ(glasses[0]->text->text, "3");
    EXPECT_EQ(squares[0]->count, 5);
    EXPECT_NEAR(Yaw(squares[0]->GetObject()), 90, 1e-3);

    auto bosses = game.Under<Boss>(pool.barrierParent.Get());
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0]->count, 6);
    EXPECT_EQ(bosses[0]->CountLast(), 6);
    EXPECT_EQ(pool.targetShoots.size(), 1u);
    EXPECT_EQ(pool.balloons.size(), 1u);

    engine::Object* water = game.Logic().water;
    // The height again comes from the scene; the level's water entry sets x and z.
    ExpectNear(water->Position(), {3, -4.5f, 50}, "water");
    ExpectNear(water->LocalScale(), {12, 1, 20}, "water scale");
    // The water entry is kept as a whole, including keys the build has no use for, so that an
    // exporter can write them back.
    EXPECT_EQ(GenData::water->value("note", ""), "kept for the exporter");
}

TEST_F(FixtureBuild, GunsGetTargetsCouplesAndMagazines) {
    MngPool& pool = game.Pool();
    auto glass = game.Under<Glass>(pool.barrierParent.Get())[0];
    auto square = game.Under<Square>(pool.barrierParent.Get())[0];
    auto boss = game.Under<Boss>(pool.barrierParent.Get())[0];

    ASSERT_EQ(pool.gunBarrier1s.size(), 4u);
    GunBarrier1& a = *pool.gunBarrier1s[0];
    GunBarrier1& b = *pool.gunBarrier1s[1];
    // The number in the name is the template index from the entry, not the gun's place in the
    // list: the second gun is built from template 2.
    EXPECT_EQ(a.GetObject().Name(), "GunBarrier1_0 (Clone)");
    EXPECT_EQ(b.GetObject().Name(), "GunBarrier1_2 (Clone)");
    EXPECT_EQ(a.targetCount, 2);
    // A target is a pair in which type picks the array and index the entry inside it. All indexes
    // in the fixture are 0, so the guns can reach different objects only if type is honoured.
    EXPECT_EQ(a.target.Get(), &glass->GetObject()) << "type 0: the pane itself";
    EXPECT_EQ(b.target.Get(), &square->GetObject()) << "type 1: the crate itself";
    EXPECT_EQ(pool.gunBarrier1s[2]->target.Get(), pool.targetShoots[0]->target.Get()) << "type 2: the board's point";
    EXPECT_EQ(pool.gunBarrier1s[3]->target.Get(), &pool.balloons[0]->GetObject()) << "type 4: the cluster itself";
    EXPECT_EQ(a.gunCouple.Get(), &b);
    EXPECT_EQ(b.gunCouple.Get(), &a);
    EXPECT_FALSE(pool.gunBarrier1s[2]->gunCouple.IsSet());
    EXPECT_FALSE(a.isLeft);
    EXPECT_TRUE(b.isLeft);
    // The slots are mirrored across z for a left gun, which puts their local z above 0. All slots
    // are checked because one left unmirrored would sit on the wrong side.
    for (auto& slot : b.posBullets) EXPECT_GT(slot->LocalPosition().z, 0) << "a left gun's slots are mirrored";
    ASSERT_TRUE(b.textBullet);
    // The label shows the entry's targetCount of 5 as a loss.
    EXPECT_EQ(b.textBullet->text, "-5");
    EXPECT_EQ(b.textBullet->color, (engine::Color{1, 0, 0, 1}));

    ASSERT_EQ(pool.magazineGuns.size(), 2u);
    auto revolvers = game.Under<GunBarrier2>(pool.barrierParent.Get());
    ASSERT_EQ(revolvers.size(), 2u);
    GunBarrier2& r = *revolvers[0];
    EXPECT_EQ(r.target.Get(), boss->target.Get()) << "type 3: the boss's point";
    ASSERT_EQ(r.magazines.size(), 2u);
    // The entry lists the magazines as [1, 0], and that order must survive: slot 0 holds magazine
    // 1. Sorting or filling by magazine number would swap them.
    EXPECT_EQ(r.magazines[0].Get(), pool.magazineGuns[1].Get());
    EXPECT_EQ(r.magazines[1].Get(), pool.magazineGuns[0].Get());
    // The link runs both ways: a magazine also knows the revolver that claimed it.
    EXPECT_EQ(pool.magazineGuns[0]->Anaconda(), &r);
    // The magazine entry has no count of its own, so the 7 comes with template 3.
    EXPECT_EQ(pool.magazineGuns[1]->textBullet->text, "-7");
    EXPECT_TRUE(revolvers[1]->magazines.empty()) << "an empty magazine list gives an empty array";
}

TEST_F(FixtureBuild, CastleFromTheHistoryFacesTheOneRightTurn) {
    MngLogic& logic = game.Logic();
    ASSERT_TRUE(logic.tower);
    EXPECT_EQ(logic.tower->GetObject().Name(), "Tower_3 (Clone)") << "history \"2 0 3\": model 3";
    EXPECT_EQ(logic.tower->countTurn, 1);
    EXPECT_FALSE(logic.tower->isLeft);
    // With a single right turn the runner ends up heading along +x, so the castle stands 62.6
    // beyond the finish on x, at 82.6.
    ExpectNear(logic.tower->GetObject().Position(), {20 + 62.6f, 0, 40.5f}, "castle");
    EXPECT_NEAR(Yaw(logic.tower->GetObject()), 0, 1e-3);
    // A history that already has entries is read and left as it was; this build must not append to
    // it.
    EXPECT_EQ(game.Progress().Get(saved::kIndexTower), "2 0 3");
}

TEST(LevelBuild, CastlePlacementByTurns) {
    struct Case {
        const char* name;
        const char* map;
        // Measured from the finish, so a case does not depend on where its own finish stands.
        engine::Vec3 offset;
        float yaw;
        bool left;
    };
    // The castle stands 62.6 past the finish in the direction of travel after all turns, with yaw
    // 0 for +x, 90 for -z, 180 for -x and 270 for +z. Two lefts, for example, turn +z into -x and
    // then -z, which gives the offset of -62.6 on z and yaw 90. In these cases left matches the
    // last turn's side and is false without a turn.
    const Case cases[] = {
        {"one right turn", R"([{"index": 10, "pos": {"z": 40}}, {"index": 11, "pos": {"x": 30, "z": 40}}])", {62.6f, 0, 0}, 0, false},
        {"one left turn", R"([{"index": 10, "pos": {"z": 40}, "isLeft": true}, {"index": 11, "pos": {"x": -30, "z": 40}}])",
         {-62.6f, 0, 0}, 180, true},
        {"two turns", R"([{"index": 10, "pos": {"z": 40}, "isLeft": true}, {"index": 10, "pos": {"x": -30, "z": 40}, "isLeft": true},
                          {"index": 11, "pos": {"x": -30, "z": 10}}])", {0, 0, -62.6f}, 90, true},
        {"right then left", R"([{"index": 10, "pos": {"z": 40}}, {"index": 10, "pos": {"x": 30, "z": 40}, "isLeft": true},
                                {"index": 11, "pos": {"x": 30, "z": 70}}])", {0, 0, 62.6f}, 270, true},
        {"no turn", R"([{"index": 11, "pos": {"z": 80}}])", {0, 0, 62.6f}, 270, false},
    };
    for (const Case& c : cases) {
        GameWorld game;
        // A case holds just the map array, so it is wrapped into a whole level object here.
        game.Build(std::string(R"({"map": )") + c.map + "}");
        MngLogic& logic = game.Logic();
        ASSERT_TRUE(logic.tower) << c.name;
        ExpectNear(logic.tower->GetObject().Position(), logic.finish->Position() + c.offset, c.name);
        EXPECT_NEAR(Yaw(logic.tower->GetObject()), c.yaw, 1e-3) << c.name;
        EXPECT_EQ(logic.tower->isLeft, c.left) << c.name;
    }
}

TEST(LevelBuild, EmptyHistoryDrawsACastleAndKeepsIt) {
    GameWorld game;
    game.Build("{}");
    std::string saved = game.Progress().Get(saved::kIndexTower);
    // One character means one model number and nothing else, no separator in front of it. The
    // expected object name below is made from it.
    ASSERT_EQ(saved.size(), 1u);
    std::string name = "Tower_" + saved + " (Clone)";
    EXPECT_EQ(game.Logic().tower->GetObject().Name(), name);
    game.Load();
    // The second load finds the number stored by the first, so it must reuse that castle and not
    // draw again.
    EXPECT_EQ(game.Logic().tower->GetObject().Name(), name) << "a second build uses the same castle";
}

TEST(LevelBuild, OnlyAFirstLeftTurnMovesCornerAndPivot) {
    GameWorld game;
    game.Build(R"({"map": [{"index": 10, "pos": {"z": 40}, "isLeft": true},
                           {"index": 10, "pos": {"x": -30, "z": 40}, "isLeft": true}]})");
    MngLogic& logic = game.Logic();
    ASSERT_EQ(logic.turns.size(), 2u);
    engine::Object* first = logic.turns[0];
    engine::Object* second = logic.turns[1];
    // The first turn is met along z, so a left one is the template mirrored in x: both the
    // corner's x scale and the pivot's x change sign.
    ExpectNear(first->Child(0)->LocalScale(), {-1.896986f, 1.896986f, 1.896986f}, "first corner");
    ExpectNear(first->Child(1)->Child(0)->LocalPosition(), {-4.747896f, 0, -4.747896f}, "first pivot");
    EXPECT_EQ(first->Child(1)->Tag(), "Left");
    ExpectNear(second->Child(0)->LocalScale(), engine::Vec3(1.896986f), "second corner keeps the template's");
    // The second left is met along -x. For that heading the template's pivot is already at the
    // inner corner, so mirroring it like the first would put it on the wrong side.
    ExpectNear(second->Child(1)->Child(0)->LocalPosition(), {4.747896f, 0, -4.747896f}, "second pivot");
    EXPECT_EQ(second->Child(1)->Tag(), "Left");
    // The first stretch gives up 0.5 at its turn, and a stretch between two turns gives up 1 in
    // all: 39.5 + 29 = 68.5.
    EXPECT_NEAR(logic.metters, (40 - 0 - 0.5f) + (30 - 1), 1e-3);
}

// A tool beside the game, or a test beside a test: each world has its own hub, pools, checkpoint
// and exporter values, whichever was made last.
TEST(LevelBuild, TwoGamesInOneProcessNeverShareTheirHubOrCheckpoint) {
    GameWorld first;
    GameWorld second;
    // Of selects the value that belongs to a given world, which is needed here because two worlds
    // are alive at once.
    UIPlay::countTurn.Of(first.world) = 1;
    UIPlay::dirTurn.Of(first.world) = {-1, 1};
    // The world made last is built first, so neither the order of creation nor the order of
    // building can hide a value that both worlds use.
    second.Build(R"({"map": [{"index": 0, "size": 10}], "water": {"note": "second"}})");
    first.Build(R"({"map": [{"index": 10, "pos": {"x": 0, "z": 40}}], "water": {"note": "first"}})");

    EXPECT_NE(&first.Hub(), &second.Hub());
    EXPECT_EQ(first.Logic().turns.size(), 1u);
    EXPECT_TRUE(second.Logic().turns.empty());
    // A checkpoint of 1 restarts the runner before the first turn, so the number of turns behind
    // it is 0.
    EXPECT_EQ(first.Logic().player->countTurn, 0) << "the first game's checkpoint restarted its own runner";
    EXPECT_EQ(UIPlay::countTurn.Of(first.world), -1) << "and was used once";
    EXPECT_EQ(UIPlay::countTurn.Of(second.world), -1) << "the second game never saw it";
    EXPECT_EQ(GenData::water.Of(first.world).value("note", ""), "first");
    EXPECT_EQ(GenData::water.Of(second.world).value("note", ""), "second");

    // The addresses are kept before stepping, so that a step which replaces or redirects a hub
    // shows up as a changed pointer.
    Mng* hubs[] = {&first.Hub(), &second.Hub()};
    second.Step();
    first.Step();
    EXPECT_EQ(&first.Hub(), hubs[0]) << "stepping one world leaves the other's hub alone";
    EXPECT_EQ(&second.Hub(), hubs[1]);
    EXPECT_NE(first.Pool().mapParent.Get(), second.Pool().mapParent.Get());
}

// A later turn is met with whatever heading the turns before it left: its pivot stands at the inner
// corner for that heading and side, its corner model opens on the way in and out, and a turn met
// along x has its trigger across that road, its near face where the template's box is met.
TEST(LevelBuild, LaterTurnsFaceTheWayTheRunnerComes) {
    constexpr float a = 4.747896f;
    struct Case {
        const char* name;
        bool firstLeft, secondLeft;
        engine::Vec3 pivot;
        float cornerYaw;
        float triggerX;  // the box's centre
    };
    // The pivot's x sign depends on where the runner comes from, its z sign on where it goes.
    // After a right turn the runner moves along +x and arrives from the -x side, so x is -a;
    // turning right again leads to -z, so z is -a, while turning left leads to +z and gives +a.
    // After a first left both signs are reversed.
    const Case cases[] = {
        {"right, right", false, false, {-a, 0, -a}, 90, -2.95f},
        {"right, left", false, true, {-a, 0, a}, 180, -2.95f},
        {"left, right", true, false, {a, 0, a}, 270, 2.95f},
        {"left, left", true, true, {a, 0, -a}, 0, 2.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld game;
        // The second turn has to lie on the side the first one leads to, otherwise the stretch
        // between them would run against the heading.
        const float x = c.firstLeft ? -30.0f : 30.0f;
        game.Build(std::string(R"({"map": [{"index": 10, "pos": {"z": 40}, "isLeft": )") + (c.firstLeft ? "true" : "false") +
                   R"(}, {"index": 10, "pos": {"x": )" + std::to_string(x) + R"(, "z": 40}, "isLeft": )" +
                   (c.secondLeft ? "true" : "false") + "}]}");
        // With at, a missing second turn throws and fails the test instead of reading past the
        // end.
        engine::Object* second = game.Logic().turns.at(1);
        ExpectNear(second->Child(1)->Child(0)->LocalPosition(), c.pivot, "pivot");
        EXPECT_NEAR(Yaw(*second->Child(0)), c.cornerYaw, 1e-3);
        auto* box = second->Child(1)->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The box is thin along x, the direction of travel, and wide along z. Its centre lies on
        // the side of arrival: for a runner moving along +x the near face is at -2.95 - 0.25 =
        // -3.2.
        ExpectNear(box->size, {0.5f, 3, 6.4f}, "across the road along x");
        EXPECT_NEAR(box->center.x, c.triggerX, 1e-3);
        EXPECT_EQ(second->Child(1)->Tag(), c.secondLeft ? "Left" : "Right");
    }
}

// The run length adds every stretch along its own axis, however many turns there are.
TEST(LevelBuild, RunLengthOverThreeTurns) {
    GameWorld game;
    game.Build(R"({"map": [{"index": 10, "pos": {"z": 40}}, {"index": 10, "pos": {"x": 30, "z": 40}},
                           {"index": 10, "pos": {"x": 30, "z": 10}, "isLeft": true}, {"index": 4, "pos": {"x": 50, "z": 10}}]})");
    // Right, right, left gives the headings +x, -z and +x, so the third stretch runs from z 40
    // down to 10 and still counts as positive. The parts are 39.5 + 29 + 29 + 19.3 = 116.8.
    EXPECT_NEAR(game.Logic().metters, (40 - 0.5f) + (30 - 1) + (30 - 1) + (20 - 0.7f), 1e-3);
}

// A replay after right, right, left restarts before the third turn looking down -z, and hides
// what lies behind on each stretch by that stretch's own direction.
TEST(LevelBuild, ReplayAfterMixedTurnsFacesTheStretchItRestartsOn) {
    GameWorld game;
    // Checkpoint 3 means the restart is just before the third turn, with two turns already behind
    // the runner.
    UIPlay::countTurn.Of(game.world) = 3;
    UIPlay::dirTurn.Of(game.world) = {-1, -1};
    UIPlay::yReload.Of(game.world) = 0;
    game.Build(R"({"map": [{"index": 10, "pos": {"z": 40}}, {"index": 10, "pos": {"x": 30, "z": 40}},
                           {"index": 10, "pos": {"x": 30, "z": 10}, "isLeft": true}],
                   "saw": [{"pos": {"x": 30, "z": 20}}, {"pos": {"x": 30, "z": 5}}, {"pos": {"x": 10, "z": 40}}]})");
    MngLogic& logic = game.Logic();
    // The third turn stands at z 10 and the runner moves toward smaller z, so 8 before it is 10 +
    // 8 = 18. Subtracting, as for a stretch along +z, would place it beyond the turn.
    ExpectNear(logic.player->GetObject().Position(), {30, 0, 18}, "runner: 8 before the last turn passed, along -z");
    engine::Camera* camera = engine::Camera::Main(game.world);
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(Yaw(camera->GetObject()), 175, 1e-3) << "heading 180, the camera's 5 to the left";
    EXPECT_NEAR(Yaw(*logic.light), 180, 1e-3);
    auto saws = game.Under<Saw>(game.Pool().barrierParent.Get());
    // The three saws lie between z 40 and 10 on the third stretch, past its turn, and on the
    // second stretch. Comparing with one fixed axis or sign would get at least one of them wrong.
    ASSERT_EQ(saws.size(), 3u);
    EXPECT_FALSE(saws[0]->GetObject().ActiveSelf()) << "on the third stretch, before the third turn";
    EXPECT_TRUE(saws[1]->GetObject().ActiveSelf()) << "beyond it";
    EXPECT_FALSE(saws[2]->GetObject().ActiveSelf()) << "on the second stretch";
}

TEST(LevelBuild, ReplayRestartsAtTheTurnCheckpointOnce) {
    GameWorld game;
    // Set after the world is made, since these values belong to a world, and before Build, which
    // uses them up.
    UIPlay::countTurn = 2;
    UIPlay::dirTurn = {1, 1};
    UIPlay::yReload = 0.5f;
    game.Build(R"({
      "map": [{"index": 10, "pos": {"x": 0, "z": 40}}, {"index": 10, "pos": {"x": 30, "z": 40}}],
      "boss": [{"pos": {"x": 1, "z": 20}, "count": 1}, {"pos": {"x": 20, "z": 41}, "count": 1},
               {"pos": {"x": 40, "z": 41}, "count": 1}, {"pos": {"x": 5, "z": 20}, "count": 1}],
      "saw": [{"pos": {"x": -3.2, "z": 40}}, {"pos": {"x": 29, "z": 43.2}}, {"pos": {"x": 31, "z": 40}}]
    })");
    MngLogic& logic = game.Logic();
    Player& player = *logic.player;
    // The second turn is at x 30, so the runner restarts at 30 - 8 = 22, raised to the height
    // stored in yReload.
    ExpectNear(player.GetObject().Position(), {30 - 8, 0.5f, 40}, "runner: (T1.x - 8, h, T1.z)");
    engine::Camera* camera = engine::Camera::Main(game.world);
    ASSERT_NE(camera, nullptr);
    // With the runner heading along +x, this is 12 behind it, 8 above it and 1.8 to its right.
    ExpectNear(camera->GetObject().Position(), {22 - 12, 8.5f, 40 - 1.8f}, "camera: (R.x - 12, R.y + 8, R.z - 1.8)");
    EXPECT_NEAR(camera->GetObject().EulerAngles().x, 15, 1e-3);
    // This comes to 85, which is the heading of 90 less the camera's own 5 degrees.
    EXPECT_NEAR(Yaw(camera->GetObject()), 90 * 2 - 95, 1e-3);
    EXPECT_NEAR(Yaw(*logic.light), 90, 1e-3) << "90 * 2 - 90";
    // On a stretch along x the line the runner keeps to is a z value, so xGround holds the turn's
    // z of 40 despite its name.
    EXPECT_FLOAT_EQ(player.xGround, 40);
    EXPECT_EQ(player.dirTurn, (TurnDirection{1, 1}));
    EXPECT_EQ(player.countTurn, 1);
    EXPECT_EQ(UIPlay::countTurn, -1) << "the checkpoint is used once";

    MngPool& pool = game.Pool();
    auto bosses = game.Under<Boss>(pool.barrierParent.Get());
    ASSERT_EQ(bosses.size(), 4u);
    // Hiding needs both a place along a stretch already passed and a distance of at most 3.2 from
    // its middle. The boss at x 1 meets both, while the one at x 5 with the same z is too far to
    // the side.
    EXPECT_FALSE(bosses[0]->GetObject().ActiveSelf()) << "on the first stretch";
    EXPECT_FALSE(bosses[1]->GetObject().ActiveSelf()) << "on the second stretch, before turn 1";
    EXPECT_TRUE(bosses[2]->GetObject().ActiveSelf()) << "past turn 1";
    EXPECT_TRUE(bosses[3]->GetObject().ActiveSelf()) << "beside the first stretch, outside its width";
    auto saws = game.Under<Saw>(pool.barrierParent.Get());
    EXPECT_FALSE(saws[0]->GetObject().ActiveSelf()) << "bounds are inclusive: x = T0.x - w";
    // This saw is at x 29, ahead of the runner at 22, and is hidden all the same: the limit is the
    // turn at x 30, not the runner's position.
    EXPECT_FALSE(saws[1]->GetObject().ActiveSelf()) << "z = T1.z + w";
    EXPECT_TRUE(saws[2]->GetObject().ActiveSelf());

    // The build above set the checkpoint back to -1, so a plain reload must not use it again.
    game.Load();
    ExpectNear(game.Logic().player->GetObject().Position(), {0, 0, 0}, "the next build starts at the start");
}

TEST(EditModeBuild, StretchesPositionsAlongTheTrackOnly) {
    const char* level = R"({
      "map": [{"index": 0, "pos": {"x": 1, "z": 2}, "size": 10}, {"index": 10, "pos": {"x": 0.5, "z": 40}},
              {"index": 0, "pos": {"x": 6, "y": 1, "z": 40}, "angle": 90, "size": 20}, {"index": 11, "pos": {"x": 30, "z": 40}}],
      "itemBullet": [{"pos": {"x": 1.5, "y": 0.5, "z": 3}}],
      "saw": [{"pos": {"x": 0, "z": 10}, "stateMove": -1, "center": 0.5}],
      "bulkhead": [{"pos": {"z": 12}, "scale": 2.5}],
      "water": {"pos": {"x": 3, "z": 4}, "scale": {"x": 5, "z": 6}}
    })";
    GameWorld game;
    game.WriteLevel(1, level);
    // The switches are set on the authored logic before the level is built, because lengths and
    // positions are stretched as pieces are placed.
    game.LoadAuthored([](MngLogic& logic) {
        logic.isEditMap = true;
        logic.scaleMap = 2;
    });
    MngPool& pool = game.Pool();
    // Until the first turn the track runs along z, so z goes from 2 to 4 while the sideways x of 1
    // stays as it is.
    ExpectNear(pool.mapParent->Child(0)->Position(), {1, 0, 4}, "a piece before any turn keeps its x");
    ExpectNear(pool.mapParent->Child(0)->LocalScale(), {8, 1, 20}, "size stretched");
    ExpectNear(pool.mapParent->Child(1)->Position(), {0.5f, 0, 80}, "the first turn's own x is kept");
    ExpectNear(pool.mapParent->Child(2)->Position(), {12, 1, 80}, "after a turn x stretches too; y never");
    ExpectNear(game.Logic().finish->Position(), {60, 0, 80}, "finish");
    // This pickup lies before the turn, yet its x doubles from 1.5 to 3. For elements it counts
    // that the level has a turn at all, unlike for track pieces, where the place in the list
    // decides.
    ExpectNear(pool.bulletItems[0]->GetObject().Position(), {3, 0.5f, 6}, "elements of a level with turns");
    Saw* saw = game.Under<Saw>(pool.barrierParent.Get())[0];
    // The saw's centre is a position as well, so it must be stretched with the saw: 0.5 becomes 1.
    EXPECT_FLOAT_EQ(saw->center, 1.0f);
    EXPECT_FLOAT_EQ(pool.bulkheads[0]->GetObject().LocalScale().x, 2.5f) << "bulkhead widths are not stretched";
    ExpectNear(game.Logic().water->Position(), {3, -4.5f, 4}, "water is not stretched");
    // Measured on the stretched track, 80 - 0.5 = 79.5. The map has a finish entry but no run-end
    // piece, so nothing is added after the turn.
    EXPECT_NEAR(game.Logic().metters, (80 - 0.5f), 1e-3);

    GameWorld plain;
    plain.WriteLevel(1, level);
    plain.LoadAuthored([](MngLogic& logic) { logic.isEditMap = true; });  // scaleMap 1
    ExpectNear(plain.Pool().mapParent->Child(2)->Position(), {6, 1, 40}, "scale 1 builds the normal level");
}

// --- Bad data: reported once, skipped, the rest built ---

TEST(BadLevelData, EachProblemIsReportedOnceAndTheRestIsBuilt) {
    struct Case {
        const char* name;
        const char* level;
        const char* line;  // the error line names the file, the array and the entry
    };
    // A case holds a single fault, and whatever else its entries refer to is supplied. The glass
    // and boss entries are there so that the gun's target resolves; without them a second error
    // would break the count of one.
    const Case cases[] = {
        {"negative piece", R"({"map": [{"index": -1}, {"index": 0}]})", "Map/Lv1: map[0]: track piece index -1"},
        {"run end before a turn", R"({"map": [{"index": 4}, {"index": 0}]})", "Map/Lv1: map[0]: run-end piece"},
        {"gate couple outside", R"({"map": [{"index": 0}], "portPower": [{"couple": 4}]})", "Map/Lv1: portPower[0]: couple 4"},
        {"pistol template", R"({"map": [{"index": 0}], "glass": [{}], "gunBarrier1": [{"index": 9, "target": {"type": 0, "index": 0}}]})",
         "Map/Lv1: gunBarrier1[0]: template index 9"},
        {"pistol couple", R"({"map": [{"index": 0}], "glass": [{}], "gunBarrier1": [{"gunCouple": -3, "target": {"type": 0, "index": 0}}]})",
         "Map/Lv1: gunBarrier1[0]: gunCouple -3"},
        {"target without type", R"({"map": [{"index": 0}], "gunBarrier1": [{"target": {"index": -1}}]})",
         "Map/Lv1: gunBarrier1[0]: target (index -1) has no \"type\""},
        {"target outside", R"({"map": [{"index": 0}], "gunBarrier2": [{"target": {"type": 4, "index": 2}}]})",
         "Map/Lv1: gunBarrier2[0]: target index 2"},
        {"magazine template", R"({"map": [{"index": 0}], "magazineGuns": [{"index": 40}]})", "Map/Lv1: magazineGuns[0]: template index 40"},
        {"magazine slot", R"({"map": [{"index": 0}], "boss": [{}], "gunBarrier2": [{"target": {"type": 3, "index": 0}, "magazine": [3]}]})",
         "Map/Lv1: gunBarrier2[0]: magazine[0] 3"},
    };
    for (const Case& c : cases) {
        GameWorld game;
        // A new capture for each case keeps the errors of one from being counted in the next.
        engine::Log::Capture log;
        game.Build(c.level);
        EXPECT_EQ(log.Errors(), 1) << c.name << "\n" << log.Text();
        EXPECT_TRUE(log.Contains(c.line, engine::LogLevel::Error)) << c.name << "\n" << log.Text();
        // Every case also has a valid road piece, which must still be built after the report.
        EXPECT_EQ(game.Pool().mapParent->ChildCount(), 2u) << c.name << ": the good road piece and the castle";
    }
}

TEST(BadLevelData, BadReferencesAreLeftUnsetAndBadEntriesSkipped) {
    GameWorld game;
    engine::Log::Capture log;
    game.Build(R"({
      "glass": [{"hp": 2}],
      "magazineGuns": [{"index": 0}, {"index": 99}],
      "gunBarrier1": [{"index": 0, "target": {"index": -1}}, {"index": -2}, {"index": 1, "gunCouple": 1,
                       "target": {"type": 0, "index": 0}}],
      "gunBarrier2": [{"index": 0, "target": {"type": 7, "index": 0}, "magazine": [1, 0, 5]}]
    })");
    MngPool& pool = game.Pool();
    // Skipping closes the gap in the list, so gunBarrier1s[1] is the file's third entry, not its
    // second.
    ASSERT_EQ(pool.gunBarrier1s.size(), 2u) << "the pistol with template -2 is skipped";
    EXPECT_FALSE(pool.gunBarrier1s[0]->target.IsSet()) << "no type: the template's target stays";
    // References count the file's entries, not the places in the finished list. Read as a list
    // place, gunCouple 1 would make this pistol its own partner.
    EXPECT_FALSE(pool.gunBarrier1s[1]->gunCouple.IsSet()) << "couple with a skipped pistol stays unset";
    ASSERT_EQ(pool.magazineGuns.size(), 1u);
    auto revolvers = game.Under<GunBarrier2>(pool.barrierParent.Get());
    ASSERT_EQ(revolvers.size(), 1u);
    // The list keeps its three places although two cannot be filled, so the good reference stays
    // at place 1 and does not move up.
    ASSERT_EQ(revolvers[0]->magazines.size(), 3u);
    EXPECT_FALSE(revolvers[0]->magazines[0].IsSet()) << "the skipped magazine's slot stays empty";
    EXPECT_EQ(revolvers[0]->magazines[1].Get(), pool.magazineGuns[0].Get());
    EXPECT_FALSE(revolvers[0]->magazines[2].IsSet());
    // The five are the template indexes 99 and -2, the target without a type, target type 7 and
    // magazine 5. References to the two skipped entries are not reported again, since their cause
    // already was.
    EXPECT_EQ(log.Errors(), 5) << log.Text();
}

TEST(BadLevelData, UnreadableLevelFileBuildsLevelOneAndKeepsTheSavedNumber) {
    struct Case {
        const char* name;
        bool write;
        const char* text;
    };
    // Three ways to fail: no file at all, text that cannot be parsed, and valid JSON whose top
    // level is an array and not an object.
    const Case cases[] = {{"missing", false, ""}, {"not JSON", true, "{\"map\": ["}, {"not an object", true, "[1, 2]"}};
    for (const Case& c : cases) {
        GameWorld game;
        // Level 1 gets two pickups so that it can be recognised when it is built in place of level
        // 4.
        game.WriteLevel(1, R"({"itemBullet": [{"pos": {"z": 1}}, {"pos": {"z": 2}}]})");
        if (c.write) game.WriteLevel(4, c.text);
        game.Progress().Set(saved::kIndexLv, 4);
        engine::Log::Capture log;
        game.Load();
        EXPECT_EQ(log.Errors(), 1) << c.name << "\n" << log.Text();
        EXPECT_TRUE(log.Contains("Map/Lv4")) << c.name << "\n" << log.Text();
        EXPECT_EQ(game.Pool().bulletItems.size(), 2u) << c.name << ": level 1 was built";
        // The saved number stays at 4, so the fallback does not cost the player the level reached.
        EXPECT_EQ(game.Progress().Get(saved::kIndexLv), 4) << c.name;
    }
}

// Every index and reference of a real level scrambled: problems are reported, nothing crashes
// or reads outside an array (the sanitizer build checks the reads).
TEST(BadLevelData, ScrambledReferencesNeverCrashTheBuild) {
    std::string error;
    std::optional<std::string> text = engine::ReadTextFile(std::string(TRAILSHOT_ASSETS_DIR) + "/Map/Lv10.json", &error);
    ASSERT_TRUE(text) << error;
    std::optional<engine::Json> original = engine::ParseJson(*text, &error);
    ASSERT_TRUE(original) << error;
    // A fixed seed repeats the same sequence of changes on every run, so a failing round can be
    // reproduced.
    engine::Random random(11);
    // A lambda has no name for itself inside its own body, so it is handed in as self in order to
    // recurse through nested objects and arrays.
    auto scramble = [&](auto& self, engine::Json& node) -> void {
        if (node.is_object()) {
            for (auto& [key, value] : node.items()) {
                bool reference = key == "index" || key == "couple" || key == "gunCouple" || key == "type";
                // About three in ten references get a value from a range that reaches below zero
                // and beyond short lists, so negative, valid and too large indexes are mixed in
                // one level.
                if (reference && value.is_number() && random.Value() < 0.3f) value = random.RangeInt(-3, 40);
                self(self, value);
            }
            // Erased after the loop, because removing a key while iterating over the same object
            // would invalidate the iteration.
            if (node.contains("type") && random.Value() < 0.1f) node.erase("type");
        } else if (node.is_array()) {
            for (auto& value : node) {
                // Numbers inside an array have no key to test, so all of them may change. This is
                // what reaches the magazine lists.
                if (value.is_number() && random.Value() < 0.3f) value = random.RangeInt(-3, 40);
                self(self, value);
            }
        }
    };
    for (int round = 0; round < 12; ++round) {
        // Each round starts from a fresh copy; scrambling the same document again and again would
        // leave hardly any valid reference in the later rounds.
        engine::Json level = *original;
        scramble(scramble, level);
        GameWorld game;
        // The checkpoint is scrambled too: -1 means none, and the higher values may exceed the
        // turns that are left in the level.
        UIPlay::countTurn = random.RangeInt(-1, 4);
        UIPlay::dirTurn = {random.Value() < 0.5f ? -1 : 1, random.Value() < 0.5f ? -1 : 1};
        engine::Log::Capture log;
        game.Build(level.dump());
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) {
                // rfind with position 0 tests the start of the text, so an error has to name the
                // level and not merely mention it somewhere.
                EXPECT_EQ(line.text.rfind("Map/Lv1: ", 0), 0u) << line.text;
            }
        // Even with bad references the build must get as far as placing the castle.
        EXPECT_TRUE(game.Logic().tower) << "round " << round;
    }
}

TEST(BadLevelData, CheckpointBeyondTheLevelsTurnsIsReportedAndIgnored) {
    GameWorld game;
    // The level has one turn, so checkpoint 3 would need a turn that isn't there to place the
    // runner.
    UIPlay::countTurn = 3;
    engine::Log::Capture log;
    game.Build(R"({"map": [{"index": 10, "pos": {"z": 40}}]})");
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("Map/Lv1: turn checkpoint 3")) << log.Text();
    // The rejected checkpoint is cleared as well, so the next load does not report it again.
    EXPECT_EQ(UIPlay::countTurn, -1);
    ExpectNear(game.Logic().player->GetObject().Position(), {0, 0, 0}, "runner stays at the start");
}

}  // namespace
}  // namespace trailshot
