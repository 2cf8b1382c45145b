// Components asleep while out of sight, and how they catch up when they wake.
#include "engine/core/world.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr float kWakeSooner = 25;         // wake this much nearer than they fall asleep
// Each candidate is looked at once in this many passes: a few at a time, so that a long level's
// many cost a frame no more than a short one's few.
constexpr std::size_t kPassesPerRound = 8;
constexpr std::size_t kMaxMissedPasses = std::size_t{1} << 20;  // then all wake and start over
}  // namespace

void World::SetSightSleep(const Object* eye, float distance) {
    sight_.eye = const_cast<Object*>(eye);
    sight_.eyeHandle = eye ? eye->GetHandle() : Handle{};
    sight_.distance = distance;
    if (eye && sight_.missedDeltas.capacity() == 0) sight_.missedDeltas.reserve(std::size_t{1} << 14);
    if (!eye) WakeAll();
}

const Object* World::SightEye() const { return sight_.eye && HandleTable::IsAlive(sight_.eyeHandle) ? sight_.eye : nullptr; }

void World::AddSightCandidate(Component& c) {
    if (c.sightIndex_ >= 0) return;
    c.sightIndex_ = static_cast<int>(sight_.candidates.size());
    sight_.candidates.push_back(&c);
}

void World::RemoveSightCandidate(Component& c) {
    if (c.sightIndex_ < 0) return;
    if (c.asleep_) {
        // It leaves the running scene: like any disabled component it skips the frames it is away.
        c.asleep_ = false;
        --sight_.sleeping;
    }
    const auto index = static_cast<std::size_t>(c.sightIndex_);
    Component* last = sight_.candidates.back();
    sight_.candidates[index] = last;
    last->sightIndex_ = static_cast<int>(index);
    sight_.candidates.pop_back();
    c.sightIndex_ = -1;
}

void World::Sleep(Component& c) {
    c.asleep_ = true;
    c.missedFrom_ = sight_.passes;
    ++sight_.sleeping;
}

void World::Wake(Component& c) {
    c.asleep_ = false;
    --sight_.sleeping;
    const double now = time_.deltaTime_;
    const Handle h = c.handle_;
    for (std::uint64_t pass = c.missedFrom_; pass < sight_.passes; ++pass) {
        time_.deltaTime_ = sight_.missedDeltas[static_cast<std::size_t>(pass - sight_.firstMissed)];
        c.Update();
        if (!HandleTable::IsAlive(h) || !c.live_ || c.asleep_) break;
    }
    time_.deltaTime_ = now;
}

void World::WakeAll() {
    for (std::size_t i = 0; i < sight_.candidates.size() && sight_.sleeping > 0; ++i)
        if (Component* c = sight_.candidates[i]; c->asleep_) Wake(*c);
}

// Before the Update pass: a few candidates fall asleep or wake, and the pass's DeltaTime is kept
// while anything sleeps.
void World::SightSleepPass() {
    const bool seeing = sight_.eye && HandleTable::IsAlive(sight_.eyeHandle);
    if (!seeing || sight_.missedDeltas.size() >= kMaxMissedPasses) WakeAll();
    if (seeing && !sight_.candidates.empty()) {
        const Vec3 eye = sight_.eye->Position();
        const float sleepAt = sight_.distance * sight_.distance;
        const float wakeAt = std::max(0.0f, sight_.distance - kWakeSooner) * std::max(0.0f, sight_.distance - kWakeSooner);
        const std::size_t count = sight_.candidates.size();
        const std::size_t slice = (count + kPassesPerRound - 1) / kPassesPerRound;
        // `at` follows cursor % size without a division per candidate (recomputed if a wake or a
        // sleep changed the list's length).
        std::size_t size = 0;
        std::size_t at = 0;
        for (std::size_t k = 0; k < slice && !sight_.candidates.empty(); ++k) {
            if (sight_.candidates.size() != size) {
                size = sight_.candidates.size();
                at = sight_.cursor % size;
            }
            Component& c = *sight_.candidates[at];
            ++sight_.cursor;
            if (++at == size) at = 0;
            const Vec3 d = c.GetObject().Position() - eye;
            const float d2 = glm::dot(d, d);
            if (c.asleep_ && d2 < wakeAt) {
                Wake(c);
            } else if (!c.asleep_ && d2 > sleepAt) {
                Sleep(c);
            }
        }
    }
    if (sight_.sleeping == 0) {
        sight_.missedDeltas.clear();
        sight_.firstMissed = sight_.passes + 1;
    } else {
        if (sight_.missedDeltas.empty()) sight_.firstMissed = sight_.passes;
        sight_.missedDeltas.push_back(time_.deltaTime_);
    }
    ++sight_.passes;
}

}  // namespace engine
