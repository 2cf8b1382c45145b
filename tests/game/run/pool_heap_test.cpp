// Its own binary: it counts heap blocks from operator new. Once a reuse pool holds as many members
// as are busy at once, handing members out and taking them back must not allocate.

#include "engine/core/world.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"

#include "tests/support/heap_counter.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace trailshot {
namespace {

TEST(PoolHeap, WarmReusePoolsHandOutAndTakeBackWithoutAllocating) {
    engine::VirtualClock clock;
    engine::World world(&clock);
    auto* pool = world.CreateObject("MngPool")->AddComponent<MngPool>();
    pool->bulletShootPrefab = world.CreateTemplate("BulletShoot")->AddComponent<BulletShoot>();
    pool->bulletElePrefab = world.CreateTemplate("BulletEle")->AddComponent<BulletEle>();
    pool->effBulletHitPrefab = world.CreateTemplate("EffBulletHit")->AddComponent<EffectPar>();
    pool->bulletPistolPrefab = world.CreateTemplate("BulletPistol")->AddComponent<BulletItem>();
    pool->bulletShootParent = world.CreateObject("Shots");
    pool->bulletPlayerParent = world.CreateObject("Chain");
    pool->effParent = world.CreateObject("Effects");
    engine::Object* slot = world.CreateObject("Slot");

    // A volley: eight shots, eight hits, eight chain bullets consumed, eight gun bullets.
    auto volley = [&] {
        BulletShoot* shots[8];
        EffectPar* hits[8];
        BulletEle* chain[8];
        BulletItem* gunBullets[8];
        for (int i = 0; i < 8; ++i) {
            shots[i] = pool->GetBulletShoot();
            shots[i]->GetObject().SetActive(true);
            hits[i] = pool->GetEffBulletHit();
            hits[i]->GetObject().SetActive(true);
            chain[i] = pool->GetBulletEle();
            chain[i]->isDie = false;
            chain[i]->GetObject().SetActive(true);
            gunBullets[i] = pool->GetBulletPistol(slot);
            gunBullets[i]->GetObject().SetActive(true);
        }
        for (int i = 0; i < 8; ++i) {
            shots[i]->GetObject().SetActive(false);
            hits[i]->GetObject().SetActive(false);
            chain[i]->isDie = true;
            chain[i]->GetObject().SetActive(false);
            gunBullets[i]->GetObject().SetActive(false);
        }
    };
    auto frame = [&] {
        volley();
        clock.Advance(1.0 / 60);
        world.Frame();
    };
    for (int round = 0; round < 5; ++round) frame();  // pools reach eight members, the world's lists settle

    const long before = testsupport::HeapAllocations();
    for (int round = 0; round < 50; ++round) frame();
    EXPECT_EQ(testsupport::HeapAllocations() - before, 0);
    EXPECT_EQ(pool->bulletShootParent->ChildCount(), 8u);
}

}  // namespace
}  // namespace trailshot
