/*
 * Plays the game through its input alone: each frame it looks at the world and moves or taps a
 * simulated finger. Frame is the entry point and takes the first thing that applies: an open ad, a
 * menu screen, then the run itself. Watch compares the run with the previous frame to fill the
 * level's record, Screens presses buttons by path, and Run hands what it sees to the planner and
 * steers. NewScene drops whatever was remembered about the old scene, and Report turns the records
 * into JSON.
 */
#include "autoplay/auto_player.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "game/base/text_overflow.hpp"
#include "game/build/level_builder.hpp"
#include "game/run/bullets.hpp"
#include "game/run/guns.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/screens/end_screen_kit.hpp"
#include "game/screens/win_screen.hpp"
#include "game/services/ad_card.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

namespace trailshot::autoplay {

namespace {

constexpr double kPressStep = 0.3;  // seconds between two button presses: a player's pace
constexpr float kSight = 60;        // how far down the road it looks
constexpr float kBonusAngle = 8;    // the win screen's needle reads x5 within this many degrees
constexpr std::size_t kLevelPresses = 200;  // presses a level's record keeps
constexpr double kAdSettle = 1.5;   // seconds it waits after asking for an ad, and after one closed

bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveInHierarchy(); }

// A screen object's path below its canvas, as scripts name buttons ("Win/NoThank").
std::string PathBelowCanvas(const engine::Object& o) {
    std::string path = o.Name();
    // Stops at the nearest ancestor with a Canvas, leaving its name out; with no canvas above, the
    // path runs from the root.
    for (const engine::Object* p = o.Parent(); p && !p->GetComponent<engine::Canvas>(); p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

// Reads the number on a sign without its leading signs: "-25" gives 25. Text without leading
// digits, or a number too large for int, gives 0.
int SignNumber(const std::string& text) {
    std::string_view digits(text);
    while (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}  // namespace

// The callback given to `finish_` captures `this`, so the player must stay at one address. It
// sends that helper's presses through Press, where they are recorded like the others.
AutoPlayer::AutoPlayer(engine::World& world, Options options, Locate locate)
    : world_(world),
      options_(options),
      locate_(std::move(locate)),
      finger_(world),
      finish_(world, finger_, [this](std::string_view path) { return Press(path); }) {
    std::mt19937_64 random(options_.seed);  // its own numbers: the game's random draws stay the game's
    std::uniform_real_distribution<float> tiny(0.0f, 0.004f);
    // One small offset per lane, from 0 to 0.004, drawn once from the seed and passed to the
    // planner with every plan.
    habit_.resize(LanePlanner::kLanes);
    for (float& h : habit_) h = tiny(random);
}

// Switching off lifts the finger so no touch stays held. A turnX_ of -1 means no pivot was seen,
// so the next Run does not re-anchor for a turn.
void AutoPlayer::SetEnabled(bool on) {
    if (!on) finger_.Up();
    enabled_ = on;
    turnX_ = -1;
}

// Taps at once, without pacing. A button that cannot be located gives false and leaves no record.
// The overall list drops its oldest entries and counts them, while a level's list keeps its first
// ones.
bool AutoPlayer::Press(std::string_view path) {
    engine::Vec2 point;
    std::string why;
    if (!locate_ || !locate_(path, point, why)) return false;
    finger_.Tap(point);
    presses_.emplace_back(path);
    if (presses_.size() > options_.keepPresses) {
        presses_.pop_front();
        ++pressesDropped_;
    }
    // A level's own list is bounded too (a level retried by revives for ever would grow it).
    if (LevelLog* log = Current(); log && log->presses.size() < kLevelPresses) log->presses.emplace_back(path);
    return true;
}

// A press that lands at 10.0 blocks the next until 10.3. A failed one does not move the time, so
// it can be retried on the next frame.
bool AutoPlayer::PressPaced(std::string_view path, double now) {
    if (now < nextPress_) return false;
    if (!Press(path)) return false;
    nextPress_ = now + kPressStep;
    return true;
}

void AutoPlayer::StartRun() {
    const engine::Input& input = world_.GetInput();
    finger_.Down({static_cast<float>(input.ScreenWidth()) * 0.5f, static_cast<float>(input.ScreenHeight()) * 0.5f});
    const MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    const Player* runner = logic ? logic->player.Get() : nullptr;
    // Tells the finger where the runner stands, as an offset from the road's centre with right
    // positive: lateral 3, centre 1 and right sign -1 give -2.
    finger_.Reanchor(runner ? (runner->Lateral() - runner->xGround) * static_cast<float>(runner->RightSign()) : 0.0f);
    nextPress_ = world_.GetTime().RealtimeSinceStartup() + kPressStep;
}

void AutoPlayer::NewScene() {
    sceneLoads_ = world_.SceneLoadCount();
    // The outgoing level is given its outcome before a new record is added, and one already set is
    // kept.
    if (LevelLog* log = Current(); log && log->outcome.empty()) log->outcome = std::string(LevelEnd(world_));
    finger_.Up();
    sight_.Forget();
    // The cache is keyed by object address, which another object may have in the new scene.
    paths_.clear();
    adCardLooked_ = false;
    finish_.Reset();
    running_ = false;
    turnX_ = -1;
    chain_ = -1;
    feeding_ = false;
    finished_ = false;
    if (!Mng::ins || !Mng::ins->logic) return;
    levels_.emplace_back();
    // The limit is at least 1, so the record just added stays even with keepLevels 0.
    while (levels_.size() > std::max<std::size_t>(options_.keepLevels, 1)) {
        levels_.pop_front();
        ++levelsDropped_;
    }
}

void AutoPlayer::Frame() {
    if (!enabled_) return;
    if (world_.SceneLoadCount() != sceneLoads_) NewScene();
    const double now = world_.GetTime().RealtimeSinceStartup();
    // An ad on the screen: closed as soon as it lets itself be, a rewarded one once it has paid.
    if (!adCard_ && !adCardLooked_) {  // the ads' card lives beside the scenes: looked for once per scene
        adCard_ = world_.FindComponent<AdCard>();
        adCardLooked_ = true;
    }
    if (const AdCard* card = adCard_.Get(); card && card->IsOpen()) {
        finger_.Up();
        const bool paid = card->Format() != AdFormat::RewardedVideo || card->Watched();
        // Renewed on each frame the ad is open, so the wait runs from its closing: last seen at
        // 20.0, menus wait until 21.5.
        adWait_ = now + kAdSettle;
        if (paid && card->closeBtn) PressPaced(ButtonPath(*card->closeBtn, ""), now);
        return;
    }
    MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    if (!ui || !logic) {
        finger_.Up();
        return;
    }
    if (LevelLog* log = Current(); log && log->level.empty()) {
        if (const auto* builder = logic->GetObject().GetComponent<LevelBuilder>()) log->level = builder->levelBuilt;
    }
    Player* runner = logic->player.Get();
    // Watch runs before Screens, which reads the chain_ it updates.
    if (runner) Watch(*logic, *runner);
    // True means a screen has this frame, so neither steering nor a new touch follows.
    if (Screens(*ui, now)) return;
    const bool hud = ui->uiPlay && ui->uiPlay->ui && ui->uiPlay->ui->ActiveInHierarchy();
    if (!hud || !runner) return;
    if (logic->isPlay) {
        Run(*logic, *runner);
    } else if (!finger_.Held() && now >= nextPress_) {
        StartRun();  // after a revive the run waits for a touch
    }
}

// What happened since the last frame, for the level's record.
void AutoPlayer::Watch(MngLogic& logic, Player& runner) {
    LevelLog* log = Current();
    if (!log) return;
    const double now = world_.GetTime().GameTime();
    const int chain = static_cast<int>(runner.bullets.size());
    if (logic.isPlay) {
        if (log->started < 0) log->started = now;
        if (running_ && chain > chain_ && !feeding_) log->pickups += chain - chain_;
        if (running_ && runner.dirMove < 0 && dirMove_ >= 0) ++log->hazardHits;  // pushed back
        if (running_ && logic.powerInfo != power_) log->gates.push_back(logic.powerInfo - power_);
        const bool feeding = runner.isTurn && runner.dirMove == 0 && runner.dirTurn.x != 0 && runner.barrier;
        // Only the first frame of a feed adds a gun. It uses the previous frame's chain when there
        // is one: 12 bullets against 10 needed counts as paid.
        if (feeding && !feeding_) {
            LevelLog::Gun gun;
            if (const auto* fed = runner.barrier->GetComponentInParent<FedGun>()) {
                gun.needed = fed->textBullet ? SignNumber(fed->textBullet->text) : static_cast<int>(fed->posBullets.size());
            }
            gun.chain = running_ ? chain_ : chain;
            gun.paid = gun.chain >= gun.needed;
            log->guns.push_back(gun);
        }
        feeding_ = feeding;
    }
    // Game time since the first frame in play; it stands still once an outcome is set.
    if (log->started >= 0 && log->outcome.empty()) log->seconds = now - log->started;
    running_ = logic.isPlay;
    chain_ = chain;
    power_ = logic.powerInfo;
    dirMove_ = runner.dirMove;
}

// A turnX_ of 0 remembers that the last frame was on a pivot, so the first frame after it
// re-anchors the finger once. This comes before the steering check and so also happens with
// steering off, where the finger is merely kept down.
void AutoPlayer::Run(MngLogic& logic, Player& runner) {
    if (runner.dirTurn.x == 0) {  // on the turn's pivot: nothing to steer
        turnX_ = 0;
        return;
    }
    const float right = (runner.Lateral() - runner.xGround) * static_cast<float>(runner.RightSign());
    if (turnX_ == 0) finger_.Reanchor(right);  // the game re-anchors its drag as a turn ends
    turnX_ = runner.dirTurn.x;
    if (!options_.steer) {
        if (!finger_.Held()) StartRun();
        return;
    }
    if (runner.isTurn) return;  // feeding a gun: steering is locked
    finger_.SetHalfRoad(runner.witdhRoad);
    sight_.Look(world_, runner.GetObject().Position(), kSight);
    PlanInput in;
    in.frame.alongZ = runner.dirTurn.x < 0;
    in.frame.sign = runner.dirTurn.y;
    in.frame.rightSign = runner.RightSign();
    in.frame.centre = runner.xGround;
    in.frame.running = runner.Running();
    in.at = runner.GetObject().Position();
    in.right = right;
    in.chain = static_cast<int>(runner.bullets.size());
    in.power = logic.powerInfo;
    in.speed = runner.speed;
    in.halfRoad = runner.witdhRoad;
    in.frameSeconds = static_cast<float>(world_.GetTime().DeltaTime());
    // The planner reads the sighted things and habits through pointers, so Look must have run for
    // this frame first.
    in.things = &sight_.Things();
    in.habit = &habit_;
    const PlanResult plan = planner_.Plan(in);
    // Without a valid plan the finger stays where it is.
    if (!plan.valid) return;
    finger_.Steer(right, plan.steerTo);
}

// Builds each path once per scene: screen "Win" with "/NoThank" gives "Win/NoThank". The reference
// points into paths_, which NewScene clears, so it must not be kept.
const std::string& AutoPlayer::ButtonPath(const engine::Object& screen, std::string_view button) {
    for (const Path& p : paths_)
        if (p.screen == &screen && p.button == button) return p.path;
    paths_.push_back({&screen, std::string(button), PathBelowCanvas(screen) + std::string(button)});
    return paths_.back().path;
}

// False means no ad was asked for, and callers then try the screen's other button. When pacing was
// the cause, that press is refused by the same clock, so the offer is not declined early.
bool AutoPlayer::PressAdOnce(const std::string& path, double now) {
    if (!options_.watchAds) return false;
    if (std::find(adsAsked_.begin(), adsAsked_.end(), path) != adsAsked_.end()) return false;
    if (!PressPaced(path, now)) return false;
    adsAsked_.push_back(path);
    adWait_ = now + kAdSettle;  // the ad takes a moment to come, and its reward to arrive
    return true;
}

bool AutoPlayer::Screens(MngUI& ui, double now) {
    LevelLog* log = Current();
    // Each ad a screen offers is asked for once while it shows; without the reward the screen's
    // other way leads on.
    const engine::Object* top = nullptr;
    // Same order as the branches below, so `top` is the screen that will be handled. A different
    // one clears the asked ads, so its offers count as new.
    for (const engine::Ref<engine::Object>* screen : {&ui.rateController, &ui.unlockSkin, &ui.lose, &ui.extraTurn, &ui.win,
                                                       &ui.bonusWin, &ui.shootFinish, &ui.selectWeapon, &ui.home})
        if (!top && Shown(*screen)) top = screen->Get();
    if (top != top_) adsAsked_.clear();
    top_ = top;
    if (now < adWait_ && top) return true;
    if (Shown(ui.rateController)) {
        PressPaced(ButtonPath(*ui.rateController, "/Panel/Exit"), now);
        return true;
    }
    if (Shown(ui.unlockSkin)) {
        PressPaced(ButtonPath(*ui.unlockSkin, "/Claim"), now);
        return true;
    }
    if (Shown(ui.lose)) {
        finger_.Up();
        // Counts once per showing: loseShown_ is cleared only when a later frame gets past this
        // branch.
        if (log && !loseShown_) ++log->lost;
        loseShown_ = true;
        // "retry" is recorded only when the TryAgain press landed.
        if (!PressAdOnce(ButtonPath(*ui.lose, "/Revive"), now) && PressPaced(ButtonPath(*ui.lose, "/TryAgain"), now) && log)
            log->outcome = "retry";
        return true;
    }
    loseShown_ = false;
    if (Shown(ui.extraTurn)) {
        if (!PressAdOnce(ButtonPath(*ui.extraTurn, "/Extra"), now)) PressPaced(ButtonPath(*ui.extraTurn, "/NoThank"), now);
        return true;
    }
    if (Shown(ui.win)) {
        if (log) log->outcome = "win";  // the level counts as passed once this screen opens
        const std::string& bonus = ButtonPath(*ui.win, "/Bonus");
        if (options_.watchAds && std::find(adsAsked_.begin(), adsAsked_.end(), bonus) == adsAsked_.end()) {
            // The needle stopped on the x5 stretch.
            const Win* screen = ui.win->GetComponent<Win>();
            const engine::Object* arrow = screen ? screen->arrow.Get() : nullptr;
            float angle = arrow ? arrow->LocalEulerAngles().z : 0;
            // Brings the angle to -180 to 180, so 355 becomes -5 and is pressed while 350 becomes
            // -10 and waits. Once the ad was asked for, this block is skipped and NoThank follows.
            if (angle > 180) angle -= 360;
            if (std::abs(angle) <= kBonusAngle) PressAdOnce(bonus, now);
            return true;
        }
        PressPaced(ButtonPath(*ui.win, "/NoThank"), now);
        return true;
    }
    if (Shown(ui.bonusWin)) {
        const engine::Object& bonus = *ui.bonusWin;
        // The two offers are taken on separate frames, with the ad wait between them; once neither
        // can be pressed, the declining buttons are tried.
        if (PressAdOnce(ButtonPath(bonus, "/OpenGift"), now) || PressAdOnce(ButtonPath(bonus, "/Accelerate"), now)) return true;
        if (!PressPaced(ButtonPath(bonus, "/NoThank"), now)) PressPaced(ButtonPath(bonus, "/LoseGift"), now);
        return true;
    }
    if (Shown(ui.shootFinish)) {
        finish_.ShootFrame(ui, now);
        if (log) log->shots = finish_.Shots();
        return true;
    }
    finish_.Away();
    if (Shown(ui.selectWeapon)) {
        // The chain is noted on the first frame of weapon choice only; finished_ holds until the
        // next scene.
        if (log && !finished_) {
            finished_ = true;
            log->finishChain = chain_;
        }
        finish_.SelectFrame(now);
        if (log) {
            log->weapon = finish_.Weapon();
            log->weaponName = finish_.WeaponName();
        }
        return true;
    }
    if (Shown(ui.home)) {
        // The home hook goes first and keeps the screen for as long as it returns true; after that
        // a touch starts the run.
        if (home_ && home_(world_, *this)) return true;
        if (!finger_.Held() && now >= nextPress_) StartRun();
        return true;
    }
    return false;
}

nlohmann::json AutoPlayer::Report() const {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelLog& log : levels_) {
        // A level that was never in play still appears if a button was pressed in it.
        if (log.started < 0 && log.presses.empty()) continue;  // a level built but not played yet
        levels.push_back(log.ToJson());
    }
    return {{"enabled", enabled_},   {"ads", options_.watchAds}, {"steer", options_.steer},
            {"seed", options_.seed}, {"levels", levels},         {"presses", presses_},
            {"levels_dropped", levelsDropped_}, {"presses_dropped", pressesDropped_}};
}

}  // namespace trailshot::autoplay
