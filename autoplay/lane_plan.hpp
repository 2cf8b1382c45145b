#pragma once
// The autoplayer's road plan: which way across the road to run over the next stretch, as a good
// player reads it. The road ahead is cut into rows (a step forward each) and lanes (a step
// across); the plan is the path through them, each row at most a few lanes from the last, that
// ends with the most bullets: bullets picked up count one each, a hazard costs far more than the
// bullet it takes, a gate is worth its value in bullets by what power is worth now, and a gun
// must be paid in full from the chain the path brings to it (a gun it cannot pay ends the run,
// so a path through it is the last resort; a gun it can pay is worth reaching).
//
// Positions are in the runner's frame: `ahead` along its travel from where it stands, `right`
// across the road from the road centre, to the runner's right.

#include "autoplay/track_sight.hpp"

#include <cstdint>
#include <vector>

namespace trailshot::autoplay {

// The runner's frame on the current stretch.
struct RoadFrame {
    bool alongZ = true;    // running along world z (else along world x)
    int sign = 1;          // +1 travelling towards growing running coordinates
    int rightSign = 1;     // +1 when the runner's right is towards growing lateral coordinates
    float centre = 0;      // the road centre on the lateral axis
    float running = 0;     // the runner's running coordinate
    float Ahead(const engine::Vec3& p) const { return ((alongZ ? p.z : p.x) - running) * static_cast<float>(sign); }
    float Right(const engine::Vec3& p) const { return ((alongZ ? p.x : p.z) - centre) * static_cast<float>(rightSign); }
    float AheadHalf(const engine::Vec3& h) const { return alongZ ? h.z : h.x; }
    float RightHalf(const engine::Vec3& h) const { return alongZ ? h.x : h.z; }
};

struct PlanInput {
    RoadFrame frame;
    engine::Vec3 at{0};   // the runner's place in the world
    float right = 0;      // the runner's place across the road now
    int chain = 0;        // bullets in the chain (the head bullet not counted)
    int power = 100;
    float speed = 5;      // forward speed, units per second
    float halfRoad = 3.2f;
    float frameSeconds = 1.0f / 60;  // the frame about to run
    const std::vector<Seen>* things = nullptr;
    const std::vector<float>* habit = nullptr;  // per lane: a tiny preference, the player's habit (ties)
};

struct PlanResult {
    bool valid = false;
    float steerTo = 0;      // where across the road the finger should point now
    int bulletsAtEnd = 0;   // chain the plan expects at its horizon
    int gunNeed = 0;        // the gun the plan reaches at its horizon (0: none)
    bool gunPaid = false;
};

class LanePlanner {
public:
    static constexpr float kRow = 0.25f;    // a row: this far forward
    static constexpr float kLane = 0.2f;    // a lane: this far across
    static constexpr float kRange = 45;     // how far ahead it plans at most
    static constexpr int kLanes = 31;       // -3.0 .. 3.0

    // The best path from where the runner is; allocates only the first time.
    PlanResult Plan(const PlanInput& in);
    static float LaneRight(int lane) { return (static_cast<float>(lane) - (kLanes - 1) / 2.0f) * kLane; }

private:
    struct Cell {
        float gain = 0;   // bullets picked up minus the cost of hazards
        int pickups = 0;
        int hits = 0;     // hazards the runner's box would touch here
        float near = 0;   // how close it passes to hazards it does not touch
        // A gate (or a coupled pair) is taken where the runner first comes within reach of it:
        // the worth of the one nearer here, counted on the step into its reach.
        const engine::Object* gate = nullptr;
        float gateWorth = 0;
        int gunNeed = 0;  // the gun met here asks this many bullets
    };
    struct Best {
        float score;
        int chain;
        int from;
    };
    void Clear(int rows);
    Cell& At(int row, int lane) { return cells_[static_cast<std::size_t>(row * kLanes + lane)]; }
    Best& BestAt(int row, int lane) { return best_[static_cast<std::size_t>(row * kLanes + lane)]; }
    int Horizon(const PlanInput& in) const;
    void Mark(const PlanInput& in, int rows);
    int Reserve(const PlanInput& in, int rows) const;

    std::vector<Cell> cells_;
    std::vector<Best> best_;
    std::vector<int> path_;  // the best path's lane on every row
};

}  // namespace trailshot::autoplay
