// Bullets: the chain bullet, the track pickup (whose skin table every bullet reads), the gun
// bullet sitting in a pistol or magazine slot, the shot bullet and the finish bullet.

#include "content/models/models.hpp"
#include "content/pool_templates.hpp"
#include "content/runner_physics.hpp"

#include "engine/anim/path_follower.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/run/bullets.hpp"

namespace trailshot::content {

namespace {

// Skins 0 to 5 by power: brass, copper, silver, gold, blue plasma, red fire. Every bullet reads
// this one table, so it names the chain cartridge (lying along +z); a pickup stands it upright
// through its holder. The stronger skins are drawn a little bigger.
BulletSkinTable SkinTable() {
    BulletSkinTable t;
    for (int skin = 0; skin < models::kBulletSkinCount; ++skin) {
        t.poss.emplace_back(0, 0, 0);
        t.angles.emplace_back(0, 0, 0);
        float grow = 1.0f + 0.05f * static_cast<float>(skin);
        t.scales.emplace_back(grow, grow, grow);
        t.meshes.emplace_back(models::BulletSkinMesh(skin, models::BulletUse::Chain));
    }
    return t;
}

}  // namespace

void BuildBulletTemplates(Kit& kit, MngPool& pool, FinishPool& finishPool) {
    engine::Object* chain = kit.Template("BulletEle");
    {
        auto* b = chain->AddComponent<BulletEle>();
        engine::Object* spin = kit.Child(chain, "Spin");
        b->renderer = kit.Model(spin, "Model", models::BulletSkinMesh(0));
        b->filter = b->renderer.Get();
        b->pointFollow = kit.Child(chain, "PointFollow", {0, 0, BulletEle::kLevelFollow});
        b->rb = chain;
        AddChainBulletBody(*chain);
        b->isDie = true;  // a template bullet is free until the chain takes it
    }
    pool.bulletElePrefab = chain->GetComponent<BulletEle>();

    engine::Object* item = kit.Template("BulletItem");
    {
        auto* b = item->AddComponent<BulletItem>();
        b->skins = SkinTable();
        // Stood on its rim and shown larger than in the chain, so it reads as "take me" at a distance.
        engine::Object* stand = kit.Child(item, "Stand", {0, 0.55f, 0});
        stand->SetLocalEulerAngles({-90, 0, 0});
        stand->SetLocalScale(engine::Vec3(2.0f));
        b->renderer = kit.Model(stand, "Model", models::BulletSkinMesh(0));
        b->filter = b->renderer.Get();
        kit.Trigger(item, "Bullet", {0.8f, 1.2f, 0.8f}, {0, 0.6f, 0});
    }
    pool.bulletItemPrefab = item->GetComponent<BulletItem>();

    // A gun bullet is authored at a scale of 0.054 (its model grown back by the inverse), the
    // scale the feeding's last-bullet squash works in; it wears the chain skins.
    engine::Object* pistolBullet = kit.Template("BulletPistol");
    {
        constexpr float kGunBulletScale = 0.054f;
        pistolBullet->SetLocalScale(engine::Vec3(kGunBulletScale));
        auto* b = pistolBullet->AddComponent<BulletItem>();
        b->skins = SkinTable();
        for (engine::Vec3& scale : b->skins.scales) scale /= kGunBulletScale;
        b->renderer = kit.Model(pistolBullet, "Model", models::BulletSkinMesh(0), engine::Vec3(0),
                                engine::Vec3(1 / kGunBulletScale));
        b->filter = b->renderer.Get();
    }
    pool.bulletPistolPrefab = pistolBullet->GetComponent<BulletItem>();

    engine::Object* shot = kit.Template("BulletShoot");
    {
        auto* b = shot->AddComponent<BulletShoot>();
        b->speed = 40;
        b->renderer = kit.Model(shot, "Model", models::BulletSkinMesh(0, models::BulletUse::Shot));
        b->filter = b->renderer.Get();
        b->rb = shot;
        b->dir = kit.Child(shot, "Dir", {0, 0, -1});
        kit.Trigger(shot, "BulletShoot", {0.3f, 0.3f, 0.6f});
    }
    pool.bulletShootPrefab = shot->GetComponent<BulletShoot>();

    engine::Object* finish = kit.Template("BulletFinish");
    {
        auto* b = finish->AddComponent<BulletFinish>();
        b->speed = 60;  // with dir 1 unit behind: 60 units per second
        b->rb = finish;
        b->dir = kit.Child(finish, "Dir", {0, 0, -1});
        b->renderer[0] = kit.Model(finish, "Model0", models::BulletSkinMesh(0, models::BulletUse::Shot));
        b->renderer[1] = kit.Model(finish, "Model1", models::BulletSkinMesh(3, models::BulletUse::Shot), engine::Vec3(0),
                                   engine::Vec3(1.6f));
        b->renderer[2] = kit.Model(finish, "Model2", models::kFinishShell);
        b->renderer[1]->SetActive(false);
        b->renderer[2]->SetActive(false);
        auto* body = finish->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 0.05f;
        auto* arc = finish->AddComponent<engine::PathFollower>();
        arc->speed = 45;
        arc->SetEnabled(false);  // the parabolic weapons switch it on
        b->parabola = arc;
        // The collider sits on a child: tower parts look the bullet up from its parent.
        kit.Trigger(kit.Child(finish, "Hit"), "BulletShoot", {0.6f, 0.6f, 0.9f});
    }
    finishPool.bulletFinishPrefab = finish->GetComponent<BulletFinish>();
}

}  // namespace trailshot::content
