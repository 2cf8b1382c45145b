/*
 * Checks that the finish's pool places its castle and bullet copies under the run's parents, hands
 * a bullet out again once it is inactive, and reports a castle model it lacks. The fixture wires
 * both pools and the manager into a small world, and the tests fill in templates as needed. The
 * debug-only death test builds its own world, because the fixture would already supply the run's
 * pool.
 */
#include "game/finish/finish_pool.hpp"

#include "engine/core/world.hpp"
#include "engine/util/log.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"

#include <gtest/gtest.h>

namespace trailshot {
namespace {

// The finish's pool beside the run's pools, whose parents it puts its copies under.
class FinishPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object* pools = world.CreateObject("MngPool");
        pool = pools->AddComponent<MngPool>();
        finish = pools->AddComponent<FinishPool>();
        pool->mapParent = world.CreateObject("MapParent");
        pool->bulletShootParent = world.CreateObject("BulletShootParent");
        Mng* mng = world.CreateObject("Mng")->AddComponent<Mng>();
        mng->pool = pool;
        mng->finishPool = finish;
    }

    // Owns the objects behind the two plain pointers below, so those are valid only while this
    // world lives.
    engine::World world;
    MngPool* pool = nullptr;
    FinishPool* finish = nullptr;
};

TEST_F(FinishPoolTest, CastlesGoOnTheTrackAndFinishBulletsAreReused) {
    finish->towerPrefab.emplace_back(world.CreateTemplate("Tower_0")->AddComponent<Tower>());
    finish->bulletFinishPrefab = world.CreateTemplate("BulletFinish")->AddComponent<BulletFinish>();

    Tower* tower = finish->GetTower(0);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->GetObject().Parent(), pool->mapParent.Get());

    BulletFinish* bullet = finish->GetBulletFinish();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetObject().Parent(), pool->bulletShootParent.Get());
    // The second bullet also stays active, so once the first is switched off it is the one idle
    // copy the next call can return.
    EXPECT_NE(finish->GetBulletFinish(), bullet) << "a busy bullet is not handed out";
    bullet->GetObject().SetActive(false);
    EXPECT_EQ(finish->GetBulletFinish(), bullet) << "an idle one is";
}

// The template list is left empty here, so index 2 lies past its end; the caller gets null and one
// logged error.
TEST_F(FinishPoolTest, ACastleModelThatDoesNotExistGivesNothingAndSaysSo) {
    engine::Log::Capture log;
    EXPECT_EQ(finish->GetTower(2), nullptr);
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("tower template 2"));
}

#ifndef NDEBUG
TEST(FinishPoolDeathTest, UsedBeforeTheRunsPoolExistsItStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::World world;
            FinishPool* finish = world.CreateObject("FinishPool")->AddComponent<FinishPool>();
            finish->bulletFinishPrefab = world.CreateTemplate("BulletFinish")->AddComponent<BulletFinish>();
            finish->GetBulletFinish();
        },
        "before the run's pool exists");
}
#endif

}  // namespace
}  // namespace trailshot
