/*
 * Builds the gameplay canvas, the loading scene and the long-lived services. InstallRunServices
 * comes first: it makes one template per service, keeps them in a RunServiceTemplates component
 * that the world hands out as a service, and registers the loading scene. AddPersistentServices
 * later reads that component and copies the templates whose service is not alive yet. BuildScreens
 * creates the screens back to front under one canvas and stores them in MngUI, while BuildHud
 * supplies the UIPlay that receives the touch area's presses.
 */
#include "content/screens/screens.hpp"

#include "content/screens/end_screens.hpp"
#include "content/screens/finish_screens.hpp"
#include "content/screens/home_screens.hpp"
#include "content/screens/pause_screen.hpp"
#include "content/screens/screen_kit.hpp"
#include "content/screens/shop_screen.hpp"
#include "content/screens/service_screens.hpp"

#include "content/sounds/sound_bank.hpp"
#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fit_frame.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_area.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/util/resources.hpp"
#include "game/base/frame_rate_manager.hpp"
#include "game/base/loading.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/saving_notice.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/effects.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/ui_play.hpp"
#include "game/services/firebase_controller.hpp"
#include "game/services/desktop_plugins.hpp"
#include "game/services/ironsource_controller.hpp"
#include "game/services/lost_connect.hpp"
#include "game/services/noti_controller.hpp"
#include "game/services/services_setup.hpp"

#include <memory>
#include <string>

namespace trailshot::content {

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace screen_kit;

// The "+1" pop-up: grows in, floats up and hides itself at the end of its clip.
std::shared_ptr<const engine::AnimationClip> PopupClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "AddBullet";
    clip->length = 0.8f;
    // The scale overshoots to 1.2 at 0.12 s and settles at 1 by 0.25 s, while the rise goes on to
    // the end of the clip.
    clip->LocalScale().Key(0.0f, Vec3(0.6f, 0.6f, 1)).Key(0.12f, Vec3(1.2f, 1.2f, 1)).Key(0.25f, Vec3(1, 1, 1));
    // Starts at 120, the height at which BuildHud places the label, and climbs 50 units. Move both
    // together, or the label jumps when the clip begins.
    clip->LocalPosition().Key(0.0f, Vec3(0, 120, 0)).Key(0.8f, Vec3(0, 170, 0));
    // The event time equals the clip's length, so change the two together. The action names no
    // instance, which lets the clip reach the EffAddBullet on the object that plays it.
    clip->AddEvent(0.8f, engine::Action::OnObject<&EffAddBullet::End>());
    return clip;
}

UIPlay* BuildHud(engine::World& world, engine::Object* canvas) {
    engine::Object* play = FullScreen(world, canvas, "UIPlay");
    auto* uiPlay = play->AddComponent<UIPlay>();

    // The HUD is a child of the object that carries UIPlay, so hiding it leaves UIPlay itself
    // active.
    engine::Object* hud = FullScreen(world, play, "HUD");
    uiPlay->ui = hud;
    uiPlay->lvText = &Label(world, hud, "LvText", "LEVEL 1", {0.5f, 1}, {0, -80}, {400, 60}, 44)->GetObject();

    uiPlay->fillLv = &FillBar(world, hud, "Progress", "FillLv", {0.5f, 1}, {0, -140}, {440, 28})->GetObject();

    engine::Object* goldGroup = Node(world, hud, "Gold", {1, 1}, {-130, -80}, {200, 64});
    Coin(world, goldGroup, {0, 0.5f}, {32, 0}, {48, 48});
    // UIPlay is given the object that holds the label, not the text component, as with the level
    // text and the progress fill.
    uiPlay->goldText =
        &Label<TextUIOverflow>(world, goldGroup, "GoldText", "0", {0.5f, 0.5f}, {24, 0}, {120, 56}, 40, kGold)->GetObject();

    engine::Object* replay = Node(world, hud, "Replay", {0, 1}, {80, -80}, {96, 96});
    Panel(replay, kButton, /*takesPresses=*/true);
    replay->AddComponent<engine::Button>()->onClick = engine::Action::To<&UIPlay::Replay>(uiPlay);
    Label(world, replay, "Icon", "R", {0.5f, 0.5f}, {0, 0}, {96, 96}, 48);

    auto* popupText = Label<TextUIOverflow>(world, hud, "EffAddBullet", "+1", {0.5f, 0.5f}, {0, 120}, {120, 70}, 56);
    engine::Object* popup = &popupText->GetObject();
    auto* addBullet = popup->AddComponent<EffAddBullet>();
    addBullet->text = popupText;
    // The animation goes on the same object as EffAddBullet, because the clip's end event looks
    // for its receiver there.
    addBullet->anim = popup->AddComponent<engine::Animation>("AddBullet", PopupClip());
    popup->SetActive(false);
    uiPlay->effAddBullet = addBullet;

    auto* goldRewardText = Label<TextUIOverflow>(world, hud, "EffGold", "+0", {0.5f, 0.5f}, {-3.6f, 250}, {160, 70}, 52, kGold);
    engine::Object* goldReward = &goldRewardText->GetObject();
    auto* effGold = goldReward->AddComponent<EffGold>();
    effGold->text = goldRewardText;
    goldReward->SetActive(false);
    uiPlay->effGold = effGold;
    hud->SetActive(false);  // hidden on the home screen

    // A child of the play group and not of the HUD, so the hint can be shown or hidden on its own.
    engine::Object* hint = Node(world, play, "HoldAndDrag", {0.5f, 0.3f}, {0, 0}, {600, 80});
    Caption(world, hint, "Text", "HOLD AND DRAG", {0.5f, 0.5f}, {600, 80}, 48);
    hint->SetActive(false);
    uiPlay->holdAndDrag = hint;
    return uiPlay;
}

// The templates of the persistent services, found again through the world's services. It lives
// on a template, and templates last as long as the world.
class RunServiceTemplates : public engine::ComponentOf<RunServiceTemplates> {
public:
    // The first three templates are put together in InstallRunServices itself; the other four come
    // from the builders in service_screens.
    engine::Ref<engine::Object> sound, pacer, analytics;
    engine::Ref<engine::Object> plugins, ads, lostConnect, notifications;
};

// Needs nothing from the gameplay canvas: it makes a canvas root of its own and gives Loading the
// bar's fill and the text to update. Because it also adds the persistent services, a game that
// enters here has them running before gameplay, and later calls find them alive and skip them.
void BuildLoadingScene(engine::World& world) {
    engine::Object* root = world.CreateObject("Loading");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::RectTransform>()->Stretch();
    Panel(FullScreen(world, root, "Background"), kPanel);
    auto* loading = root->AddComponent<Loading>();
    engine::Object* bar = Node(world, root, "Bar", {0.5f, 0.2f}, {0, 0}, {520, 30});
    Panel(bar, kBarBack);
    engine::Object* fill = FullScreen(world, bar, "Fill");
    auto* image = Panel(fill, kBarFill);
    image->fillMethod = engine::FillMethod::Horizontal;
    image->fillAmount = 0;
    loading->fill = image;
    loading->text = Label(world, root, "Text", "Loading...0%", {0.5f, 0.2f}, {0, 60}, {520, 60}, 40);
    AddPersistentServices(world);
}

// Whether the service of this template already lives (kept from an earlier scene).
bool Alive(engine::World&, const engine::Object& original) {
    // The template's name selects the check, so these strings must match the names passed to
    // CreateTemplate. A renamed template would fall through to false and be copied again on each
    // call.
    const std::string& name = original.Name();
    if (name == "MngSound") return MngSound::ins != nullptr;
    if (name == "FrameRateManager") return FrameRateManager::ins != nullptr;
    if (name == "FirebaseController") return FirebaseController::ins != nullptr;
    if (name == "DesktopPlugins") return DesktopPlugins::ins != nullptr;
    if (name == "IronsourceController") return IronsourceController::ins != nullptr;
    // This service is tracked by a static flag, where the others are tracked by an instance
    // pointer.
    if (name == "LostConnect") return LostConnect::isBegin;
    if (name == "NotiController") return NotiController::ins != nullptr;
    return false;
}

// A strip near the top of the screen, over every screen, shown when progress is not being saved.
void AddSavingNotice(engine::World& world, engine::Object* canvas) {
    engine::Object* frame = FullScreen(world, canvas, "SavingNoticeFrame");
    frame->AddComponent<engine::FitFrame>();  // as small as the screens on a landscape window
    engine::Object* panel = Node(world, frame, "SavingNotice", {0.5f, 1.0f}, {0, -150}, {680, 64});
    Panel(panel, kPanel);
    Label(world, panel, "Text", "PROGRESS CANNOT BE SAVED RIGHT NOW", {0.5f, 0.5f}, {0, 0}, {660, 56}, 26, kGold);
    // The watcher is placed beside the frame and not inside the panel, so it stays active when the
    // panel is switched off.
    world.CreateObject("SavingNoticeWatch", canvas)->AddComponent<SavingNotice>()->panel = panel;
}

// The level files the game ships ("Map/Lv1", "Map/Lv2", ... with no gap), for the level select.
int ShippedLevels(const engine::World& world) {
    // Upper bound of the search, so the count is never above 99 however many files exist.
    constexpr int kMostLevels = 99;
    const auto* resources = world.GetService<engine::Resources>();
    int levels = 0;
    // Tries Lv1, Lv2 and so on, and stops at the first name not found. With Lv1 to Lv12 and Lv14
    // present the result is 12, as the gap at 13 ends the count. Without a Resources service the
    // result is 0.
    while (resources && levels < kMostLevels &&
           resources->Find("Map/Lv" + std::to_string(levels + 1), ".json", nullptr))
        ++levels;
    return levels;
}

}  // namespace

MngUI* BuildScreens(engine::World& world, engine::Object* hub) {
    engine::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    // The hub component lives under `hub`, apart from the canvas, so hiding a screen does not
    // affect it.
    auto* ui = world.CreateObject("MngUI", hub)->AddComponent<MngUI>();

    // The play view's touch input lies behind every screen, so buttons take their presses first.
    engine::Object* touch = FullScreen(world, canvas, "PlayArea");
    // The area is created early for its place at the back, but its presses are wired further down,
    // once BuildHud has made the UIPlay they go to.
    auto* area = touch->AddComponent<engine::PointerArea>();

    // The order of these calls is also the drawing order, later screens over earlier ones. It
    // carries data too: the shop is given the home screen, and the unlock screen is given the
    // shop, so those must be built before them.
    ui->home = BuildHome(world, canvas);
    ui->setting = BuildSetting(world, canvas);
    ui->selectWeapon = BuildSelectWeapon(world, canvas);
    ui->shootFinish = BuildShootFinish(world, canvas);
    ui->shop = BuildShop(world, canvas, ui->home.Get());
    ui->extraTurn = BuildExtraTurn(world, canvas);
    UIPlay* uiPlay = BuildHud(world, canvas);
    ui->uiPlay = uiPlay;
    area->onDown = engine::Action::To<&UIPlay::TapDown>(uiPlay);
    area->onUp = engine::Action::To<&UIPlay::TapUp>(uiPlay);
    ui->win = BuildWin(world, canvas);
    ui->lose = BuildLose(world, canvas);
    ui->bonusWin = BuildBonusWin(world, canvas);
    ui->unlockSkin = BuildUnlockSkin(world, canvas, ui->shop.Get());
    ui->selectLv = BuildSelectLv(world, canvas, ShippedLevels(world));
    ui->rateController = Screen(world, canvas, "RateController", "RATE US", false);
    // Fills the hidden screen made just above; the prompt's own dim and panel are added after the
    // title and so lie over it.
    BuildRatePrompt(world, ui->rateController.Get());
    ui->texFPS = &Label(world, canvas, "TexFPS", "FPS: 60", {0, 0}, {110, 30}, {200, 40}, 24)->GetObject();
    ui->texFPS->SetActive(false);  // F3 shows it
    // Placed after the screens so that it shows above them, yet before the pause overlay, which
    // covers it.
    AddSavingNotice(world, canvas);
    BuildPauseOverlay(world, canvas);  // last: over everything
    return ui;
}

float ProgressFill(const MngUI& ui) {
    // A missing HUD, bar or image gives 0, the same value as an empty bar, so a caller cannot tell
    // these cases apart.
    if (!ui.uiPlay || !ui.uiPlay->fillLv) return 0;
    const auto* image = ui.uiPlay->fillLv->GetComponent<engine::Image>();
    return image ? image->fillAmount : 0;
}

void InstallRunServices(engine::World& world) {
    auto* t = world.CreateTemplate("RunServices")->AddComponent<RunServiceTemplates>();
    // The templates are looked up through this entry later on. The component is filled in below,
    // before any scene is built from it.
    world.SetService<RunServiceTemplates>(t);

    engine::Object* soundObject = world.CreateTemplate("MngSound");
    auto* sound = soundObject->AddComponent<MngSound>();
    // Without an Audio service the template is still made, with no clips assigned, so a MngSound
    // exists in a silent run as well.
    if (engine::Audio* audio = world.GetService<engine::Audio>()) {
        const SoundBank bank = AddGameSounds(*audio);
        sound->clip.assign(bank.effects.begin(), bank.effects.end());
        sound->music = bank.music;
    }
    t->sound = soundObject;
    t->pacer = world.CreateTemplate("FrameRateManager");
    t->pacer->AddComponent<FrameRateManager>();
    t->analytics = world.CreateTemplate("FirebaseController");
    t->analytics->AddComponent<FirebaseController>();
    const ServicesSetup& setup = SetupOf(world);
    t->plugins = BuildDesktopPluginsTemplate(world);
    t->ads = BuildAdsTemplate(world, setup);
    t->lostConnect = BuildLostConnectTemplate(world);
    t->notifications = BuildNotificationsTemplate(world);
    // A static flag, set here before a loading scene can exist. The ads template takes its own
    // copy from the same setup, so the two agree.
    Loading::noAds = setup.noAds;
    // Registering only stores the function; the scene is built when it is loaded, and by then the
    // templates above are in place.
    world.RegisterScene(std::string(kLoadingScene), [](engine::World& w) { BuildLoadingScene(w); });
}

void AddPersistentServices(engine::World& world) {
    const RunServiceTemplates* t = world.GetService<RunServiceTemplates>();
    // If InstallRunServices has not run in this world there is nothing to copy, and the scene goes
    // on without these services.
    if (!t) return;
    // The first copy of each stays for good; later ones destroy themselves when they wake.
    for (const engine::Object* original : {t->plugins.Get(), t->sound.Get(), t->pacer.Get(), t->analytics.Get(),
                                           t->ads.Get(), t->lostConnect.Get(), t->notifications.Get()})
        if (original && !Alive(world, *original)) world.Instantiate(*original);
}

}  // namespace trailshot::content
