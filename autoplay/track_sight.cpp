/*
 * Each look walks the scene's object tree, turns active objects with a known tag and a collider in
 * range into Seen entries, and compares each with a per-object memory to estimate velocity, sweep
 * ends, ring spin and rise-and-sink timing. PredictCentre and PredictUp then work from a Seen
 * alone, without touching the scene. Since motion comes from differences between looks, the first
 * look at a thing yields none. The list is rebuilt by every Look, while the memory lasts until
 * Forget.
 */
#include "autoplay/track_sight.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/shape_colliders.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/guns.hpp"
#include "game/run/hazards.hpp"
#include "game/run/power_port.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace trailshot::autoplay {

namespace {

constexpr float kStill = 0.05f;  // units per second below which a thing counts as standing
constexpr float kSunk = -1.0f;   // a shape whose top is below this height lies under the road

// The number drawn on a sign or gate ("-5", "+20", "0"); 0 when there is none.
int NumberOn(std::string_view text) {
    while (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // from_chars accepts a minus but no plus, hence the stripping above; it leaves value untouched
    // when it finds no number, so this 0 becomes the result.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

bool ShapeOf(const engine::Object& o, engine::Vec3& centre, engine::Vec3& half) {
    engine::Vec3 localCentre{0}, localHalf{0};
    if (const auto* box = o.GetComponent<engine::BoxCollider>(); box && box->IsEnabled()) {
        localCentre = box->center;
        localHalf = box->size * 0.5f;
    } else if (const auto* ball = o.GetComponent<engine::SphereCollider>(); ball && ball->IsEnabled()) {
        localCentre = ball->center;
        localHalf = engine::Vec3(ball->radius);
    } else {
        return false;
    }
    const engine::Mat4& m = o.LocalToWorld();
    centre = engine::Vec3(m * engine::Vec4(localCentre, 1));
    half = engine::Vec3(0);
    // Summing the absolute matrix columns scaled by the local half sizes gives the world box
    // around the turned shape: halves (2, 1, 1) turned 45 degrees about y reach 0.71 * 2 + 0.71 *
    // 1, about 2.1, along x.
    for (int axis = 0; axis < 3; ++axis) {
        const engine::Vec3 column(m[axis]);
        half += glm::abs(column) * localHalf[axis];
    }
    return true;
}

namespace {

Kind KindOfTag(const std::string& tag, bool& known) {
    known = true;
    if (tag == "Bullet") return Kind::Pickup;
    if (tag == "Barrier") return Kind::Hazard;
    if (tag == "Power") return Kind::Gate;
    if (tag == "PistolBarrier" || tag == "MagazineAnaconda") return Kind::Gun;
    if (tag == "Right" || tag == "Left") return Kind::Turn;
    if (tag == "FinishLine") return Kind::Finish;
    known = false;
    return Kind::Hazard;
}

float AngleAbout(const engine::Vec3& p, const engine::Vec3& pivot) { return std::atan2(p.z - pivot.z, p.x - pivot.x); }

// The angle from atan2 jumps at half a turn: going from 3.1 to -3.1 differs by -6.2, which wraps
// to the true step of about 0.08.
float WrapPi(float a) {
    constexpr float kPi = 3.14159265f;
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

}  // namespace

bool PredictUp(const Seen& s, float t) {
    if (!s.blinks) return true;
    float at = s.since + t;
    bool up = s.up;
    // Uses up whole phases until the moment falls inside one: up for 2 s, down for 1 s, risen 1.5
    // s ago and asked 1 s ahead, 2.5 passes the up phase and leaves 0.5 in the down phase, so
    // false.
    for (int changes = 0; changes < 64; ++changes) {
        const float lasts = up ? s.upFor : s.downFor;
        if (at < lasts) return up;
        at -= lasts;
        up = !up;
    }
    // After 64 changes the search stops and the thing counts as standing.
    return true;
}

engine::Vec3 PredictCentre(const Seen& s, float t) {
    if (s.spins) {
        const engine::Vec3 arm = s.centre - s.pivot;
        const float r = std::hypot(arm.x, arm.z);
        const float a = std::atan2(arm.z, arm.x) + s.spin * t;
        return {s.pivot.x + r * std::cos(a), s.centre.y, s.pivot.z + r * std::sin(a)};
    }
    engine::Vec3 p = s.centre;
    for (int axis = 0; axis < 3; ++axis) {
        float v = s.velocity[axis];
        if (std::abs(v) < kStill) continue;
        float x = p[axis];
        float left = t;
        // Bounce between the ends seen so far (an end not yet seen lets it run on).
        for (int bounces = 0; bounces < 8 && left > 0; ++bounces) {
            const bool toHigh = v > 0;
            const bool end = toHigh ? s.highSeen[axis] : s.lowSeen[axis];
            const float stop = toHigh ? s.high[axis] : s.low[axis];
            const float reach = end ? (stop - x) / v : 1e9f;
            // With no end seen, none reached in time, or the thing already past it, the rest is a
            // straight run. Otherwise it turns: from 2 at speed 2 with ends 0 and 3, one second
            // goes 0.5 s up to 3, then 0.5 s back to 2.
            if (!end || reach >= left || reach < 0) {
                x += v * left;
                left = 0;
            } else {
                x = stop;
                left -= reach;
                v = -v;
            }
        }
        p[axis] = x;
    }
    return p;
}

void TrackSight::Forget() {
    seen_.clear();
    motion_.clear();
}

void TrackSight::Look(engine::World& world, const engine::Vec3& eye, float range) {
    seen_.clear();
    const double now = world.GetTime().GameTime();
    for (std::size_t i = 0; i < world.RootCount(); ++i) Walk(*world.Root(i), eye, range, now);
}

// An inactive object hides its whole subtree, but an untagged or distant one does not, as its
// children are still visited. Range is measured on the ground plane, ignoring height.
void TrackSight::Walk(const engine::Object& o, const engine::Vec3& eye, float range, double now) {
    if (!o.ActiveInHierarchy()) return;
    bool known = false;
    const Kind kind = KindOfTag(o.Tag(), known);
    engine::Vec3 centre, half;
    if (known && ShapeOf(o, centre, half)) {
        const engine::Vec3 d = centre - eye;
        if (std::hypot(d.x, d.z) <= range) {
            Seen s;
            s.kind = kind;
            s.centre = centre;
            s.half = half;
            if (kind == Kind::Gate) {
                if (const auto* gate = o.GetComponentInParent<PowerPort>()) {
                    s.owner = &gate->GetObject();
                    if (gate->powerText) s.value = NumberOn(gate->powerText->text);
                    if (const PowerPort* couple = gate->couple.Get()) s.pairOwner = &couple->GetObject();
                }
            } else if (kind == Kind::Gun) {
                if (const auto* gun = o.GetComponentInParent<FedGun>()) {
                    s.owner = &gun->GetObject();
                    if (gun->textBullet) s.value = -NumberOn(gun->textBullet->text);
                    if (const auto* pistol = dynamic_cast<const GunBarrier1*>(gun); pistol && pistol->gunCouple)
                        s.pairOwner = &pistol->gunCouple->GetObject();
                }
            }
            Learn(s, o, now);
            seen_.push_back(s);
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), eye, range, now);
}

// What its motion since the last look says: velocity, the ends of its sweep, its spin on a ring.
void TrackSight::Learn(Seen& s, const engine::Object& o, double now) {
    // A thing met for the first time gets a fresh entry with lastTime -1, which keeps the speed
    // estimates below from using a place it never had.
    Motion& m = motion_[&o];
    const engine::Object* parent = o.Parent();
    const Turntable* ring = nullptr;
    for (const engine::Object* p = parent; p && !ring; p = p->Parent()) ring = p->GetComponent<Turntable>();
    if (ring) {
        const engine::Vec3 pivot = ring->GetObject().Position();
        const float angle = AngleAbout(s.centre, pivot);
        // If game time has not moved since the last look, the old spin stays, which also avoids
        // dividing by zero.
        if (m.lastTime >= 0 && now > m.lastTime) m.spin = WrapPi(angle - m.angle) / static_cast<float>(now - m.lastTime);
        m.angle = angle;
        m.ring = true;
        s.spins = true;
        s.pivot = pivot;
        s.spin = m.spin;
    } else if (m.lastTime >= 0 && now > m.lastTime) {
        const engine::Vec3 v = (s.centre - m.last) / static_cast<float>(now - m.lastTime);
        for (int axis = 0; axis < 3; ++axis) {
            const float before = m.velocity[axis];
            if (before > kStill && v[axis] < kStill) {
                m.high[axis] = m.last[axis];
                m.highSeen[axis] = true;
            } else if (before < -kStill && v[axis] > -kStill) {
                m.low[axis] = m.last[axis];
                m.lowSeen[axis] = true;
            }
        }
        m.velocity = v;
    }
    // Sunk well below the road (the spikes of a closed board), it cannot touch the runner.
    const bool up = s.centre.y + s.half.y > kSunk;
    if (up != m.up) {
        // m.up still holds the state that just ended, so its length goes to that state. The first
        // change only starts the clock; it takes two more before both lengths are known and
        // blinking can be predicted.
        if (m.changedAt >= 0) (m.up ? m.upFor : m.downFor) = static_cast<float>(now - m.changedAt);
        m.changedAt = now;
        m.up = up;
    }
    if (m.changedAt >= 0 && m.upFor > 0 && m.downFor > 0) {
        s.blinks = true;
        s.up = m.up;
        s.since = static_cast<float>(now - m.changedAt);
        s.upFor = m.upFor;
        s.downFor = m.downFor;
    } else {
        s.up = up;
    }
    if (!up) s.velocity = engine::Vec3(0);
    // The box only grows until Forget. This must follow the sunk test above, which needs the
    // present height: a remembered larger half would lift the top and could make a sunk thing look
    // raised.
    m.reach = glm::max(m.reach, s.half);
    s.half = m.reach;
    m.last = s.centre;
    m.lastTime = now;
    if (!m.ring) {
        s.velocity = m.velocity;
        s.low = m.low;
        s.high = m.high;
        std::copy(std::begin(m.lowSeen), std::end(m.lowSeen), std::begin(s.lowSeen));
        std::copy(std::begin(m.highSeen), std::end(m.highSeen), std::begin(s.highSeen));
    }
}

}  // namespace trailshot::autoplay
