#pragma once
// What the autoplayer sees of the track: the things a player sees on the screen, with where they
// stand and how they move.
//
// It looks only at the scene, as a player looks at the screen: bullets lying on the road, hazards
// (whatever hurts the runner on contact: saws, nails, nail boards, turntable nails, bulkhead
// walls, standing panes, crates and bosses), gates and the number drawn on them, guns and
// magazines and the "-N" drawn on their signs, turns and the finish line. A thing's shape is the
// box it occupies. Motion is what it has watched: each moving thing's velocity over the last
// frames, the ends of its sweep once it has seen it turn back, and the spin of a ring about its
// centre. Never the level file.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
}

namespace trailshot::autoplay {

enum class Kind : std::uint8_t { Pickup, Hazard, Gate, Gun, Turn, Finish };

// One thing seen, in world coordinates, with what was learnt of its motion.
struct Seen {
    Kind kind = Kind::Hazard;
    const engine::Object* owner = nullptr;  // the gate or gun it belongs to (pairs are found by it)
    const engine::Object* pairOwner = nullptr;  // gate or gun: the one it is paired with, if any
    engine::Vec3 centre{0};  // world centre of its shape now
    engine::Vec3 half{0};    // world half extents of its shape (axis aligned)
    int value = 0;           // gate: the number drawn on it; gun: the bullets its sign asks for
    // Motion: sliding with `velocity`, turning back at `low` / `high` on the axes where those
    // ends were seen; or riding a ring about `pivot` at `spin` radians per second.
    engine::Vec3 velocity{0};
    engine::Vec3 low{0}, high{0};
    bool lowSeen[3] = {false, false, false};
    bool highSeen[3] = {false, false, false};
    bool spins = false;
    engine::Vec3 pivot{0};
    float spin = 0;
    // Spikes that rise and sink (a nail board): once it has watched a whole rise and sink, how
    // long each lasts and how long ago the last change was.
    bool blinks = false;
    bool up = true;
    float since = 0, upFor = 0, downFor = 0;
};

// Whether a thing that rises and sinks will stand up `t` seconds from now (always, for others).
bool PredictUp(const Seen& s, float t);

// The world box a collider on `o` occupies (its first enabled box or sphere); false without one.
bool ShapeOf(const engine::Object& o, engine::Vec3& centre, engine::Vec3& half);

// Where a thing's centre will be `t` seconds from now, by what was seen of its motion.
engine::Vec3 PredictCentre(const Seen& s, float t);

class TrackSight {
public:
    // Looks at the scene around `eye` (the runner) once more; things farther than `range` are
    // left out. Call once per frame.
    void Look(engine::World& world, const engine::Vec3& eye, float range);
    const std::vector<Seen>& Things() const { return seen_; }
    // A new scene: everything learnt of motion is dropped.
    void Forget();

private:
    struct Motion {
        engine::Vec3 last{0};
        double lastTime = -1;
        engine::Vec3 velocity{0};
        engine::Vec3 low{0}, high{0};
        bool lowSeen[3] = {false, false, false};
        bool highSeen[3] = {false, false, false};
        float angle = 0;  // on a ring: its angle about the pivot last time
        float spin = 0;
        bool ring = false;
        engine::Vec3 reach{0};  // the largest half extents seen: a spinning blade's whole sweep
        bool up = true;         // standing where the runner meets it (not sunk below the road)
        double changedAt = -1;  // when it last rose or sank
        float upFor = 0, downFor = 0;  // how long it last stood and lay
    };
    void Walk(const engine::Object& o, const engine::Vec3& eye, float range, double now);
    void Learn(Seen& s, const engine::Object& o, double now);

    std::vector<Seen> seen_;
    std::unordered_map<const engine::Object*, Motion> motion_;
};

}  // namespace trailshot::autoplay
