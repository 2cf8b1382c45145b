/*
 * Assembles the playable scene in code and registers it with the world. Registration defines the
 * layers, builds the template pool once and hands the same builder to two scene names. Each time
 * the builder runs it copies that pool, creates the runner, cameras, light, finish marker, water,
 * rack and screens, and stores references to them in the hub's components, through which the game
 * code reaches them. Order matters: an object has to exist before another can be pointed at it, so
 * the runner comes before the camera that follows it.
 */
#include "content/gameplay_scene.hpp"

#include "content/models/models.hpp"

#include "content/finish_scene.hpp"
#include "content/pool_templates.hpp"
#include "content/runner_physics.hpp"
#include "content/screens/screens.hpp"
#include "content/template_kit.hpp"
#include "engine/core/camera.hpp"
#include "engine/view/view_components.hpp"
#include "game/build/gen_data.hpp"
#include "game/build/level_builder.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/screens/select_weapon.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/run/bullets.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"

#include <string>

namespace trailshot {

namespace {

using content::Kit;

// Where the scene puts the runner and its camera before a level moves anything.
constexpr engine::Vec3 kRunnerStart{0, 0, 0};
// Taken from the follow camera's own constants, with the distance back negated because the run
// goes towards +z. The camera therefore starts on its side, height and distance settings.
constexpr engine::Vec3 kCameraOffset{FollowCamera::kSide, FollowCamera::kUp, -FollowCamera::kBack};
constexpr engine::Vec3 kCameraAngles{FollowCamera::kPitch, -5, 0};
constexpr engine::Vec3 kLightAngles{45, -90, 0};
constexpr float kSightMargin = 50;  // past the camera's far clip, where track elements sleep
// The finish marker stands here until the level's finish entry moves it.
constexpr engine::Vec3 kFinishStart{0, 0, 100};

// Builds the runner as a scene root with its physics body, head bullet and power text. The UI
// camera reference stays unset here, since that camera is created later.
Player* BuildRunner(Kit& kit) {
    engine::Object* runner = kit.Child(nullptr, "Player", kRunnerStart);
    runner->SetTag("Player");
    kit.SetLook(runner, models::kRunner);
    auto* player = runner->AddComponent<Player>();
    player->speed = 10;
    player->speedTmp = 10;
    player->rb = runner;
    content::AddRunnerBody(*runner);

    engine::Object* head = kit.Child(runner, "BulletBegin", {0, 0.4f, 0.6f});
    auto* bullet = head->AddComponent<BulletEle>();
    bullet->renderer = kit.Model(head, "Model", models::BulletSkinMesh(0));
    // Renderer and filter both refer to the one model child, so there is a single object behind
    // the two fields.
    bullet->filter = bullet->renderer.Get();
    // Local to the head, which sits 0.6 ahead of the runner, so this point lies 0.6 + kLevelFollow
    // in front of the runner's origin.
    bullet->pointFollow = kit.Child(head, "PointFollow", {0, 0, BulletEle::kLevelFollow});
    bullet->rb = head;
    player->bulletBegin = bullet;
    player->powerText = kit.Text(runner, "PowerText", "0", {0, 2.2f, 0}, 0.5f, {1, 0.92f, 0.3f, 1});
    return player;
}

void BuildGameplay(engine::World& world, const engine::Object& poolTemplate) {
    Kit kit(world);
    content::ApplyRunnerLayerMatrix(world);

    engine::Object* hub = kit.Child(nullptr, "Mng");
    auto* mng = hub->AddComponent<Mng>();
    engine::Object* logicObject = kit.Child(hub, "MngLogic");
    auto* logic = logicObject->AddComponent<MngLogic>();
    logicObject->AddComponent<LevelBuilder>();
    // The pool is a copy of the template pool: every template set, every list empty.
    engine::Object* poolObject = world.Instantiate(poolTemplate, hub);
    poolObject->SetName("MngPool");
    // Taken from the copy, not from the template: the parents assigned below belong to this scene,
    // and the template stays unchanged for the next build.
    auto* pool = poolObject->GetComponent<MngPool>();
    mng->logic = logic;
    mng->pool = pool;
    // Both pools sit on the same object, so one copy brings them together.
    mng->finishPool = poolObject->GetComponent<FinishPool>();
    kit.Child(hub, "GenData")->AddComponent<GenData>();  // the level exporter (designers' Space key)

    // The six parents are scene roots, not children of the hub, so spawned objects grouped under
    // them don't depend on the hub's transform.
    pool->mapParent = kit.Child(nullptr, "MapParent");
    pool->bulletPlayerParent = kit.Child(nullptr, "BulletPlayerParent");
    pool->bulletShootParent = kit.Child(nullptr, "BulletShootParent");
    pool->effParent = kit.Child(nullptr, "EffParent");
    pool->barrierParent = kit.Child(nullptr, "BarrierParent");
    pool->itemParent = kit.Child(nullptr, "ItemParent");

    Player* player = BuildRunner(kit);
    logic->player = player;

    engine::Object* cameraObject = kit.Child(nullptr, "Main Camera", kRunnerStart + kCameraOffset);
    cameraObject->SetTag("MainCamera");
    cameraObject->SetEulerAngles(kCameraAngles);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    cameraObject->AddComponent<FollowCamera>()->target = &player->GetObject();
    // Track elements beyond what the camera can show sleep until the run comes near them.
    world.SetSightSleep(cameraObject, camera->farClip + kSightMargin);

    engine::Object* uiCameraObject = kit.Child(nullptr, "UI Camera", {0, 0, -10});
    auto* uiCamera = uiCameraObject->AddComponent<engine::Camera>();
    uiCamera->orthographic = true;
    uiCamera->depth = 1;
    player->cameraUI = uiCameraObject;

    engine::Object* light = kit.Child(nullptr, "Directional Light", {0, 20, 0});
    light->SetEulerAngles(kLightAngles);
    light->AddComponent<engine::DirectionalLight>();
    logic->light = light;

    engine::Object* finish = kit.Child(nullptr, "Finish", kFinishStart);
    kit.Model(finish, "Line", models::kFinishLine);
    kit.Model(finish, "Arch", models::kFinishArch);
    // The box centre is raised by half its height, so it spans y 0 to 3 and x -3.2 to 3.2. As a
    // child of the marker it moves along when the level places the finish.
    kit.Trigger(kit.Child(finish, "FinishLine"), "FinishLine", {6.4f, 3, 1}, {0, 1.5f, 0});
    logic->finish = finish;

    engine::Object* water = kit.Child(nullptr, "Water");
    kit.SetLook(water, models::kWaterPlane);
    logic->water = water;

    const content::FinishPieces finishPieces = content::BuildFinishPieces(kit);
    logic->listGunFinish = finishPieces.rack;
    logic->parabolaRoot = finishPieces.parabolaRoot;

    mng->ui = content::BuildScreens(world, hub);
    // Without a weapon screen, or without its component, select is null and the rack is simply
    // left unconnected.
    if (auto* select = mng->ui->selectWeapon ? mng->ui->selectWeapon->GetComponent<SelectWeapon>() : nullptr)
    {
        select->rackPlace = finishPieces.rackPlace;
        // The link runs both ways: the screen holds the rack's stand, and the rack calls the
        // screen back when a slide ends.
        finishPieces.rack->onSlideEnd = engine::Action::To<&SelectWeapon::SetNameWeapon>(select);
    }
    content::AddPersistentServices(world);
}

}  // namespace

void RegisterGameScenes(engine::World& world) {
    content::DefineGameLayers(world);
    content::DefineRunnerLayers(world);
    Kit kit(world);
    const engine::Object* poolTemplate = content::BuildPoolTemplates(kit);
    // The pointer is captured by value because the builder outlives this function; the template
    // object itself must stay alive for as long as either scene can be loaded.
    auto build = [poolTemplate](engine::World& w) { BuildGameplay(w, *poolTemplate); };
    world.RegisterScene(std::string(kGameplayScene), build);
    world.RegisterScene(std::string(kGameplayScene) + "NoAds", build);
}

}  // namespace trailshot
