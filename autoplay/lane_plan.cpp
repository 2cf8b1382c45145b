#include "autoplay/lane_plan.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trailshot::autoplay {

namespace {

constexpr float kRunnerHalf = 0.4f;    // the runner's box, half its width and depth
constexpr float kHazardSide = 0.35f;   // room it likes to keep beside a hazard
constexpr float kHazardDepth = 0.15f;  // room kept before and after one
constexpr float kNearCost = 0.25f;     // per row passed inside that room, at the hazard's edge
constexpr float kDrift = 0.08f;        // more room per second ahead for a moving hazard
constexpr float kBlinkRoom = 0.12f;    // seconds of room before and after spikes rise or sink
constexpr float kPickupMargin = 0.1f;  // a bullet counts as picked up only this far inside the runner's reach
constexpr float kHitCost = 6;          // a hazard: the bullet it takes, the push back, the risk
constexpr float kLost = -100000;       // a path that loses the run
constexpr float kGunReached = 50;      // a gun paid in full (its volley, its target's gold)
constexpr float kShortCost = 3;        // each bullet the path ends short of the next gun's price
constexpr float kSameGun = 4;          // magazines this close serve one revolver (it takes the cheapest)
constexpr float kGateTake = 3;         // a gate is taken within this distance
constexpr float kGateRoom = 0.35f;     // how far from that edge it keeps
constexpr float kLaneChange = 0.02f;   // a slight wish to run straight...
constexpr float kLateChange = 0.002f;  // ...and to move early rather than late (per row ahead)
constexpr float kGunMargin = 0.2f;     // a gun's trigger is given this much more room
constexpr float kFollowRate = 15;      // the runner closes this share of the gap to its finger's place per second
constexpr float kFollowUse = 0.8f;     // the plan counts on this much of the fastest sideways move
constexpr float kMoving = 0.05f;
constexpr float kEdgeRoom = 0.05f;     // the finger never asks for the road's very edge (the drag would re-anchor)

bool Moves(const Seen& s) { return s.spins || std::hypot(s.velocity.x, s.velocity.z) > kMoving; }

// `n` bullets taken from the chain (by hazards or a gun), for `worth`; a chain that cannot pay
// them loses the run there.
void Pay(int n, float worth, int& chain, float& score) {
    if (chain < n) {
        score += kLost;
        chain = 0;
    } else {
        chain -= n;
        score += worth;
    }
}

// Things beside another stretch of the track (seen across a corner) are not on this road.
bool OffRoad(const PlanInput& in, const Seen& s) {
    const float reach = in.frame.RightHalf(s.half) + (s.kind == Kind::Gate ? kGateTake : 0) + 2.2f;  // a slide's sweep
    return std::abs(in.frame.Right(s.centre)) - reach > in.halfRoad;
}

}  // namespace

void LanePlanner::Clear(int rows) {
    const std::size_t n = static_cast<std::size_t>(rows) * kLanes;
    if (cells_.size() < n) {
        cells_.resize(n);
        best_.resize(n);
    }
    std::fill(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(n), Cell{});
}

// Rows up to the next turn, the finish or the first gun, whichever comes first.
int LanePlanner::Horizon(const PlanInput& in) const {
    float end = kRange;
    for (const Seen& s : *in.things) {
        const float ahead = in.frame.Ahead(s.centre);
        const float depth = in.frame.AheadHalf(s.half);
        if (ahead + depth < 0 || OffRoad(in, s)) continue;
        if (s.kind == Kind::Turn || s.kind == Kind::Finish) end = std::min(end, std::max(ahead - depth, kRow));
        if (s.kind == Kind::Gun && s.value > 0) end = std::min(end, std::max(ahead - depth, kRow));
    }
    return std::max(2, static_cast<int>(std::ceil(end / kRow)) + 1);
}

// The next gun past the horizon (round a corner, or after the gun the horizon ends at): the
// fewest bullets it, or the cheapest of the magazines lying beside it, asks for. 0: none seen.
int LanePlanner::Reserve(const PlanInput& in, int rows) const {
    const float end = static_cast<float>(rows - 1) * kRow;
    const Seen* next = nullptr;
    float nearest = 1e9f;
    for (const Seen& s : *in.things) {
        if (s.kind != Kind::Gun || s.value <= 0) continue;
        if (!OffRoad(in, s) && in.frame.Ahead(s.centre) - in.frame.AheadHalf(s.half) <= end + kRow) continue;
        const float d = std::hypot(s.centre.x - in.at.x, s.centre.z - in.at.z);
        if (d < nearest) {
            nearest = d;
            next = &s;
        }
    }
    if (!next) return 0;
    int need = next->value;
    for (const Seen& s : *in.things)
        if (s.kind == Kind::Gun && s.value > 0 && std::hypot(s.centre.x - next->centre.x, s.centre.z - next->centre.z) < kSameGun)
            need = std::min(need, s.value);
    return need;
}

void LanePlanner::Mark(const PlanInput& in, int rows) {
    const RoadFrame& f = in.frame;
    // Power multiplies what every bullet at the finish deals: worth the chain it will bring there.
    int bulletsAhead = 0;
    for (const Seen& s : *in.things)
        if (s.kind == Kind::Pickup && f.Ahead(s.centre) > 0) ++bulletsAhead;
    const float bulletsPerPower = std::clamp(static_cast<float>(in.chain + 1 + bulletsAhead / 2) / std::max(static_cast<float>(in.power), 50.0f),
                                             0.02f, 1.0f);
    auto rowOf = [&](float ahead) { return static_cast<int>(std::lround(ahead / kRow)); };
    auto laneSpan = [&](float right, float reach, int& lo, int& hi) {
        lo = std::max(0, static_cast<int>(std::ceil((right - reach) / kLane + (kLanes - 1) / 2.0f)));
        hi = std::min(kLanes - 1, static_cast<int>(std::floor((right + reach) / kLane + (kLanes - 1) / 2.0f)));
    };

    for (const Seen& s : *in.things) {
        if (OffRoad(in, s)) continue;
        const float depth = f.AheadHalf(s.half);
        const float width = f.RightHalf(s.half);
        switch (s.kind) {
            case Kind::Pickup:
            case Kind::Hazard: {
                const bool hazard = s.kind == Kind::Hazard;
                const float touch = width + kRunnerHalf;  // centres closer than this touch
                const float side = hazard ? touch + kHazardSide : touch - kPickupMargin;
                const float front = hazard ? depth + kRunnerHalf + kHazardDepth : kRow / 2;
                const bool moving = Moves(s);
                int first = 0, last = rows - 1;
                if (!moving) {
                    const float ahead = f.Ahead(s.centre);
                    first = std::max(0, static_cast<int>(std::ceil((ahead - front) / kRow)));
                    last = std::min(rows - 1, static_cast<int>(std::floor((ahead + front) / kRow)));
                    if (!hazard) first = last = rowOf(ahead);
                }
                for (int row = first; row <= last && row < rows; ++row) {
                    if (row < 0) continue;
                    const float t = static_cast<float>(row) * kRow / std::max(in.speed, 0.5f);
                    // Spikes that will be down all the while the runner is over them cannot hurt.
                    if (hazard && s.blinks && !PredictUp(s, t - kBlinkRoom) && !PredictUp(s, t) && !PredictUp(s, t + kBlinkRoom))
                        continue;
                    const engine::Vec3 at = moving ? PredictCentre(s, t) : s.centre;
                    const float ahead = f.Ahead(at);
                    if (std::abs(ahead - static_cast<float>(row) * kRow) > front) continue;
                    int lo = 0, hi = -1;
                    const float drift = moving && hazard ? kDrift * t : 0;
                    const float across = f.Right(at);
                    laneSpan(across, side + drift, lo, hi);
                    for (int lane = lo; lane <= hi; ++lane) {
                        Cell& c = At(row, lane);
                        if (!hazard) {
                            ++c.pickups;
                            continue;
                        }
                        const float gap = std::abs(LaneRight(lane) - across) - touch - drift;
                        if (gap < 0) {
                            ++c.hits;
                        } else {
                            c.near += kNearCost * (1 - gap / kHazardSide);
                        }
                    }
                    if (!hazard) break;  // a bullet is picked up once
                }
                break;
            }
            case Kind::Gate: {
                if (f.Ahead(s.centre) < -kGateTake) break;
                const Seen* pair = nullptr;
                if (s.pairOwner)
                    for (const Seen& other : *in.things)
                        if (other.kind == Kind::Gate && other.owner == s.pairOwner) pair = &other;
                // A pair is marked once, from the gate listed first; ties go to the couple.
                if (pair && pair < &s) break;
                const engine::Object* group = s.owner;
                for (int row = 1; row < rows; ++row) {
                    const float t = static_cast<float>(row) * kRow / std::max(in.speed, 0.5f);
                    const engine::Vec3 at = Moves(s) ? PredictCentre(s, t) : s.centre;
                    const float ahead = f.Ahead(at) - static_cast<float>(row) * kRow;
                    if (std::abs(ahead) > kGateTake) continue;
                    engine::Vec3 pairAt{0};
                    float pairAhead = 0;
                    if (pair) {
                        pairAt = Moves(*pair) ? PredictCentre(*pair, t) : pair->centre;
                        pairAhead = f.Ahead(pairAt) - static_cast<float>(row) * kRow;
                    }
                    // Room for the runner lagging its path and for a slide seen only so long: a
                    // gate it wants must be well inside its reach, one it shuns well outside, and
                    // of a pair passed near the middle it counts on the worse.
                    const float room = kGateRoom + (Moves(s) ? kDrift * t : 0);
                    for (int lane = 0; lane < kLanes; ++lane) {
                        const float mine = std::hypot(ahead, LaneRight(lane) - f.Right(at));
                        const float theirs = pair ? std::hypot(pairAhead, LaneRight(lane) - f.Right(pairAt)) : 1e9f;
                        int value = theirs <= mine ? pair->value : s.value;
                        if (pair && std::abs(mine - theirs) < 2 * room) value = std::min(value, pair->value == value ? s.value : pair->value);
                        const float reach = kGateTake + (value < 0 ? room : -room);
                        if (std::min(mine, theirs) >= reach) continue;
                        Cell& c = At(row, lane);
                        c.gate = group;
                        c.gateWorth = bulletsPerPower * static_cast<float>(value);
                    }
                }
                break;
            }
            case Kind::Gun: {
                if (s.value <= 0) break;
                const float front = f.Ahead(s.centre) - depth - kRunnerHalf;
                if (front + 2 * depth + kRunnerHalf < 0) break;
                const int row = std::clamp(static_cast<int>(std::ceil(front / kRow)), 0, rows - 1);
                int lo = 0, hi = -1;
                laneSpan(f.Right(s.centre), width + kRunnerHalf + kGunMargin, lo, hi);
                for (int lane = lo; lane <= hi; ++lane) At(row, lane).gunNeed = std::max(At(row, lane).gunNeed, s.value);
                break;
            }
            case Kind::Turn:
            case Kind::Finish: break;
        }
    }
}

PlanResult LanePlanner::Plan(const PlanInput& in) {
    PlanResult result;
    if (!in.things) return result;
    const int rows = Horizon(in);
    Clear(rows);
    Mark(in, rows);

    const int start = std::clamp(static_cast<int>(std::lround(in.right / kLane + (kLanes - 1) / 2.0f)), 0, kLanes - 1);
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    // The fastest the runner moves across in a row: the finger at the road's edge, the runner
    // closing a share of the gap every moment; the plan counts on a little less.
    const float rowSeconds = kRow / std::max(in.speed, 0.5f);
    const float edge = in.halfRoad - kEdgeRoom;
    const float follow = (1 - std::exp(-kFollowRate * rowSeconds)) * kFollowUse;
    const int step = std::clamp(static_cast<int>(std::ceil(2 * edge * follow / kLane)), 1, kLanes - 1);
    for (int lane = 0; lane < kLanes; ++lane) BestAt(0, lane) = {lane == start ? 0.0f : kNone, in.chain, -1};
    for (int row = 1; row < rows; ++row) {
        for (int lane = 0; lane < kLanes; ++lane) {
            Best best{kNone, 0, -1};
            for (int from = std::max(0, lane - step); from <= std::min(kLanes - 1, lane + step); ++from) {
                const Best& prev = BestAt(row - 1, from);
                if (prev.score == kNone) continue;
                const float was = LaneRight(from), to = LaneRight(lane);
                if (to > was + (edge - was) * follow + 1e-4f || to < was - (was + edge) * follow - 1e-4f) continue;
                float score = prev.score - (kLaneChange + kLateChange * static_cast<float>(row)) * static_cast<float>(std::abs(lane - from));
                const Cell& here = At(row, lane);
                if (here.gate && At(row - 1, from).gate != here.gate) score += here.gateWorth;
                // Ties go to the straighter line, then to the lane nearer the left (a fixed rule).
                if (score > best.score) best = {score, prev.chain, from};
            }
            if (best.score == kNone) {
                BestAt(row, lane) = best;
                continue;
            }
            const Cell& c = At(row, lane);
            int chain = best.chain + c.pickups;
            float score = best.score + static_cast<float>(c.pickups) - c.near;
            if (c.hits > 0) Pay(c.hits, -kHitCost * static_cast<float>(c.hits), chain, score);
            if (c.gunNeed > 0) Pay(c.gunNeed, kGunReached - static_cast<float>(c.gunNeed), chain, score);
            BestAt(row, lane) = {score, chain, best.from};
        }
    }
    // Bullets short of the next gun's price, once there, are worth more than bullets: without
    // them that gun loses the run (unless the road brings more before it).
    const int reserve = Reserve(in, rows);
    int end = start;
    float endScore = kNone;
    for (int lane = 0; lane < kLanes; ++lane) {
        float score = BestAt(rows - 1, lane).score;
        if (score == kNone) continue;
        score -= kShortCost * static_cast<float>(std::max(0, reserve - BestAt(rows - 1, lane).chain));
        if (in.habit && static_cast<std::size_t>(lane) < in.habit->size()) score += (*in.habit)[static_cast<std::size_t>(lane)];
        if (score > endScore) {
            endScore = score;
            end = lane;
        }
    }
    path_.assign(static_cast<std::size_t>(rows), start);
    for (int row = rows - 1, lane = end; row > 0; --row) {
        path_[static_cast<std::size_t>(row)] = lane;
        lane = BestAt(row, lane).from;
    }
    // The finger goes where it makes the runner reach the path's next row on time: the runner
    // closes a share of the gap to the finger every frame.
    const float frame = std::clamp(in.frameSeconds, 1e-3f, rowSeconds);
    const float next = in.right + (LaneRight(path_[1]) - in.right) * (frame / rowSeconds);
    result.valid = true;
    result.steerTo = std::clamp(in.right + (next - in.right) / std::min(1.0f, kFollowRate * frame), -edge, edge);
    result.bulletsAtEnd = BestAt(rows - 1, end).chain;
    for (int l = 0; l < kLanes; ++l) result.gunNeed = std::max(result.gunNeed, At(rows - 1, l).gunNeed);
    result.gunPaid = endScore > kLost / 2;
    return result;
}

}  // namespace trailshot::autoplay
