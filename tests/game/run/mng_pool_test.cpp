/*
 * Exercises the object pool in two roles: the getters that reuse idle members, and the factories
 * that make a new copy on every call and record it in a list. Callers own the busy state: they
 * activate a member after getting it and deactivate it to give it back. The tests also fix which
 * parent each kind hangs under, what a bad index yields and which world the copies go into. The
 * fixture wires the pool by hand, since the templates and parents must be in place before a getter
 * is called.
 */
#include "game/run/mng_pool.hpp"

#include "engine/core/world.hpp"
#include "engine/util/log.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"

#include <gtest/gtest.h>

namespace trailshot {
namespace {

// A scene with just a hub, a HUD screen and a pool whose templates are bare objects.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto tmpl = [&](const char* name) { return world.CreateTemplate(name); };
        pool = world.CreateObject("MngPool")->AddComponent<MngPool>();
        pool->bulletElePrefab = tmpl("BulletEle")->AddComponent<BulletEle>();
        // Pistol bullets and track pickups share a component type but have separate templates and
        // getters: the first are reused, the second copied each time.
        pool->bulletPistolPrefab = tmpl("BulletPistol")->AddComponent<BulletItem>();
        pool->bulletShootPrefab = tmpl("BulletShoot")->AddComponent<BulletShoot>();
        pool->bulletItemPrefab = tmpl("BulletItem")->AddComponent<BulletItem>();
        pool->nailPrefab = tmpl("Nail")->AddComponent<Nail>();
        pool->addPowerPrefab = tmpl("EffAddPower")->AddComponent<EffAddPower>();
        pool->effShootPrefab = tmpl("EffShoot")->AddComponent<EffectPar>();
        pool->gunBarrier1Prefab.emplace_back(tmpl("Pistol")->AddComponent<GunBarrier1>());
        // Each slot gets an object of its own, though all share a name, so parent checks must
        // compare pointers.
        for (auto* parent : {&pool->bulletPlayerParent, &pool->bulletShootParent, &pool->effParent,
                             &pool->barrierParent, &pool->itemParent, &pool->mapParent})
            *parent = world.CreateObject("Parent");
        // Moved off the origin so that a bullet created here can be told from one placed at its
        // slot.
        pool->bulletPlayerParent->SetPosition({10, 0, 0});

        engine::Object* hub = world.CreateObject("Mng");
        Mng* mng = hub->AddComponent<Mng>();
        auto* ui = hub->AddComponent<MngUI>();
        // GetEffAddPower hangs its popup under this screen, reached through the hub, so the hub
        // needs its ui set as well as its pool.
        ui->uiPlay = world.CreateObject("UIPlay")->AddComponent<UIPlay>();
        mng->ui = ui;
        mng->pool = pool;
        // The hub must register itself as soon as it is added, because no frame is run in these
        // tests.
        ASSERT_EQ(Mng::ins, mng);
    }

    engine::World world;
    // Owned by the world, like every component here; the pointer is only a shortcut.
    MngPool* pool = nullptr;
};

TEST_F(PoolTest, GetReturnsAnIdleMemberUnchangedUntilTheCallerActivatesIt) {
    BulletShoot* first = pool->GetBulletShoot();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetObject().ActiveSelf()) << "a new member comes active, as the template is";
    EXPECT_EQ(first->GetObject().Parent(), pool->bulletShootParent.Get());
    // This call adds a second member, so from here on the test also shows that an idle first
    // member wins over making another.
    EXPECT_NE(pool->GetBulletShoot(), first) << "busy (active) members are not handed out";

    first->GetObject().SetActive(false);
    BulletShoot* again = pool->GetBulletShoot();
    EXPECT_EQ(again, first) << "the lowest idle member is reused first";
    EXPECT_FALSE(again->GetObject().ActiveSelf()) << "Get does not activate";
    EXPECT_EQ(pool->GetBulletShoot(), first) << "nor mark busy: asking again gives the same member";
}

// Three members are made, released and taken again for five rounds. Each round must return them in
// their original order, and the child count must stay at 3.
TEST_F(PoolTest, PoolSizeSettlesAtTheLargestNumberBusyAtOnce) {
    std::vector<BulletShoot*> busy;
    for (int i = 0; i < 3; ++i) busy.push_back(pool->GetBulletShoot());
    for (BulletShoot* b : busy) b->GetObject().SetActive(false);
    for (int round = 0; round < 5; ++round) {
        std::vector<BulletShoot*> got;
        for (int i = 0; i < 3; ++i) {
            BulletShoot* b = pool->GetBulletShoot();
            // Has to come before the next Get, or that call would return the same member again.
            b->GetObject().SetActive(true);
            got.push_back(b);
        }
        EXPECT_EQ(got, busy) << "round " << round;
        for (BulletShoot* b : got) b->GetObject().SetActive(false);
    }
    EXPECT_EQ(pool->bulletShootParent->ChildCount(), 3u);
}

// For chain bullets being inactive is not enough: isDie must be true as well. A bullet hidden for
// a moment while still in the chain must not be handed to someone else.
TEST_F(PoolTest, ChainBulletsAreIdleOnlyWhenHiddenAndDead) {
    BulletEle* b = pool->GetBulletEle();
    ASSERT_NE(b, nullptr);
    b->isDie = false;
    b->GetObject().SetActive(false);
    BulletEle* other = pool->GetBulletEle();
    EXPECT_NE(other, b) << "hidden but not consumed: never reused";
    b->isDie = true;
    // Marks the second bullet as not consumed, so the first is the only idle one left.
    other->isDie = false;  // busy
    EXPECT_EQ(pool->GetBulletEle(), b);
}

TEST_F(PoolTest, PistolBulletsMoveUnderTheCallersParentKeepingTheirPlace) {
    engine::Object* slot = world.CreateObject("Slot");
    slot->SetPosition({0, 5, 0});
    BulletItem* b = pool->GetBulletPistol(slot);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetObject().Parent(), slot);
    // The move keeps the world position: under a slot at (0, 5, 0) the bullet stays at (10, 0, 0)
    // instead of jumping to the slot, so the caller has to place it.
    EXPECT_EQ(b->GetObject().Position(), engine::Vec3(10, 0, 0)) << "created at the chain parent, then moved";

    b->GetObject().SetActive(false);
    engine::Object* slot2 = world.CreateObject("Slot2");
    EXPECT_EQ(pool->GetBulletPistol(slot2), b);
    EXPECT_EQ(b->GetObject().Parent(), slot2) << "a reused member is moved too";
    EXPECT_EQ(b->GetObject().Position(), engine::Vec3(10, 0, 0));
}

TEST_F(PoolTest, PowerPopupIsCreatedUnderTheHud) {
    EffAddPower* e = pool->GetEffAddPower();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetObject().Parent(), &Mng::ins->ui->uiPlay->GetObject());
    EXPECT_EQ(pool->GetEffShoot()->GetObject().Parent(), pool->effParent.Get()) << "other effects go to effParent";
}

TEST_F(PoolTest, FactoriesCopyEveryTimeAndRecordInTheirPublicLists) {
    // Without an argument a pickup goes under itemParent, and a nail, further down, under
    // barrierParent; a given parent replaces the default.
    BulletItem* track = pool->GetBulletItem();
    engine::Object* carousel = world.CreateObject("Carousel");
    BulletItem* ring = pool->GetBulletItem(carousel);
    ASSERT_TRUE(track && ring);
    EXPECT_NE(track, ring);
    EXPECT_EQ(track->GetObject().Parent(), pool->itemParent.Get());
    EXPECT_EQ(ring->GetObject().Parent(), carousel);
    ASSERT_EQ(pool->bulletItems.size(), 2u) << "pickups on a turntable are recorded too";
    EXPECT_EQ(pool->bulletItems[1].Get(), ring);

    Nail* nail = pool->GetNail(carousel);
    EXPECT_EQ(nail->GetObject().Parent(), carousel);
    EXPECT_EQ(pool->GetNail()->GetObject().Parent(), pool->barrierParent.Get());

    GunBarrier1* gun = pool->GetGunBarrier1(0);
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(pool->gunBarrier1s.size(), 1u);
    EXPECT_EQ(pool->gunBarrier1s[0].Get(), gun);
    EXPECT_EQ(gun->GetObject().Name(), "Pistol (Clone)");
}

TEST_F(PoolTest, IndicesOutsideATemplateListGiveNothingAndSaySo) {
    // Collects what is logged while it lives, so the errors can be counted: one for each of the
    // three failed calls.
    engine::Log::Capture log;
    // The fixture fills in a single pistol template, so 1 is the first index past the end. Its map
    // list is empty, so even 0 is out of range there.
    EXPECT_EQ(pool->GetGunBarrier1(1), nullptr);
    EXPECT_EQ(pool->GetGunBarrier1(-1), nullptr);
    EXPECT_EQ(pool->GetMap(0), nullptr);
    EXPECT_TRUE(pool->gunBarrier1s.empty()) << "nothing is recorded for a failed copy";
    EXPECT_EQ(log.Errors(), 3) << log.Text();
    EXPECT_TRUE(log.Contains("pistol template 1"));
}

// A tool or a test may hold a second world; the pool still hangs its copies in its own.
TEST_F(PoolTest, APoolUsedWhileAnotherWorldIsCurrentFillsItsOwnWorld) {
    engine::World other;  // made last: the current world outside any frame
    ASSERT_EQ(engine::World::Current(), &other);
    EffAddPower* e = pool->GetEffAddPower();
    ASSERT_NE(e, nullptr);
    // The hub is looked up by world, because the current world at this point is the other one,
    // which has no hub.
    EXPECT_EQ(e->GetObject().Parent(), &Mng::ins.Of(world)->ui->uiPlay->GetObject());
}

#ifndef NDEBUG
// Members are given back by deactivating them; using the pool out of turn stops a debug build.
TEST_F(PoolTest, UsingThePoolOutOfTurnStopsADebugBuild) {
    // In this style the child process runs the test again from its start instead of continuing
    // from a fork, which is slower but dependable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the destroyed member never reaches the checks that
    // follow. The pool still lists that member, and the next Get meets it while looking for an
    // idle one.
    EXPECT_DEATH(
        {
            world.DestroyImmediate(&pool->GetBulletShoot()->GetObject());
            pool->GetBulletShoot();
        },
        "pooled object was destroyed");
    // A copy cannot hang under an object of a different world, so the parent passed in must come
    // from the pool's own.
    EXPECT_DEATH(
        {
            engine::World other;
            pool->GetBulletItem(other.CreateObject("Elsewhere"));
        },
        "another world");
    EXPECT_DEATH(
        {
            pool->effParent = nullptr;  // as if the scene had not wired the pool yet
            pool->GetEffShoot();
        },
        "before the scene gave it its parents");
}
#endif

}  // namespace
}  // namespace trailshot
