/*
 * Turns what the scene shows from frame to frame into one record per level play, and spends gold
 * on the home screen between runs. Notice opens a record when a newly loaded scene has a built
 * level and closes it when the loading scene appears; both Watch and SpendAtHome call it first.
 * While a record is open, Observe fills in what can be seen only during play, and EndLevel adds
 * the closing figures from saved progress and passes the record to the totals. Once an outcome is
 * set, recording and spending stop.
 */
#include "app/campaign.hpp"

#include "app/script_targets.hpp"
#include "autoplay/auto_player.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/base/loading.hpp"
#include "game/base/saved_progress.hpp"
#include "game/build/level_builder.hpp"
#include "game/finish/tower.hpp"
#include "game/run/guns.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/screens/end_screen_kit.hpp"
#include "game/screens/shoot_finish.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace trailshot {

namespace {

MngUI* Screens() { return Mng::ins ? Mng::ins->ui.Get() : nullptr; }
MngLogic* Logic() { return Mng::ins ? Mng::ins->logic.Get() : nullptr; }
bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveInHierarchy(); }

// The builder is looked up on the logic's own object, so it is null whenever the logic is.
const LevelBuilder* Builder() {
    MngLogic* logic = Logic();
    return logic ? logic->GetObject().GetComponent<LevelBuilder>() : nullptr;
}

int ChainNow() {
    MngLogic* logic = Logic();
    const Player* runner = logic ? logic->player.Get() : nullptr;
    return runner ? static_cast<int>(runner->bullets.size()) : 0;
}

// Takes the text after the last space: "0 2 5" gives "5". A history with a single entry is
// returned whole, and an empty one stays empty.
std::string CurrentCastleModel(const SavedProgress& progress) {
    const std::string history = progress.Get(saved::kIndexTower);
    const auto space = history.find_last_of(' ');
    return space == std::string::npos ? history : history.substr(space + 1);
}

struct UpgradeButton {
    const char* name;    // as the level record lists it
    const char* button;  // its path below the canvas
    const char* price;   // its price label
};
// The order settles ties, since a later upgrade must be strictly cheaper to win. The names are
// also what CampaignTotals::Add compares against, so both must change together.
constexpr UpgradeButton kUpgrades[] = {
    {"bullet", "Home/Frame/Upgrades/UpgradeBullet", "Home/Frame/Upgrades/UpgradeBullet/Price"},
    {"power", "Home/Frame/Upgrades/UpgradePower", "Home/Frame/Upgrades/UpgradePower/Price"},
    {"income", "Home/Frame/Upgrades/UpgradeIncome", "Home/Frame/Upgrades/UpgradeIncome/Price"},
};

// The price an upgrade shows in gold, or none while it shows its ad alternative.
std::optional<int> GoldPrice(const MngUI& ui, std::string_view pricePath) {
    const engine::Object* home = ui.home.Get();
    if (!home) return std::nullopt;
    // The home screen object is the one named "Home"; its children carry the rest of the path.
    std::string_view rest = pricePath;
    // The path must start with "Home/": the prefix is cut by length, without a check.
    rest.remove_prefix(std::string_view("Home/").size());
    const engine::Object* label = home->Find(rest);
    const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text || !label->ActiveInHierarchy()) return std::nullopt;
    int price = 0;
    const std::string& s = text->text;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), price);
    // The whole label has to be a number. "120" gives 120, while "1.2K" stops at the point and
    // counts as no price.
    if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return price;
}

// Frames the home screen is left to settle (its start step, the prices) before the first press.
constexpr int kSettleFrames = 3;

}  // namespace

bool HomeSpending::Frame(engine::World& world, LevelRecord& record, const ButtonPress& press) {
    MngUI* ui = Screens();
    if (!ui || !Shown(ui->home)) return false;
    // With a limit of 3, the first three calls only wait and the fourth may press.
    if (settledFrames_ < kSettleFrames) {
        ++settledFrames_;
        return true;
    }
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    const int gold = store ? SavedProgress(*store).Get(saved::kGold) : 0;
    const UpgradeButton* cheapest = nullptr;
    int best = 0;
    for (const UpgradeButton& upgrade : kUpgrades) {
        const std::optional<int> price = GoldPrice(*ui, upgrade.price);
        // With 100 gold and prices of 80, none and 60, the first is taken and then replaced by the
        // third. With 50 gold nothing is chosen and the spending ends.
        if (!price || *price > gold) continue;
        if (!cheapest || *price < best) {
            cheapest = &upgrade;
            best = *price;
        }
    }
    if (!cheapest) return false;
    if (!press(world, cheapest->button)) {
        // Covered for now (an ad card over the home screen): wait for it, as a player would,
        // but not for ever.
        const double now = world.GetTime().RealtimeSinceStartup();
        if (!blockedSince_) blockedSince_ = now;
        // A button first found covered at 12 s keeps this true until 42 s. The false that follows
        // makes SpendAtHome close the spending for this level.
        return now - *blockedSince_ < kBlockedSeconds;
    }
    // Only a press that went through reaches this point, so a covered button never adds an upgrade
    // or a cost to the record.
    blockedSince_.reset();
    record.upgrades.emplace_back(cheapest->name);
    record.goldSpent += best;
    return true;
}

// Meant to run once per finished play, as EndLevel does; a second call with the same record would
// count it twice.
void CampaignTotals::Add(const LevelRecord& r) {
    ++played;
    wins += r.outcome == "win" ? 1 : 0;
    skips += r.outcome == "skip" ? 1 : 0;
    retries += r.outcome == "retry" ? 1 : 0;
    for (const std::string& u : r.upgrades) {
        bullet += u == "bullet" ? 1 : 0;
        power += u == "power" ? 1 : 0;
        income += u == "income" ? 1 : 0;
    }
    seconds += r.seconds;
    goldEarned += r.GoldEarned();
    goldSpent += r.goldSpent;
    // A balance, not a sum: the latest level's value replaces the one before.
    goldBanked = r.goldBanked;
    castleDamage += r.hpBefore - r.hpAfter;
    castlesFallen += r.castleFell ? 1 : 0;
}

// Calls Notice itself, so the answer does not depend on whether Watch has already run in this
// frame.
bool Campaign::SpendAtHome(engine::World& world) {
    Notice(world);
    // Between levels, or past the last one: nothing to start yet.
    if (outcome_ || !open_) return true;
    if (homeDone_) return false;
    if (spending_.Frame(world, levels_.back(), press_)) return true;
    // Stays set until the next BeginLevel, so gold that arrives later on the same home screen is
    // not spent.
    homeDone_ = true;
    return false;
}

void Campaign::Notice(engine::World& world) {
    if (outcome_) return;
    const std::uint64_t scene = world.SceneLoadCount();
    const bool loading = world.ActiveSceneName() == kLoadingScene;
    // Closing comes before the check for a new level, because that check refuses to open a record
    // while one is still open.
    if (open_ && loading) EndLevel(world);
    // A gameplay scene whose level is built: a new play begins (the first frame of a scene the
    // builder may not have run yet, so wait for its level).
    if (loading || open_ || scene == sceneOfLevel_ || !Builder() || Builder()->levelBuilt.empty()) return;
    // The count is tested only when the next level is built. With 2 asked, the third built level
    // sets the outcome to how the second ended and gets no record. Retries count as plays.
    if (Played() >= asked_) {
        outcome_ = levels_.empty() ? std::string("timeout") : levels_.back().outcome;
        return;
    }
    BeginLevel(world);
    sceneOfLevel_ = scene;
}

void Campaign::Watch(engine::World& world) {
    Notice(world);
    if (outcome_ || !open_) return;
    Observe(world);
    // The record is left open with an empty outcome, so it never enters the totals.
    if (world.GetTime().GameTime() - levels_.back().startedAt > kLevelLimitSeconds) {
        outcome_ = "timeout";
        return;
    }
}

void Campaign::BeginLevel(engine::World& world) {
    LevelRecord record;
    record.file = Builder()->levelBuilt;
    record.startedAt = world.GetTime().GameTime();
    if (engine::SettingsStore* store = world.GetService<engine::SettingsStore>()) {
        SavedProgress progress(*store);
        record.number = progress.Get(saved::kLvCurrent);
        record.indexLv = progress.Get(saved::kIndexLv);
        record.goldAtStart = progress.Get(saved::kGold);
        const int castleLevel = progress.Get(saved::kLvTower);
        // The saved level counts from zero: a stored 2 is castle 3.
        record.castleNumber = castleLevel + 1;
        record.castleModel = CurrentCastleModel(progress);
        record.hpBefore = Tower::MaxHp(castleLevel) - progress.Get(saved::kHpAttackLast);
        // Starting both values equal makes a level that is still open show no castle damage.
        record.hpAfter = record.hpBefore;
    }
    levels_.push_back(std::move(record));
    // One record is added per call, so dropping one is enough. Since kept_ is at least 1, the
    // record just added survives and levels_.back() stays the open level.
    if (levels_.size() > kept_) {
        levels_.pop_front();
        ++totals_.levelsDropped;
    }
    open_ = true;
    homeDone_ = false;
    spending_.Reset();
    // Forgotten so that the first gun of the new level is compared with nothing.
    lastGun_ = nullptr;
}

void Campaign::EndLevel(engine::World& world) {
    LevelRecord& record = levels_.back();
    record.outcome = std::string(LevelEnd(world));
    // An end that LevelEnd gives no name to is booked as a replay.
    if (record.outcome.empty()) record.outcome = "retry";
    record.seconds = world.GetTime().GameTime() - record.startedAt;
    if (engine::SettingsStore* store = world.GetService<engine::SettingsStore>()) {
        SavedProgress progress(*store);
        record.goldBanked = progress.Get(saved::kGold);
        const int castleLevel = progress.Get(saved::kLvTower);
        // A castle that began as number 3 has fallen once the saved level reaches 3, as 3 + 1 > 3.
        // The saved damage then no longer belongs to it, so its hit points are set to 0 instead of
        // being computed.
        record.castleFell = castleLevel + 1 > record.castleNumber;
        record.hpAfter = record.castleFell ? 0 : Tower::MaxHp(castleLevel) - progress.Get(saved::kHpAttackLast);
    }
    // Added here, while the record is complete, so that dropping it later loses no totals.
    totals_.Add(record);
    open_ = false;
}

void Campaign::Observe(engine::World& world) {
    LevelRecord& record = levels_.back();
    record.seconds = world.GetTime().GameTime() - record.startedAt;
    // Without the logic object the last value seen is kept.
    if (MngLogic* logic = Logic()) record.goldRun = logic->goldInGame;
    MngUI* ui = Screens();
    // Read only once, on the first frame the weapon choice is shown, so bullets used up afterwards
    // do not change it. An empty chain stores 0, which still counts as reached.
    if (ui && record.finishChain < 0 && Shown(ui->selectWeapon)) record.finishChain = ChainNow();
    ObserveGuns(record);
    const ShootFinish* shoot = ui && ui->shootFinish ? ui->shootFinish->GetComponent<ShootFinish>() : nullptr;
    // Before the first turn the record keeps its defaults; after that each frame overwrites them,
    // so the last result stands.
    if (shoot && shoot->Result().turns > 0) {
        record.weapon = shoot->Result().weapon;
        record.hits = shoot->Result().hits;
    }
}

void Campaign::ObserveGuns(LevelRecord& record) {
    // The runner remembers the gun it reached last; a new one is a new gun, and
    // its chain is still whole in the frame after the contact (feeding takes it a frame later).
    MngLogic* logic = Logic();
    const Player* runner = logic ? logic->player.Get() : nullptr;
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    engine::Object* reached = runner ? runner->barrier.Get() : nullptr;
    if (!pool || !reached || reached == lastGun_.Get()) return;
    // Set before the search, so a reached object that is in neither gun list is looked up just
    // once.
    lastGun_ = reached;
    const auto visit = [&](const char* kind, const auto& guns) {
        for (std::size_t i = 0; i < guns.size(); ++i) {
            const FedGun* gun = guns[i].Get();
            // Matches the object itself, not its name, as copies can share one. The index stored
            // is the place in the pool's list.
            if (!gun || &gun->GetObject() != reached) continue;
            record.guns.push_back({kind, static_cast<int>(i), static_cast<int>(gun->posBullets.size()),
                                   static_cast<int>(runner->bullets.size())});
            return true;
        }
        return false;
    };
    if (!visit("pistol", pool->gunBarrier1s)) visit("magazine", pool->magazineGuns);
}

std::shared_ptr<Campaign> InstallCampaign(GameHost& host, int levels, autoplay::AutoPlayer& autoplayer,
                                          std::size_t keptLevels) {
    // The autoplayer plays the runs and the end screens; on the home screen it lets the campaign
    // buy first, the presses going through the autoplayer's own finger.
    auto campaign = std::make_shared<Campaign>(
        levels, [&autoplayer](engine::World&, std::string_view path) { return autoplayer.Press(path); }, keptLevels);
    // The host's callbacks share ownership of the campaign, while the autoplayer holds it weakly.
    // If the campaign is gone, the handler answers false and the run is not held back.
    autoplayer.SetHomeHandler([weak = std::weak_ptr<Campaign>(campaign)](engine::World& w, autoplay::AutoPlayer&) {
        const auto c = weak.lock();
        return c && c->SpendAtHome(w);
    });
    host.AddFrameWatcher([campaign](engine::World& w) { campaign->Watch(w); });
    host.AddOutcomeCheck([campaign](engine::World&) { return campaign->Outcome(); });
    host.AddReportSection([campaign](engine::World&, nlohmann::json& report) { campaign->Report(report); });
    return campaign;
}

}  // namespace trailshot
