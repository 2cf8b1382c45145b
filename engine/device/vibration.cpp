/*
 * Stamps each vibration request with the clock's time, keeps the latest ones in a doubled ring
 * that can be read as one contiguous span, and passes the length on to the controller rumble.
 */
#include "engine/device/vibration.hpp"

#include "engine/device/controller_rumble.hpp"

#include <algorithm>
#include <chrono>

namespace engine {

Vibration::Vibration(std::function<double()> now)
    : now_(std::move(now)), rumble_(std::make_unique<ControllerRumble>()) {
    if (!now_) {
        const auto start = std::chrono::steady_clock::now();
        now_ = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
}

Vibration::~Vibration() = default;

void Vibration::Vibrate(int milliseconds) {
    milliseconds = std::max(milliseconds, 0);
    const VibrationRequest request{now_(), milliseconds};
    // Each request is written at two places, so the last kKeptRequests are always contiguous.
    if (size_ < kKeptRequests) {
        ring_[size_] = request;
        ring_[size_ + kKeptRequests] = request;
        ++size_;
    } else {
        // Once full, the oldest slot pair is replaced: with 64 kept, request 65 goes to slots 0
        // and 64 and start_ becomes 1, so slots 1 to 64 run from oldest to newest.
        ring_[start_] = request;
        ring_[start_ + kKeptRequests] = request;
        start_ = (start_ + 1) % kKeptRequests;
    }
    ++count_;
    rumble_->Rumble(milliseconds);
}

std::span<const VibrationRequest> Vibration::Recent() const {
    return std::span<const VibrationRequest>(ring_).subspan(start_, size_);
}

void Vibration::Clear() {
    start_ = 0;
    size_ = 0;
    count_ = 0;
}

}  // namespace engine
