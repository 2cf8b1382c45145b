#pragma once
// The autoplayer: plays the game as a good player would, from what a player sees, with one
// finger. It is attached to a world from outside (the sim's --autoplay, the window's F5); the
// game does not know it exists. Every frame, before the frame's input is applied, it looks at the
// scene and pushes the pointer events a finger would make into the world's input, so a recorded
// session, a replay and the world hash mean the same as with a person playing.
//
// What it does, by the screen that shows:
//   home        presses the play area to start the run (a campaign may take the home screen over)
//   run         steers (lane_plan.hpp): bullets gathered, the better gate, hazards dodged, every
//               gun reached with enough bullets when the road allows it, the side of a coupled
//               pair it can pay
//   weapon select, shooting   the best finish gun it owns, fired at the castle (finish_play.hpp)
//   extra turn, win, bonus, lose   the way without ads ("no thanks", "try again"), or with
//               `watchAds` the ads' way (extra turn, bonus at x5, accelerate, open gift, revive)
//   popups      the rating prompt is closed, a new skin claimed
// Its own choices (between equally good lanes) follow `seed`: the same seed plays the same game.

#include "autoplay/finger.hpp"
#include "autoplay/finish_play.hpp"
#include "autoplay/lane_plan.hpp"
#include "autoplay/level_log.hpp"
#include "autoplay/track_sight.hpp"
#include "engine/core/ref.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace trailshot {
class AdCard;
class MngUI;
class MngLogic;
class Player;
}  // namespace trailshot

namespace trailshot::autoplay {

struct Options {
    std::uint64_t seed = 1;
    bool watchAds = false;  // take the rewarded ads the end screens offer
    bool steer = true;      // false: press once in the middle and never steer (a player who holds the centre)
    // What it remembers, so a run of any length stays within bounds: the last `keepLevels`
    // level records and the last `keepPresses` presses of the run (older ones are counted).
    std::size_t keepLevels = 1000;
    std::size_t keepPresses = 1000;
};

class AutoPlayer {
public:
    // Where a screen button of this path (below its canvas, "Win/NoThank") would be pressed;
    // false with the reason when it cannot be pressed now. The app gives the same lookup its
    // input scripts use.
    using Locate = std::function<bool(std::string_view path, engine::Vec2& point, std::string& why)>;
    // Called on every frame the home screen shows instead of starting the run at once; returns
    // true while it is busy there (StartRun starts the run).
    using HomeHandler = std::function<bool(engine::World&, AutoPlayer&)>;

    AutoPlayer(engine::World& world, Options options, Locate locate);

    // Looks at the scene and pushes this frame's input. Call before the frame's input is applied.
    void Frame();
    void SetEnabled(bool on);  // off lifts the finger and leaves the game alone
    bool Enabled() const { return enabled_; }

    void SetHomeHandler(HomeHandler handler) { home_ = std::move(handler); }
    // The first touch: presses the play area and keeps the finger down to steer.
    void StartRun();
    // Presses a screen button by path now (down and up at its centre); false when it cannot be.
    bool Press(std::string_view path);

    // One record per gameplay scene it played, in order (the last one may still be running);
    // the oldest beyond Options::keepLevels are let go (LevelsDropped counts them).
    const std::deque<LevelLog>& Levels() const { return levels_; }
    std::size_t LevelsDropped() const { return levelsDropped_; }
    // Keeps at most `n` level records from now on (at least the one being played).
    void KeepLevels(std::size_t n) { options_.keepLevels = n; }
    // The sim report's "autoplay" section.
    nlohmann::json Report() const;

private:
    void NewScene();
    void Run(MngLogic& logic, Player& runner);
    void Watch(MngLogic& logic, Player& runner);
    bool Screens(MngUI& ui, double now);
    bool PressPaced(std::string_view path, double now);
    // A button that asks for a rewarded ad: pressed once while its screen shows, with watchAds only.
    bool PressAdOnce(const std::string& path, double now);
    // The path of the button `button` ("/NoThank") of a screen object, worked out once per scene.
    const std::string& ButtonPath(const engine::Object& screen, std::string_view button);
    LevelLog* Current() { return levels_.empty() ? nullptr : &levels_.back(); }

    engine::World& world_;
    Options options_;
    Locate locate_;
    Finger finger_;
    TrackSight sight_;
    LanePlanner planner_;
    FinishPlay finish_;
    HomeHandler home_;
    bool enabled_ = true;
    std::uint64_t sceneLoads_ = ~0ull;
    std::vector<float> habit_;  // per lane: the seed's tiny preference between equal paths
    std::deque<LevelLog> levels_;
    std::size_t levelsDropped_ = 0;
    std::deque<std::string> presses_;
    std::size_t pressesDropped_ = 0;
    struct Path {
        const engine::Object* screen;
        std::string button;
        std::string path;
    };
    std::deque<Path> paths_;  // a deque: the paths handed out stay where they are
    double nextPress_ = 0;
    const engine::Object* top_ = nullptr;  // the screen on top last frame
    std::vector<std::string> adsAsked_;    // ad buttons pressed while it shows
    engine::Ref<AdCard> adCard_;  // the card a played ad shows on
    bool adCardLooked_ = false;
    double adWait_ = 0;                    // an ad was asked for: nothing else is pressed until then
    // What the last frame showed of the run, to tell what happened since.
    bool running_ = false;
    int turnX_ = -1;
    int chain_ = -1;
    int power_ = 0;
    float dirMove_ = 1;
    bool feeding_ = false;
    bool finished_ = false;
    bool loseShown_ = false;
};

}  // namespace trailshot::autoplay
