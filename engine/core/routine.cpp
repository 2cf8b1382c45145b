/*
 * Drives coroutines on behalf of components. Start takes the frame out of the Routine and runs it
 * to its first wait; awaiting calls BeginWait, which stores the wait in the promise, and ResumeDue
 * later tests it with IsDue and continues through Resume. Stopping goes through Finish, which
 * clears the entry's owner but keeps its slot, so indices hold while routines run.
 */
#include "engine/core/routine.hpp"

#include "engine/core/component.hpp"
#include "engine/core/time.hpp"

#include <algorithm>

namespace engine {

namespace detail {
void BeginWait(Routine::promise_type& promise, RoutineWait::Kind kind, double seconds) {
    RoutineWait& w = promise.wait;
    w.kind = kind;
    w.frame = promise.time->FrameCount();
    // Drops the condition of an earlier WaitUntil; a new WaitUntil sets its own after this call.
    w.condition = nullptr;
    if (kind == RoutineWait::Kind::GameTime) w.until = promise.time->GameTime() + seconds;
    if (kind == RoutineWait::Kind::RealTime) w.until = promise.time->RealtimeSinceStartup() + seconds;
}
}  // namespace detail

RoutineRunner::~RoutineRunner() { Clear(); }

RoutineId RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::HandleType handle = routine.Release();
    if (!handle) return 0;
    // Must be set before the first resume, since BeginWait reads the time through the promise. The
    // body has not run yet because the coroutine starts suspended.
    handle.promise().time = &time_;
    Entry e;
    e.owner = &owner;
    e.ownerHandle = owner.GetHandle();
    e.id = nextId_++;
    e.handle = handle;
    entries_.push_back(e);
    ++live_;
    ++owner.runningRoutines_;
    const RoutineId id = e.id;
    Resume(entries_.size() - 1);
    return IsRunning(id) ? id : 0;
}

void RoutineRunner::Finish(Entry& e) {
    if (!e.owner) return;
    if (HandleTable::IsAlive(e.ownerHandle)) --e.owner->runningRoutines_;
    e.owner = nullptr;
    --live_;
    // A routine that stops itself is still executing, so its frame must not be destroyed here;
    // Resume does that once control is back.
    if (!e.resuming && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineRunner::Stop(RoutineId id) {
    for (Entry& e : entries_)
        if (e.id == id && e.owner) Finish(e);
}

void RoutineRunner::StopAll(Component& owner) {
    if (owner.runningRoutines_ == 0) return;
    for (Entry& e : entries_)
        if (e.owner == &owner) Finish(e);
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return e.owner != nullptr;
    return false;
}

bool RoutineRunner::IsDue(const RoutineWait& w) const {
    switch (w.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::NextFrame: return time_.FrameCount() > w.frame;
        // The frame test makes even a wait of 0 seconds last until a later frame.
        case RoutineWait::Kind::GameTime:
            return time_.FrameCount() > w.frame && time_.GameTime() + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::RealTime:
            return time_.FrameCount() > w.frame && time_.RealtimeSinceStartup() + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::Until: return time_.FrameCount() > w.frame && (!w.condition || w.condition());
    }
    return true;
}

void RoutineRunner::Resume(std::size_t index) {
    Routine::HandleType handle = entries_[index].handle;
    entries_[index].resuming = true;
    // A suspension that does not go through BeginWait leaves None, which is due at the next
    // ResumeDue.
    handle.promise().wait.kind = RoutineWait::Kind::None;
    handle.resume();
    // The vector may have grown while the routine ran (it started others).
    Entry& e = entries_[index];
    if (handle.done() || !e.owner) {
        Finish(e);  // still marked as resuming: leaves the frame to us
        handle.destroy();
        e.handle = {};
    }
    e.resuming = false;
}

void RoutineRunner::ResumeDue() {
    const std::size_t count = entries_.size();  // routines started meanwhile wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.owner || e.resuming) continue;
        if (IsDue(e.handle.promise().wait)) Resume(i);
    }
    // Erasing shifts entries, so it waits until the loop is over. With 10 live routines it happens
    // from 36 slots on.
    if (live_ * 2 + 16 <= entries_.size())
        std::erase_if(entries_, [](const Entry& e) { return e.owner == nullptr && !e.handle; });
}

void RoutineRunner::Clear() {
    for (Entry& e : entries_) {
        if (e.owner) Finish(e);
        if (e.handle && !e.resuming) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    entries_.clear();
    live_ = 0;
}

}  // namespace engine
