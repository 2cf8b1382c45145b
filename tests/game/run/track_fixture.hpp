/*
 * Runs a one-level world frame by frame on a virtual clock, so that timings in tests are exact and
 * repeatable. SetUp registers services and prepares templates; the scene pointers stay null until
 * BuildLevel clones the pools, links the hub and runs one frame. Settings that the scene should
 * start with therefore go into the store between the two. After that, Live finds the built
 * elements, Fire places a bullet in a trigger, and stepping turns the overlap into a hit. Results
 * are read from the objects, the gold count, the recorded plays and the device.
 */
#pragma once
// A small gameplay scene for the track elements' rules: the hub with the real level builder,
// pools whose templates carry just what the rules touch (triggers with their tags, texts, debris
// bodies), the HUD's gold effect, the sound player on a recording audio output, the settings store
// in a temporary folder and the device's vibration. A test writes its level file, builds it and
// fires shot bullets straight into the targets.

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_colliders.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/resources.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/text_overflow.hpp"
#include "game/build/level_builder.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/run/look.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace trailshot::testing {

// GoogleTest makes a new fixture object for each test, so world, folder, store and recorded sounds
// start fresh. Static fields of the game classes are outside it and keep their values between
// tests in one process.
class TrackFixture : public ::testing::Test {
protected:
    // One frame at 60 frames per second; it is also the smallest step of time a test can see.
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        physics = &world.AddSystem<engine::PhysicsSystem>(world);
        // The store lives in the temporary folder, so a test can change settings without touching
        // those of an installed game.
        store = engine::SettingsStore::Open(dir.Path() / "data");
        world.SetService<engine::SettingsStore>(store.get());
        world.SetService<engine::DeviceServices>(&device);
        // Silent clips named sound0 to sound16. Their order matters: MngSound gets this list as it
        // is, and the tests look for sounds by index, such as 8, 9 and 11.
        for (int i = 0; i < 17; ++i)
            clips.push_back(audio.AddClip({"sound" + std::to_string(i), std::vector<float>(64, 0.0f)}));
        world.SetService<engine::Audio>(&audio);
        // This folder is not there yet; BuildLevel creates it and writes the level before the
        // frame in which the builder reads it.
        resources.AddRoot(dir.Path() / "assets");
        world.SetService<engine::Resources>(&resources);
        BuildTemplates();
    }

    // Writes `json` as level 1 and builds the scene; the builder runs in the first frame.
    void BuildLevel(const std::string& json) {
        // Creates the missing parents as well and accepts folders that already exist.
        std::filesystem::create_directories(dir.Path() / "assets" / "Map");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the builder looks for it.
        std::ofstream(dir.Path() / "assets" / "Map" / "Lv1.json") << json;
        // The hub's components are added before the fields that link them are set. The batch holds
        // the whole wiring together and ends only when logic, pool, ui and player are all in
        // place.
        world.BeginBatch();
        engine::Object* sound = world.CreateObject("MngSound");
        sound->AddComponent<MngSound>()->clip = clips;
        engine::Object* hub = world.CreateObject("Mng");
        mng = hub->AddComponent<Mng>();
        // One clone carries both MngPool and FinishPool, so the finish pool is taken from the same
        // object.
        engine::Object* pools = world.Instantiate(*poolTemplate);
        pool = pools->GetComponent<MngPool>();
        mng->finishPool = pools->GetComponent<FinishPool>();
        // The list holds the addresses of the members, so each assignment writes into the pool
        // itself and gives every parent field its own empty object.
        for (auto* parent : {&pool->bulletPlayerParent, &pool->bulletShootParent, &pool->effParent,
                             &pool->barrierParent, &pool->itemParent, &pool->mapParent})
            *parent = world.CreateObject("Parent");
        ui = hub->AddComponent<MngUI>();
        engine::Object* hud = world.CreateObject("UIPlay");
        ui->uiPlay = hud->AddComponent<UIPlay>();
        ui->uiPlay->effGold = world.CreateObject("EffGold", hud)->AddComponent<EffGold>();
        engine::Object* runnerObject = world.CreateObject("Player");
        runnerObject->SetTag("Player");
        runner = runnerObject->AddComponent<Player>();
        runnerObject->SetPosition({0, 0, -100});  // far from everything until a test moves it
        logic = hub->AddComponent<MngLogic>();
        hub->AddComponent<LevelBuilder>();
        logic->player = runner;
        mng->logic = logic;
        mng->pool = pool;
        mng->ui = ui;
        world.EndBatch();
        Step();
    }

    // The clock moves before the frame runs, so each frame sees kFrame of elapsed time. Nothing
    // else here advances the clock.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kFrame);
            world.Frame();
        }
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame: 0.3 s gives 18 frames even if
    // the division lands just below 18.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

    // A shot bullet placed at `at`, where it overlaps the target's trigger; the contact comes with
    // the next physics step.
    engine::Object* Fire(const engine::Vec3& at) {
        // The position is set before the next Step, so physics first meets the shot at its target.
        // The pointer is kept for ActiveShots.
        engine::Object* shot = world.Instantiate(*shotTemplate);
        shot->SetPosition(at);
        shots.push_back(shot);
        return shot;
    }
    // Looks at every shot fired in the test through the stored pointers, so it relies on spent
    // bullets being switched off, not destroyed.
    int ActiveShots() const {
        int n = 0;
        for (engine::Object* s : shots) n += s->ActiveSelf() ? 1 : 0;
        return n;
    }

    // The sound indices played so far, in order.
    std::vector<int> Sounds() const {
        std::vector<int> out;
        for (const engine::PlayRecord& p : audio.Plays()) out.push_back(p.tag);
        return out;
    }
    // Counts from the start of the test, not since the last call; an unchanged total after more
    // steps shows that the sound did not play again.
    int CountSound(int index) const {
        int n = 0;
        for (int s : Sounds()) n += s == index ? 1 : 0;
        return n;
    }

    // Gathers the matches of all root objects, children included, into one list. It is empty when
    // nothing matches, so tests use at(0), which throws instead of reading past the end.
    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (std::size_t i = 0; i < world.RootCount(); ++i) world.Root(i)->GetComponentsInChildren<T>(out, true);
        return out;
    }

    // Declared before the world, which keeps its address, so the clock is built first and
    // destroyed last.
    engine::VirtualClock clock;
    engine::World world{&clock};
    engine::PhysicsSystem* physics = nullptr;
    // Declared before the store, so the store is closed before the folder goes away.
    testsupport::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store;
    engine::DeviceServices device;
    engine::Audio audio;
    std::vector<engine::AudioClipId> clips;
    engine::Resources resources;

    engine::Object* poolTemplate = nullptr;
    engine::Object* shotTemplate = nullptr;
    Mng* mng = nullptr;
    MngPool* pool = nullptr;
    MngLogic* logic = nullptr;
    MngUI* ui = nullptr;
    Player* runner = nullptr;
    std::vector<engine::Object*> shots;

private:
    engine::Object* Child(engine::Object* parent, const char* name, engine::Vec3 at = engine::Vec3(0)) {
        engine::Object* o = world.CreateObject(name, parent);
        o->SetLocalPosition(at);
        return o;
    }
    // Tag and collider go on the same object, and center is relative to it.
    engine::BoxCollider* Trigger(engine::Object* o, const char* tag, engine::Vec3 size, engine::Vec3 center) {
        o->SetTag(tag);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        box->center = center;
        return box;
    }
    // Builds a broken model as a row of pieces one unit apart: four pieces stand at x = 0, 1, 2
    // and 3. Each piece is its own renderer and must also be in the holder's piece list.
    engine::Object* Debris(const char* name, int pieces) {
        engine::Object* t = world.CreateTemplate(name);
        auto* debris = t->AddComponent<BarrierBreak>();
        for (int i = 0; i < pieces; ++i) {
            engine::Object* piece = Child(t, "Piece", {static_cast<float>(i), 0, 0});
            piece->AddComponent<Look>()->color = {0.5f, 0.7f, 0.9f, 1};
            auto* body = piece->AddComponent<engine::Rigidbody>();
            // Without gravity, the pieces don't fall merely because they have a body.
            body->useGravity = false;
            piece->AddComponent<PieceBreak>()->renderer = piece;
            debris->piece.emplace_back(piece);
        }
        return t;
    }

    // Fills the pool template's prefab fields, which BuildLevel then clones into the live pool.
    // The pool template comes first because the later steps write into it.
    void BuildTemplates() {
        poolTemplate = world.CreateTemplate("Pools");
        MngPool* p = poolTemplate->AddComponent<MngPool>();

        // Shot bullets: a small kinematic trigger ball tagged as the targets expect.
        shotTemplate = world.CreateTemplate("BulletShoot");
        shotTemplate->SetTag("BulletShoot");
        shotTemplate->AddComponent<BulletShoot>();
        auto* ball = shotTemplate->AddComponent<engine::SphereCollider>();
        ball->isTrigger = true;
        ball->radius = 0.1f;
        // A kinematic body without gravity keeps the ball from dropping away from the point chosen
        // in Fire.
        auto* body = shotTemplate->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;

        // Every level ends at a castle; these stand in for the four models.
        FinishPool* finish = poolTemplate->AddComponent<FinishPool>();
        for (int i = 0; i < 4; ++i) finish->towerPrefab.emplace_back(world.CreateTemplate("Tower")->AddComponent<Tower>());

        p->effBulletHitPrefab = world.CreateTemplate("EffBulletHit")->AddComponent<EffectPar>();
        p->effBulletHitPrefab->lifeTime = 0.5f;

        // Centring the box at half its height puts its base on the ground: glass 2.6 high is
        // centred at 1.3 and spans 0 to 2.6. The prefab field must be set before the call, which
        // receives the component through it.
        auto counted = [&](engine::Object* t, BarrierCount* c, engine::Vec3 size) {
            Trigger(t, "Barrier", size, {0, size.y / 2, 0});
            c->text = Child(t, "Count", {0, 1, -1})->AddComponent<WorldText>();
        };
        engine::Object* glass = world.CreateTemplate("Glass");
        p->glassPrefab = glass->AddComponent<Glass>();
        counted(glass, p->glassPrefab.Get(), {3, 2.6f, 0.3f});
        engine::Object* crate = world.CreateTemplate("Square");
        p->squarePrefab = crate->AddComponent<Square>();
        counted(crate, p->squarePrefab.Get(), {1.6f, 1.6f, 1.6f});
        p->glassBreakPrefab = Debris("GlassBreak", 4)->GetComponent<BarrierBreak>();
        p->squareBreakPrefab = Debris("SquareBreak", 3)->GetComponent<BarrierBreak>();
        p->targetBreakPrefab = Debris("TargetBreak", 2)->GetComponent<BarrierBreak>();

        engine::Object* board = world.CreateTemplate("TargetShoot");
        auto* target = board->AddComponent<TargetShoot>();
        target->target = Child(board, "Target", {0, 1.6f, 0});
        target->renderer = Child(board, "Board", {0, 1.6f, 0});
        target->renderer->AddComponent<Look>()->mesh = "target_board";
        target->renderer->SetActive(false);
        // The trigger sits on the root, not on the board child, so it stays at y 0 to 3.2 while
        // the board drops into view.
        Trigger(board, "Target", {2, 3.2f, 0.4f}, {0, 1.6f, 0});
        p->targetShootPrefab = target;

        engine::Object* boss = world.CreateTemplate("Boss");
        auto* b = boss->AddComponent<Boss>();
        engine::Object* badge = Child(boss, "Badge", {0, 3.6f, 0});
        b->countText = Child(badge, "Count")->AddComponent<WorldText>();
        b->target = Child(boss, "Target", {0, 1.5f, 0});
        // The boss carries the barrier tag, unlike the board and the balloons. Its box spans y 0
        // to 3, so a shot at 1.5 starts in the middle.
        Trigger(boss, "Barrier", {2, 3, 1.5f}, {0, 1.5f, 0});
        p->bossPrefab = b;

        engine::Object* cluster = world.CreateTemplate("Balloons");
        auto* balloons = cluster->AddComponent<Balloons>();
        for (int i = 0; i < 5; ++i) {
            // The five balloons stand at x = -0.8, -0.4, 0, 0.4 and 0.8, hidden until the cluster
            // is displayed.
            engine::Object* balloon = Child(cluster, "Balloon", {static_cast<float>(i) * 0.4f - 0.8f, 2.6f, 0});
            balloon->AddComponent<Look>()->mesh = "balloon";
            balloon->SetActive(false);
            balloons->renderers.emplace_back(balloon);
            // One pop effect per balloon, added in the same order, so one index fits both lists.
            balloons->eff.emplace_back(Child(cluster, "Pop"));
        }
        // A single trigger covers the whole cluster, x -1 to 1 and y 0.85 to 4.35, so repeated
        // shots at one point can pop different balloons.
        Trigger(cluster, "Target", {2, 3.5f, 1}, {0, 2.6f, 0});
        p->balloonsPrefab = balloons;

        engine::Object* saw = world.CreateTemplate("Saw");
        auto* s = saw->AddComponent<Saw>();
        s->speed = 3;
        s->speedRotate = 360;
        Trigger(saw, "Barrier", {1.6f, 0.8f, 1.6f}, {0, 0.4f, 0});
        p->sawPrefab = s;
        p->lineSawPrefab = world.CreateTemplate("LineSaw");

        engine::Object* table = world.CreateTemplate("Turntable");
        table->AddComponent<Turntable>()->speed = 0;
        p->turntablePrefab = table->GetComponent<Turntable>();
        engine::Object* item = world.CreateTemplate("BulletItem");
        item->AddComponent<BulletItem>();
        Trigger(item, "Bullet", {0.4f, 0.4f, 0.4f}, engine::Vec3(0));
        p->bulletItemPrefab = item->GetComponent<BulletItem>();
        engine::Object* nail = world.CreateTemplate("Nail");
        nail->AddComponent<Nail>();
        p->nailPrefab = nail->GetComponent<Nail>();

        engine::Object* wall = world.CreateTemplate("Bulkhead");
        auto* bulkhead = wall->AddComponent<Bulkhead>();
        // Index 0 is the border at negative x and index 1 the one at positive x.
        bulkhead->borders[0] = Child(wall, "BorderLeft", {-0.5f, 0, 0});
        bulkhead->borders[1] = Child(wall, "BorderRight", {0.5f, 0, 0});
        bulkhead->boxCol = Child(wall, "Zone");
        // The zone is a child with its own tag. Its centre is shifted by 0.2, so it reaches from x
        // = -0.5 at the left border to 0.9, past the right one.
        Trigger(bulkhead->boxCol.Get(), "Bulkhead", {1.4f, 2, 6}, {0.2f, 1, 0});
        p->bulkheadPrefab = bulkhead;

        engine::Object* gate = world.CreateTemplate("PowerPort");
        auto* g = gate->AddComponent<PowerPort>();
        g->light = Child(gate, "Light");
        g->light->AddComponent<Look>()->mesh = "gate_panel_negative";
        g->top = Child(gate, "Top");
        g->top->AddComponent<Look>()->color = {0.86f, 0.2f, 0.2f, 1};
        g->powerText = Child(gate, "PowerText")->AddComponent<WorldText>();
        g->title = Child(gate, "Title")->AddComponent<WorldText>();
        g->title->text = "Power Down";
        g->col = Child(gate, "Col");
        // The trigger and its tag belong to the Col child, not the gate's root, and span x -1.6 to
        // 1.6 and y 0 to 3.
        Trigger(g->col.Get(), "Power", {3.2f, 3, 0.4f}, {0, 1.5f, 0});
        p->powerPortPrefab = g;
        engine::Object* popup = world.CreateTemplate("EffAddPower");
        auto* pop = popup->AddComponent<EffAddPower>();
        pop->text = Child(popup, "Text")->AddComponent<TextUIOverflow>();
        p->addPowerPrefab = pop;
    }
};

}  // namespace trailshot::testing
