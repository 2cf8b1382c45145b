#pragma once
// What the autoplayer saw and did in one gameplay scene (one try at a level), as it saw it: the
// chain growing and shrinking, the gates' numbers, the guns' signs, the finish gun and shots.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace trailshot::autoplay {

struct LevelLog {
    struct Gun {
        int needed = 0;  // bullets the gun's sign asked for
        int chain = 0;   // bullets in the chain when the runner reached it
        bool paid = false;
    };
    std::string level;      // the level file built ("Map/Lv3")
    std::string outcome;    // "win", "retry", "skip", "lose" (lost, nothing pressed yet), "" while playing
    double started = -1;    // game time of the first touch
    double seconds = 0;     // from the first touch to the end of the level (or now)
    int pickups = 0;        // bullets picked up
    int hazardHits = 0;     // bullets lost to hazards
    int lost = 0;           // times the run ran dry (the lose screen opened)
    std::vector<int> gates; // power changes of the gates it went through, in order
    std::vector<Gun> guns;  // every gun or magazine it fed
    int finishChain = -1;   // bullets in the chain at the finish line (-1: not reached)
    int weapon = -1;        // the finish gun it chose
    std::string weaponName;
    int shots = 0;          // taps or volleys fired at the castle
    std::vector<std::string> presses;  // screen buttons it pressed, in order

    nlohmann::json ToJson() const;
};

}  // namespace trailshot::autoplay
