/*
 * Measures seconds on the steady clock, which changes to the system date do not affect, and
 * subtracts time spent paused.
 */
#include "engine/core/time.hpp"

#include <thread>

namespace engine {

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double PausableClock::Now() const { return (paused_ ? pausedAt_ : real_.Now()) - pausedTotal_; }

void PausableClock::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) {
        pausedAt_ = real_.Now();
    } else {
        // Paused at 10 and resumed at 14 adds 4, so Now continues from 10.
        pausedTotal_ += real_.Now() - pausedAt_;
    }
    paused_ = paused;
}

}  // namespace engine
