#pragma once
// Routines: C++20 coroutines owned by a component, resumed between frames.
//
//   engine::Routine Blink(float period) {
//       for (;;) { Toggle(); co_await engine::WaitForSeconds(period); }
//   }
//   StartRoutine(Blink(0.5f));
//
// A routine runs at once up to its first wait. A wait of s game seconds started at game time t
// resumes in the first later frame whose game time reaches t + s; real-time waits use real time
// since start-up and go on while the time scale is 0; NextFrame resumes in the next frame;
// WaitUntil checks its condition once per frame. Write routines as member functions (parameters are
// copied into the coroutine frame; never capture locals of a lambda coroutine).
// Coroutine frames come from a pool of reused blocks (room for a few of every size up to 1 KiB is
// topped up with every world), so starting a routine in a warm world takes no heap block.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"

namespace engine {

class Time;
class Component;

struct RoutineWait {
    enum class Kind : std::uint8_t { None, NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::None;
    double until = 0;
    std::uint64_t frame = 0;  // frame in which the wait began
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        const Time* time = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t bytes);
        static void operator delete(void* frame) noexcept;
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    HandleType Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(HandleType handle) : handle_(handle) {}
    HandleType handle_;
};

namespace detail {
struct RoutineAwaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
void BeginWait(Routine::promise_type& promise, RoutineWait::Kind kind, double seconds);
}  // namespace detail

struct WaitForSeconds : detail::RoutineAwaitBase {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::HandleType h) const { detail::BeginWait(h.promise(), RoutineWait::Kind::GameTime, seconds); }
};

struct WaitForSecondsRealtime : detail::RoutineAwaitBase {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::HandleType h) const { detail::BeginWait(h.promise(), RoutineWait::Kind::RealTime, seconds); }
};

struct NextFrame : detail::RoutineAwaitBase {
    void await_suspend(Routine::HandleType h) const { detail::BeginWait(h.promise(), RoutineWait::Kind::NextFrame, 0); }
};

struct WaitUntil : detail::RoutineAwaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::HandleType h) {
        detail::BeginWait(h.promise(), RoutineWait::Kind::Until, 0);
        h.promise().wait.condition = std::move(condition);
    }
};

using RoutineId = std::uint32_t;

// How coroutine frames were served since start-up, over every world: blocks the frame pool had to
// take from the system, and frames it served from a block an ended routine gave back.
struct RoutineFrameStats {
    std::int64_t systemAllocations = 0;
    std::int64_t reuses = 0;
};
RoutineFrameStats GetRoutineFrameStats();

// Owns every running routine of a world.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine up to its first wait; 0 when it finished at once or was refused.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Component& owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const { return live_; }

    // Resumes every routine whose wait is over, in the order they were started.
    void ResumeDue();
    void Clear();

private:
    struct Entry {
        Component* owner = nullptr;  // null once stopped or done
        Handle ownerHandle;
        RoutineId id = 0;
        Routine::HandleType handle;
        bool resuming = false;
    };
    bool IsDue(const RoutineWait& wait) const;
    void Resume(std::size_t index);
    void Finish(Entry& e);

    const Time& time_;
    std::vector<Entry> entries_;
    std::size_t live_ = 0;
    RoutineId nextId_ = 1;
};

}  // namespace engine
