// Wires the game into the host: its looks, scenes, the level a tool asked for, report sections and
// outcome checks.

#include "app/game_host.hpp"
#include "app/finish_report.hpp"
#include "app/gun_report.hpp"
#include "app/look_drawing.hpp"
#include "app/script_targets.hpp"
#include "content/gameplay_scene.hpp"
#include "content/models/models.hpp"
#include "content/screens/screens.hpp"
#include "engine/view/view_system.hpp"
#include "game/base/loading.hpp"
#include "game/base/saved_progress.hpp"
#include "game/level/level_choice.hpp"
#include "game/run/bullets.hpp"
#include "game/build/level_builder.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/screens/data_shop.hpp"
#include "game/screens/end_screen_kit.hpp"
#include "game/screens/pause_menu.hpp"
#include "game/services/firebase_controller.hpp"
#include "game/services/services_report.hpp"

#include <algorithm>
#include <memory>

namespace trailshot {

namespace {

MngUI* Screens() { return Mng::ins ? Mng::ins->ui.Get() : nullptr; }

bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveInHierarchy(); }

void ReportRunner(engine::World&, nlohmann::json& report) {
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    Player* p = logic ? logic->player.Get() : nullptr;
    if (!p) {
        report["runner"] = nullptr;
        return;
    }
    const engine::Vec3 at = p->GetObject().Position();
    int visible = 0;
    for (const auto& b : p->bullets)
        if (b && b->GetObject().ActiveInHierarchy() && (!b->renderer || b->renderer->ActiveInHierarchy())) ++visible;
    const MngUI* ui = Screens();
    const float fill = ui ? content::ProgressFill(*ui) : 0.0f;
    BulletEle* head = p->bulletBegin.Get();
    report["runner"] = {
        {"position", {at.x, at.y, at.z}},
        {"dirTurn", {p->dirTurn.x, p->dirTurn.y}},
        {"countTurn", p->countTurn},
        {"heading", p->Heading()},
        {"xGround", p->xGround},
        {"isTurn", p->isTurn},
        {"dirMove", p->dirMove},
        {"isFly", p->isFly},
        {"chain", p->bullets.size()},
        {"chain_visible", visible},
        {"head_shown", head && head->GetObject().ActiveInHierarchy()},
        {"runner_shown", p->GetObject().ActiveInHierarchy() && (!p->rb || p->rb->ActiveInHierarchy())},
        {"progress", fill},
    };
}

// Gold and power as the run changed them: what gates, pickups and breakables paid.
void ReportRun(engine::World& world, nlohmann::json& report) {
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    report["gold"] = {{"run", logic ? logic->goldInGame : 0},
                      {"saved", store ? SavedProgress(*store).Get(saved::kGold) : 0}};
    report["power"] = {{"power", logic ? logic->powerInfo : 0}, {"skin", logic ? logic->indexBullet : 0}};
}

// The run state of the level builder, under its own names.
void ReportRunState(engine::World&, nlohmann::json& report) {
    const MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    if (!logic) {
        report["run"] = nullptr;
        return;
    }
    report["run"] = {{"powerInfo", logic->powerInfo}, {"indexBullet", logic->indexBullet},
                     {"bulletInfo", logic->bulletInfo}, {"goldInGame", logic->goldInGame},
                     {"metters", logic->metters},       {"isPlay", logic->isPlay}};
}

// Which level file the last build was asked for and which one was actually built.
void ReportLevel(engine::World& world, nlohmann::json& report) {
    const MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    const LevelBuilder* builder = logic ? logic->GetObject().GetComponent<LevelBuilder>() : nullptr;
    const LevelChoice* choice = world.GetService<const LevelChoice>();
    std::string requested;
    if (choice && choice->file) {
        requested = choice->file->string();
    } else {
        int n = saved::kIndexLv.defaultValue;
        engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
        if (choice && choice->level) {
            n = *choice->level;
        } else if (store) {
            n = SavedProgress(*store).Get(saved::kIndexLv);
        }
        requested = "Map/Lv" + std::to_string(n);
    }
    report["level"] = {{"requested", requested},
                       {"built", builder ? nlohmann::json(builder->levelBuilt) : nlohmann::json()},
                       {"fallback", builder && builder->levelFallback},
                       {"edit", logic && logic->isEditMap},
                       {"scale", logic ? logic->scaleMap : 1.0f}};
}

// Every screen of the hub with the name reports and scripts use for it.
template <class Visit>
void ForEachScreen(MngUI& ui, Visit visit) {
    const std::pair<const char*, const engine::Ref<engine::Object>*> screens[] = {
        {"home", &ui.home},         {"setting", &ui.setting},   {"selectWeapon", &ui.selectWeapon},
        {"shootFinish", &ui.shootFinish}, {"shop", &ui.shop},   {"extraTurn", &ui.extraTurn},
        {"win", &ui.win},           {"lose", &ui.lose},         {"bonusWin", &ui.bonusWin},
        {"unlockSkin", &ui.unlockSkin}, {"selectLv", &ui.selectLv}, {"rateController", &ui.rateController}};
    for (const auto& [name, ref] : screens) visit(std::string_view(name), *ref);
}

// The screens shown now, by the names scripts use ("uiPlay" for the run HUD).
template <class Visit>
void ForEachShown(Visit visit) {
    MngUI* ui = Screens();
    if (!ui) return;
    ForEachScreen(*ui, [&](std::string_view name, const engine::Ref<engine::Object>& ref) {
        if (Shown(ref)) visit(name);
    });
    if (ui->uiPlay && ui->uiPlay->ui && ui->uiPlay->ui->ActiveInHierarchy()) visit(std::string_view("uiPlay"));
}

// Every opening of a screen in order (a screen shown again counts again, in every scene of the
// run), and when each screen first opened (real time), for script entries that wait for a screen.
class ScreenOpenings {
public:
    void Watch(engine::World& world) {
        std::vector<std::string> now;
        ForEachShown([&](std::string_view name) { now.emplace_back(name); });
        for (const std::string& name : now) {
            if (std::find(shown_.begin(), shown_.end(), name) != shown_.end()) continue;
            if (sequence_.size() < kMaxOpenings) sequence_.push_back(name);
            if (!OpenedAt(name)) opened_.emplace_back(name, world.GetTime().RealtimeSinceStartup());
        }
        shown_ = std::move(now);
    }
    std::optional<double> OpenedAt(std::string_view name) const {
        for (const auto& [seen, at] : opened_)
            if (seen == name) return at;
        return std::nullopt;
    }
    void Report(engine::World& world, nlohmann::json& report) {
        Watch(world);  // what the last frame opened
        report["screens"] = sequence_;
        report["screens_shown"] = shown_;
    }

private:
    static constexpr std::size_t kMaxOpenings = 1000;  // a long run's report stays bounded
    std::vector<std::string> shown_;
    std::vector<std::string> sequence_;
    std::vector<std::pair<std::string, double>> opened_;
};

// What the player owns and wears, over the shop's catalogue: "Unlock" the owned gun numbers,
// "UnlockSkin" the owned skin numbers, "UseSkin" gun number -> the skin it wears (guns in their own look left out).
void ReportShopProgress(engine::World& world, const SavedProgress& p, nlohmann::json& progress) {
    const engine::Resources* resources = world.GetService<engine::Resources>();
    std::string error;
    const std::optional<DataShop> shop = resources ? LoadDataShop(*resources, &error) : std::nullopt;
    nlohmann::json guns = nlohmann::json::array(), skins = nlohmann::json::array(), worn = nlohmann::json::object();
    const int gunCount = shop ? static_cast<int>(shop->guns.size()) : 0;
    for (int g = 0; g < gunCount; ++g) {
        if (p.IsGunOwned(g)) guns.push_back(g);
        if (const int look = p.Get(saved::kUseSkin, g); look != saved::kUseSkin.defaultValue) worn[std::to_string(g)] = look;
    }
    const int skinCount = shop ? static_cast<int>(shop->skins.size()) : 0;
    for (int k = 0; k < skinCount; ++k)
        if (p.Get(saved::kUnlockSkin, k) == 1) skins.push_back(k);
    progress["Unlock"] = guns;
    progress["UnlockSkin"] = skins;
    progress["UseSkin"] = worn;
}

// The progress keys the end of a level moves, and what the player has bought and switched.
void ReportProgress(engine::World& world, nlohmann::json& report) {
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    if (!store) {
        report["progress"] = nullptr;
        return;
    }
    SavedProgress p(*store);
    report["progress"] = {{"LvCurrent", p.Get(saved::kLvCurrent)}, {"IndexLv", p.Get(saved::kIndexLv)},
                          {"Gold", p.Get(saved::kGold)},           {"BonusWin", p.Get(saved::kBonusWin)},
                          {"LvIncome", p.Get(saved::kLvIncome)},   {"LvBullet", p.Get(saved::kLvBullet)},
                          {"LvPower", p.Get(saved::kLvPower)},     {"TutShop", p.Get(saved::kTutShop)},
                          {"NewShop", p.Get(saved::kNewShop)},     {"WeaponUse", p.Get(saved::kWeaponUse)},
                          {"Sound", p.Get(saved::kSound)},         {"Music", p.Get(saved::kMusic)},
                          {"Vibrate", p.Get(saved::kVibrate)}};
    ReportShopProgress(world, p, report["progress"]);
}

// How the level ended: the end screens left it ("win", "skip", "retry") and the next gameplay
// scene is built; or the lose screen waits and the script has nothing more to press.
class LevelEndWatch {
public:
    void Watch(engine::World& world, const GameHost& host) {
        if (!LevelEnd(world).empty() && world.ActiveSceneName() == kLoadingScene) left_ = true;
        // Lost for good: the lose screen waits, no ad is playing and the script has nothing left.
        MngUI* ui = Screens();
        // The autoplayer goes on from the lose screen itself (revive or try again).
        const bool waiting = !left_ && ui && Shown(ui->lose) && host.ScriptDone() && !host.Options().autoplay &&
                             !AdsReport(world).value("card_open", false);
        if (!waiting) {
            waitingSince_.reset();
        } else if (!waitingSince_) {
            waitingSince_ = world.GetTime().RealtimeSinceStartup();
        }
    }
    std::optional<std::string> Outcome(engine::World& world) const {
        if (left_ && Mng::ins && Mng::ins->logic) {
            const LevelBuilder* builder = Mng::ins->logic->GetObject().GetComponent<LevelBuilder>();
            if (builder && !builder->levelBuilt.empty()) return std::string(LevelEnd(world));
        }
        if (waitingSince_ && world.GetTime().RealtimeSinceStartup() - *waitingSince_ >= kLoseGrace) return "lose";
        return std::nullopt;
    }

private:
    static constexpr double kLoseGrace = 1;  // an ad asked for in the last frame has time to open
    bool left_ = false;
    std::optional<double> waitingSince_;
};

// The level asked for on the command line is the first one played, with its retries and replays;
// once the player moves on (a win, a skip, the level select) saved progress says what comes next.
void KeepLevelChoice(LevelChoice& choice, std::string_view levelEnd) {
    if (levelEnd != "win" && levelEnd != "skip" && levelEnd != "select") return;
    choice.level.reset();
    choice.file.reset();
}

// The pause menu's Quit ends a headless run as it closes the window.
class QuitWatch {
public:
    std::optional<std::string> Outcome(engine::World& world) {
        if (!menu_) menu_ = world.FindComponent<PauseMenu>();  // found again after every scene load
        if (menu_ && menu_->quitRequested) return std::string("quit");
        return std::nullopt;
    }

private:
    engine::Ref<PauseMenu> menu_;
};

}  // namespace

bool InstallGame(GameHost& host, std::string& error) {
    engine::World& world = host.World();
    models::RegisterModels(host.Meshes());
    if (auto* view = world.GetSystem<engine::ViewSystem>()) {
        auto looks = std::make_shared<LookDrawing>(world, host.Meshes());
        view->AddProducer([looks](engine::World& w, engine::FrameDesc& frame) { looks->AddTo(w, frame); });
    }

    static const int kLevelChoiceKey = 0;  // the world keeps the choice as long as it lives
    LevelChoice& choice = world.Keep<LevelChoice>(&kLevelChoiceKey, [] { return LevelChoice{}; });
    choice = LevelChoice{host.Options().level, host.Options().levelFile, host.Options().edit, host.Options().scale};
    world.SetService<const LevelChoice>(&choice);
    host.AddFrameWatcher([&choice, wasLoading = false](engine::World& w) mutable {
        const bool loading = w.ActiveSceneName() == kLoadingScene;
        if (loading && !wasLoading) KeepLevelChoice(choice, LevelEnd(w));
        wasLoading = loading;
    });

    content::InstallRunServices(world);
    RegisterGameScenes(world);
    if (!host.Virtual()) {
        // The window opens on the first loading screen, which takes its time (about 7 s) to show
        // the game's title before the level.
        Loading::sceneToLoad = std::string(kGameplayScene);
        if (!world.LoadSceneNow(kLoadingScene)) {
            error = "the loading scene is missing";
            return false;
        }
    } else {
        // The ad-free game plays the gameplay scene's "NoAds" variant, as the loading screen loads it.
        const std::string firstScene = std::string(kGameplayScene) + (Loading::noAds ? "NoAds" : "");
        if (!world.LoadSceneNow(firstScene)) {
            error = "the gameplay scene is missing";
            return false;
        }
        // Headless runs open on their level at once, so the launch's load is behind them: every
        // loading screen from here on (replay, retry, next level) lasts only as long as its load.
        Loading::begin = true;
    }

    host.AddReportSection(ReportRunner);
    host.AddReportSection([&host](engine::World&, nlohmann::json& report) {
        nlohmann::json sounds = nlohmann::json::array();
        for (const engine::PlayRecord& play : host.Audio().Plays()) sounds.push_back({{"index", play.tag}, {"time", play.time}});
        report["sounds"] = sounds;
        report["vibrations"] = host.Device().vibration.Count();
        report["events"] = FirebaseController::ins ? FirebaseController::ins->events : std::vector<std::string>{};
        // How many older sounds and events the bounded records let go (0 in any ordinary run).
        report["sounds_dropped"] = host.Audio().DroppedPlays();
        report["events_dropped"] = FirebaseController::ins ? FirebaseController::ins->eventsDropped : 0;
    });
    auto openings = std::make_shared<ScreenOpenings>();
    host.AddReportSection([openings](engine::World& w, nlohmann::json& report) { openings->Report(w, report); });
    host.AddReportSection(ReportProgress);
    host.AddReportSection([](engine::World& w, nlohmann::json& report) {
        report["ads"] = AdsReport(w);
        report["remote_config"] = RemoteConfigReport(w);
        report["services"] = ServicesReport(w);
    });
    host.AddReportSection(ReportRun);
    host.AddReportSection(ReportFinish);
    host.AddReportSection(ReportRunState);
    host.AddReportSection(ReportLevel);
    host.AddReportSection(ReportGuns);

    host.AddFrameWatcher([openings](engine::World& w) { openings->Watch(w); });
    auto levelEnd = std::make_shared<LevelEndWatch>();
    host.AddFrameWatcher([levelEnd, &host](engine::World& w) { levelEnd->Watch(w, host); });
    // A campaign goes on past each level's end and stops by its own count; --until quit plays on
    // through level ends, as a player does, until the pause menu's Quit.
    if (!host.Options().campaign && host.Options().until != "quit")
        host.AddOutcomeCheck([levelEnd](engine::World& w) { return levelEnd->Outcome(w); });
    auto quit = std::make_shared<QuitWatch>();
    host.AddOutcomeCheck([quit](engine::World& w) { return quit->Outcome(w); });
    engine::ScriptHooks hooks;
    hooks.openedAt = [openings](std::string_view screen) { return openings->OpenedAt(screen); };
    hooks.locate = [&world](std::string_view button, glm::vec2& point, std::string& why) {
        return LocateButton(world, button, point, why);
    };
    host.SetScriptHooks(std::move(hooks),
                        [&world](std::string_view button, std::string& why) { return KnowsButton(world, button, why); });

    if (host.Options().until == "win") {
        host.AddOutcomeCheck([&host](engine::World&) -> std::optional<std::string> {
            MngUI* ui = Screens();
            // A script or the autoplayer may still revive: then the lose waits for them (above).
            if (ui && Shown(ui->lose) && !host.Options().inputScript && !host.Options().autoplay) return "lose";
            if (FinishEnded()) return "win";
            return std::nullopt;
        });
    }
    if (host.Options().until == "finish") {
        // A headless run to the finish needs no script: the finger goes down once and stays.
        if (host.Virtual() && !host.Options().inputScript && !host.Options().autoplay) {
            engine::InputEvent touch;
            touch.type = engine::InputEvent::Type::Down;
            touch.position = {host.Options().screenWidth * 0.5f, host.Options().screenHeight * 0.5f};
            world.GetInput().Push(touch);
        }
        host.AddOutcomeCheck([&host](engine::World&) -> std::optional<std::string> {
            MngUI* ui = Screens();
            if (!ui) return std::nullopt;
            if (Shown(ui->lose) && !host.Options().inputScript) return "lose";
            if (Shown(ui->selectWeapon)) return "finish";
            return std::nullopt;
        });
    }
    return true;
}

}  // namespace trailshot
