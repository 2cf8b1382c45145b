#include "game/base/frame_rate_manager.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

#include <cmath>

namespace trailshot {

namespace {
// Sleep this much less than needed and spin the rest: sleeps overshoot by a scheduler tick.
constexpr double kSpinMargin = 0.01;
// A clock that reads the same this many times in a row is not moving by itself (the virtual
// clock): the rest of the wait is slept instead, which moves such a clock on.
constexpr int kStillReadings = 64;
}  // namespace

void FrameRateManager::Awake() {
    if (ins && ins != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    ins = this;
    engine::World& world = GetWorld();
    world.GetTime().SetVSync(false);
    world.GetTime().SetTargetFrameRate(MaxRate);
    currentFrameTime = static_cast<float>(world.GetClock().Now());
    world.DontDestroyOnLoad(&GetObject());
}

void FrameRateManager::Start() {
    if (ins == this) StartRoutine(Pace());  // routines start once the pacer is live
}

void FrameRateManager::OnDestroy() {
    if (ins == this) ins = nullptr;
}

engine::Routine FrameRateManager::Pace() {
    for (;;) {
        co_await engine::NextFrame();
        WaitForFrame();
    }
}

void FrameRateManager::WaitForFrame() {
    engine::Clock& clock = GetWorld().GetClock();
    currentFrameTime += 1.0f / TargetFrameRate;
    const double due = currentFrameTime;
    const double s = due - clock.Now() - kSpinMargin;
    if (s > 0) clock.Sleep(std::trunc(s * 1000.0) / 1000.0);
    double last = clock.Now();
    int still = 0;
    while (last < due) {
        const double now = clock.Now();
        if (now == last && ++still >= kStillReadings) {
            clock.Sleep(due - now);
            break;
        }
        if (now != last) still = 0;
        last = now;
    }
}

}  // namespace trailshot
