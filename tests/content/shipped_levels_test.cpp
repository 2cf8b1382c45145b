/*
 * Checks the level files in the assets folder in three ways: the linter runs over them, bullet
 * pickups are tested against fixed saws, and each level is built in a GameWorld. The last two read
 * a file with ReadTextFile and turn it into LevelData with ParseLevel. For the build, that data is
 * the yardstick: the counts of pieces, items, guns and barriers in the world must match its lists.
 * The build test takes the level number as a parameter, so each level passes or fails on its own.
 */
#include "tests/content/game_world.hpp"

#include "engine/util/log.hpp"
#include "engine/util/text_file.hpp"
#include "game/level/level_lint.hpp"
#include "game/level/level_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace trailshot {
namespace {

// Every level number the level advance (1 to 9) or the level select can reach.
constexpr int kShippedLevels = 10;

std::string LevelPath(int n) { return std::string(TRAILSHOT_ASSETS_DIR) + "/Map/Lv" + std::to_string(n) + ".json"; }

TEST(ShippedLevels, EveryLevelPassesTheLinter) {
    std::vector<std::string> paths;
    for (int n = 1; n <= kShippedLevels; ++n) paths.push_back(LevelPath(n));
    // Collects the linter's messages, so a failure prints them and not just a nonzero result.
    std::ostringstream out;
    EXPECT_EQ(LintLevelFiles(paths, out), 0) << out.str();
}

// Fair lines: a runner centred on a bullet pickup (half width 0.4) must clear every fixed saw
// (blade 0.8 across each way), so no line of bullets runs through one.
TEST(ShippedLevels, NoBulletLineRunsThroughAFixedSaw) {
    // The reach is 1.2, and a pickup is in the saw only if both distances are below it. At 1.0
    // across and 1.1 along it fails; at 1.3 across it is clear wherever it lies along the track.
    constexpr float kReach = 0.4f + 0.8f;
    for (int n = 1; n <= kShippedLevels; ++n) {
        std::string error;
        std::optional<std::string> text = engine::ReadTextFile(LevelPath(n), &error);
        ASSERT_TRUE(text) << error;
        std::optional<LevelData> level = ParseLevel(*text, LevelPath(n), &error);
        ASSERT_TRUE(level) << error;
        for (const SawEntry& saw : level->saw) {
            // A moving saw does not stay at the position in its file, so comparing positions would
            // say nothing about it.
            if (saw.stateMove != 0) continue;
            for (const ItemBulletEntry& bullet : level->itemBullet)
                EXPECT_FALSE(std::fabs(bullet.pos.x - saw.pos.x) < kReach && std::fabs(bullet.pos.z - saw.pos.z) < kReach)
                    << "Lv" << n << ": the bullet at (" << bullet.pos.x << ", " << bullet.pos.z << ") is in the saw at ("
                    << saw.pos.x << ", " << saw.pos.z << ")";
        }
    }
}

class ShippedLevelBuild : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelBuild, BuildsEveryElementItsFileLists) {
    const int n = GetParam();
    std::string error;
    std::optional<std::string> text = engine::ReadTextFile(LevelPath(n), &error);
    ASSERT_TRUE(text) << error;
    std::optional<LevelData> level = ParseLevel(*text, LevelPath(n), &error);
    ASSERT_TRUE(level) << error;

    testing::GameWorld game;
    game.resources.SetRoots({TRAILSHOT_ASSETS_DIR});
    // Load() takes no level number. The level is chosen through the saved progress, so this and
    // the asset roots must be set before it.
    game.Progress().Set(saved::kIndexLv, n);
    // Opened just before Load(), so the errors counted are those of building the level.
    engine::Log::Capture log;
    game.Load();
    EXPECT_EQ(log.Errors(), 0) << log.Text();

    MngPool& pool = game.Pool();
    MngLogic& logic = game.Logic();
    std::size_t pieces = 0, turns = 0, ringBullets = 0;
    for (const MapPiece& p : level->map) {
        // The finish entry is not counted as a piece; the castle takes the extra place in the
        // check below. A map of 12 entries with one finish gives 11 pieces and 12 children.
        if (!p.IsFinish()) ++pieces;
        if (p.index == piece::kTurn) ++turns;
    }
    // Bullets on a turntable end up in the same pool list as the loose ones. With 20 loose bullets
    // and one bullet turntable of count 4, 24 are expected.
    for (const TurntableEntry& t : level->turntable)
        if (t.isBullet) ringBullets += static_cast<std::size_t>(t.count);
    EXPECT_EQ(pool.mapParent->ChildCount(), pieces + 1) << "every piece and the castle";
    EXPECT_EQ(logic.turns.size(), turns);
    EXPECT_GE(turns, 1u) << "every level turns at least once";
    EXPECT_EQ(pool.bulletItems.size(), level->itemBullet.size() + ringBullets);
    EXPECT_EQ(pool.powerPorts.size(), level->portPower.size());
    EXPECT_EQ(pool.bulkheads.size(), level->bulkhead.size());
    EXPECT_EQ(pool.targetShoots.size(), level->targetShoot.size());
    EXPECT_EQ(pool.balloons.size(), level->balloon.size());
    EXPECT_EQ(pool.gunBarrier1s.size(), level->gunBarrier1.size());
    EXPECT_EQ(pool.magazineGuns.size(), level->magazineGuns.size());
    EXPECT_EQ(game.Under<Saw>(pool.barrierParent.Get()).size(), level->saw.size());
    EXPECT_EQ(game.Under<Glass>(pool.barrierParent.Get()).size(), level->glass.size());
    EXPECT_EQ(game.Under<Square>(pool.barrierParent.Get()).size(), level->square.size());
    EXPECT_EQ(game.Under<Boss>(pool.barrierParent.Get()).size(), level->boss.size());
    EXPECT_EQ(game.Under<GunBarrier2>(pool.barrierParent.Get()).size(), level->gunBarrier2.size());
    EXPECT_GT(logic.metters, 0);
    for (auto& gun : pool.gunBarrier1s) EXPECT_TRUE(gun->target.IsSet()) << "every pistol has a target";
    for (GunBarrier2* gun : game.Under<GunBarrier2>(pool.barrierParent.Get())) {
        EXPECT_TRUE(gun->target.IsSet());
        EXPECT_FALSE(gun->magazines.empty());
    }
}

// Range leaves out its end, so the + 1 is what includes the last level. The names become Lv1 to
// Lv10, which lets a test filter pick one level.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelBuild, ::testing::Range(1, kShippedLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) { return "Lv" + std::to_string(level.param); });

}  // namespace
}  // namespace trailshot
