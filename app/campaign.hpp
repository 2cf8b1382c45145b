#pragma once
// A campaign: many levels played in one process through the game's own flow (home, run, finish,
// win, bonus, loading, the next home) on one settings store. Between levels the home screen's
// gold is spent on upgrades by pressing their buttons (HomeSpending); the runs themselves are
// played by whoever drives the finger (the autoplay player, or a held finger).
//
// The campaign watches the scene every frame and keeps one record per level played (a retry is
// another play of the same level file): what it cost, what it paid, how the guns and the finish
// went and what the castle took. It ends the sim once the asked number of levels has been played
// and the next level is built.

#include "app/game_host.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trailshot {

// One roadside gun the runner reached: the chain it came with and what the gun took.
struct GunVisit {
    std::string kind;  // "pistol" or "magazine"
    int index = 0;     // position in the level file's array of that kind
    int slots = 0;     // bullets the gun needs
    int chain = 0;     // bullets in the chain on arrival
    int Margin() const { return chain - slots; }
};

// One play of one level.
struct LevelRecord {
    int number = 0;         // "LvCurrent": the level number the player sees
    int indexLv = 0;        // "IndexLv" when it was built
    std::string file;       // the level file built ("Map/Lv3")
    std::string outcome;    // "win", "skip", "retry"; empty while it is played
    double startedAt = 0;   // game seconds when it was built
    double seconds = 0;     // game seconds from its build to leaving it
    int goldAtStart = 0;    // banked gold when it was built
    int goldSpent = 0;      // spent on upgrades on its home screen
    std::vector<std::string> upgrades;  // bought on its home screen, in order
    int goldRun = 0;        // run gold when it was last seen (pickups, targets, the castle's fall)
    int goldBanked = 0;     // banked gold after it ended
    std::vector<GunVisit> guns;
    int finishChain = -1;   // bullets in the chain at the finish line (-1: not reached)
    int weapon = -1;        // the finish weapon fired
    int hits = 0;           // finish bullets that reached the castle
    int castleNumber = 0;   // the castle shown ("CASTLE N")
    std::string castleModel;  // its model: the last entry of "IndexTower"
    int hpBefore = 0;       // castle hit points when the level was built
    int hpAfter = 0;        // ... when it was left
    bool castleFell = false;
    int GoldEarned() const { return goldBanked - goldAtStart + goldSpent; }
};

// Buys upgrades on the home screen the way a careful player does: while any upgrade shows a gold
// price (not its ad alternative), press the cheapest one (ties go left to right). One press per
// frame, so every press is seen by the screen before the next choice.
class HomeSpending {
public:
    // Presses at most one upgrade button now; true while it is still buying (a press was made or
    // the screen has not settled), false once nothing affordable is left.
    bool Frame(engine::World& world, LevelRecord& record);
    void Reset() {
        settledFrames_ = 0;
        blockedSince_.reset();
    }

    // How long a covered upgrade button is waited for before the spending gives up.
    static constexpr double kBlockedSeconds = 30;

private:
    int settledFrames_ = 0;  // frames the home screen has been shown
    std::optional<double> blockedSince_;  // real time the chosen button was first found covered
};

// Plays one level on the finger once the home screen's spending is done: called every frame with
// `homeDone` false while the campaign still spends.
using LevelPlayer = std::function<void(engine::World&, bool homeDone)>;

class Campaign {
public:
    explicit Campaign(int levels) : asked_(levels) {}

    // Before each frame's input: notes what the last frame changed, spends on the home screen and
    // lets the player act.
    void Watch(engine::World& world);
    // "win", "skip" or "retry" (how the last level ended) once every asked level was played and
    // the next one is built; "timeout" when one level runs far past any sane length.
    std::optional<std::string> Outcome() const { return outcome_; }
    // The report's "levels" (one entry per play) and "campaign" (the whole run's totals).
    void Report(nlohmann::json& report) const;

    void SetPlayer(LevelPlayer player) { player_ = std::move(player); }
    // Spends on the home screen now; true while it is still buying (for players with their own
    // home hook, such as the autoplay player).
    bool SpendAtHome(engine::World& world);

    const std::vector<LevelRecord>& Levels() const { return levels_; }
    int Asked() const { return asked_; }
    // Plays finished so far.
    int Played() const;

    // A level that lasts longer than this in game time is stuck: the campaign stops.
    static constexpr double kLevelLimitSeconds = 900;

private:
    void BeginLevel(engine::World& world);
    void EndLevel(engine::World& world);
    void Observe(engine::World& world);
    void ObserveGuns(LevelRecord& record);

    int asked_;
    std::vector<LevelRecord> levels_;
    bool open_ = false;                 // the last record's level is being played
    std::uint64_t sceneOfLevel_ = 0;    // scene load that built the open level
    std::uint64_t lastScene_ = ~0ull;
    engine::Ref<engine::Object> lastGun_;  // the trigger of the gun last reached
    HomeSpending spending_;
    bool homeDone_ = false;
    LevelPlayer player_;
    std::optional<std::string> outcome_;
};

// Attaches a campaign of `levels` plays to a started host: watcher, outcome check and report.
std::shared_ptr<Campaign> InstallCampaign(GameHost& host, int levels);

// A finger that holds the centre of the screen through the run and leaves every end screen the
// no-ads way; it picks the first finish weapon and taps at the castle.
LevelPlayer HeldFinger();

}  // namespace trailshot
