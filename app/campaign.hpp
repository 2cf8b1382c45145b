#pragma once
// A campaign: many levels played in one process through the game's own flow (home, run, finish,
// win, bonus, loading, the next home) on one settings store. Between levels the home screen's
// gold is spent on upgrades by pressing their buttons (HomeSpending); the runs and the end
// screens are played by the autoplayer.
//
// The campaign watches the scene every frame and keeps one record per level played (a retry is
// another play of the same level file): what it cost, what it paid, how the guns and the finish
// went and what the castle took. It ends the sim once the asked number of levels has been played
// and the next level is built.

#include "app/game_host.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

namespace autoplay {
class AutoPlayer;
}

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

// Presses the screen button at this path (below its canvas) now; false when it cannot be pressed.
using ButtonPress = std::function<bool(engine::World&, std::string_view path)>;

// Buys upgrades on the home screen the way a careful player does: while any upgrade shows a gold
// price (not its ad alternative), press the cheapest one (ties go left to right). One press per
// frame, so every press is seen by the screen before the next choice.
class HomeSpending {
public:
    // Presses at most one upgrade button now; true while it is still buying (a press was made or
    // the screen has not settled), false once nothing affordable is left.
    bool Frame(engine::World& world, LevelRecord& record, const ButtonPress& press);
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

// The whole campaign's sums, kept as levels end (the records of old levels may be let go).
struct CampaignTotals {
    int played = 0, wins = 0, skips = 0, retries = 0;
    int bullet = 0, power = 0, income = 0;  // upgrades bought
    double seconds = 0;
    int goldEarned = 0, goldSpent = 0, goldBanked = 0;
    int castleDamage = 0, castlesFallen = 0;
    int levelsDropped = 0;  // records let go, the oldest first

    void Add(const LevelRecord& record);
};

class Campaign {
public:
    // Records kept for the report's "levels": a long campaign keeps its last ones.
    static constexpr std::size_t kKeptLevels = 1000;

    // `press` makes the home screen's presses (a finger's down and up at the button); `kept`
    // level records are kept for the report (the totals count every level).
    Campaign(int levels, ButtonPress press, std::size_t kept = kKeptLevels)
        : asked_(levels), kept_(kept == 0 ? 1 : kept), press_(std::move(press)) {}

    // Before each frame's input: notes what the last frame changed.
    void Watch(engine::World& world);
    // "win", "skip" or "retry" (how the last level ended) once every asked level was played and
    // the next one is built; "timeout" when one level runs far past any sane length.
    std::optional<std::string> Outcome() const { return outcome_; }
    // The report's "levels" (one entry per play) and "campaign" (the whole run's totals).
    void Report(nlohmann::json& report) const;

    // Spends on the home screen now; true while the run must not start yet (still buying, or no
    // level of the campaign is up). The autoplayer asks it on every frame of the home screen.
    bool SpendAtHome(engine::World& world);

    // The records kept: the last plays, the one being played last.
    const std::deque<LevelRecord>& Levels() const { return levels_; }
    const CampaignTotals& Totals() const { return totals_; }
    int Asked() const { return asked_; }
    // Plays finished so far.
    int Played() const { return totals_.played; }

    // A level that lasts longer than this in game time is stuck: the campaign stops.
    static constexpr double kLevelLimitSeconds = 900;

private:
    // A level's start or end, as the scene shows it (the same answer however often it is asked).
    void Notice(engine::World& world);
    void BeginLevel(engine::World& world);
    void EndLevel(engine::World& world);
    void Observe(engine::World& world);
    void ObserveGuns(LevelRecord& record);

    int asked_;
    std::size_t kept_;
    std::deque<LevelRecord> levels_;
    CampaignTotals totals_;
    bool open_ = false;                 // the last record's level is being played
    std::uint64_t sceneOfLevel_ = 0;    // scene load that built the open level
    engine::Ref<engine::Object> lastGun_;  // the gun last reached
    HomeSpending spending_;
    bool homeDone_ = false;
    ButtonPress press_;
    std::optional<std::string> outcome_;
};

// Attaches a campaign of `levels` plays to a started host: watcher, outcome check and report.
// The runs are played by `autoplayer`, whose home screen the campaign takes over to spend first.
std::shared_ptr<Campaign> InstallCampaign(GameHost& host, int levels, autoplay::AutoPlayer& autoplayer,
                                          std::size_t keptLevels = Campaign::kKeptLevels);

}  // namespace trailshot
