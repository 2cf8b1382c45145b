#pragma once
// Short vibrations for hits. Every request is recorded (tests and headless runs read them back),
// and a connected game controller rumbles when SDL's game-controller subsystem is running.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace engine {

class ControllerRumble;

struct VibrationRequest {
    double time = 0;       // seconds on the vibration's clock
    int milliseconds = 0;
};

class Vibration {
public:
    static constexpr std::size_t kKeptRequests = 64;  // the most recent ones; Count() is the total

    // `now` gives the time stamped on each request; steady-clock seconds when empty. Headless
    // runs pass their virtual real-time clock.
    explicit Vibration(std::function<double()> now = {});
    ~Vibration();
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;

    void Vibrate(int milliseconds = 50);  // negative lengths count as 0

    std::int64_t Count() const { return count_; }
    // The most recent requests, oldest first (at most kKeptRequests).
    std::span<const VibrationRequest> Recent() const;
    void Clear();

private:
    std::function<double()> now_;
    std::unique_ptr<ControllerRumble> rumble_;
    // A ring kept in order by rotating on read would cost per call; instead the newest requests
    // live in [start_, start_ + size_) of a doubled buffer so Recent() is one contiguous span.
    std::array<VibrationRequest, 2 * kKeptRequests> ring_{};
    std::size_t start_ = 0;
    std::size_t size_ = 0;
    std::int64_t count_ = 0;
};

}  // namespace engine
