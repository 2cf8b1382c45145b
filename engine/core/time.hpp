#pragma once
// Where time comes from. The window loop uses the real clock; headless runs and tests use a
// virtual clock advanced by a fixed step per frame, so a run repeats exactly. Game code never
// reads the wall clock directly.

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;               // seconds since the clock started
    virtual void Sleep(double seconds) = 0;       // blocks (real) or jumps ahead (virtual)
};

class RealClock final : public Clock {
public:
    double Now() const override;
    void Sleep(double seconds) override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Sleep(double seconds) override { Advance(seconds); }
    void Advance(double seconds) {
        if (seconds > 0) now_ += seconds;
    }

private:
    double now_ = 0;
};

// The real clock, held still while paused (a minimised window): game and real time since
// start-up both skip the pause.
class PausableClock final : public Clock {
public:
    double Now() const override;
    void Sleep(double seconds) override { real_.Sleep(seconds); }
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

private:
    RealClock real_;
    bool paused_ = false;
    double pausedAt_ = 0;
    double pausedTotal_ = 0;
};

// Compare times with this slack so that sixty steps of 1/60 s reach one second.
inline constexpr double kTimeEpsilon = 1e-7;

// Frame time as game code sees it.
class Time {
public:
    float DeltaTime() const { return static_cast<float>(deltaTime_); }           // scaled
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    double GameTime() const { return gameTime_; }                                 // scaled, since start-up
    double RealtimeSinceStartup() const { return realTime_; }                     // at frame start
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
    // Longest frame step game time takes (a hitch or a paused window does not jump the game).
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }
    std::uint64_t FrameCount() const { return frameCount_; }
    // Set by the game loop: target frame rate, -1 for none; vertical sync on or off.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool VSync() const { return vsync_; }
    void SetVSync(bool on) { vsync_ = on; }

private:
    friend class World;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 1.0f / 60.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double fixedAccumulator_ = 0;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool vsync_ = true;
};

}  // namespace engine
