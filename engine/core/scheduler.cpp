/*
 * Keeps delayed and repeating calls in one flat list and runs those that have fallen due once the
 * caller passes the current time. A cancelled or finished entry is only emptied in place, so
 * indexes gathered for a run stay valid while the calls themselves schedule or cancel; the list
 * shrinks after the run. A per-owner count and an earliest-due bound let most queries and frames
 * skip the scan.
 */
#include "engine/core/scheduler.hpp"

#include "engine/core/component.hpp"
#include "engine/core/time.hpp"

#include <algorithm>

namespace engine {

void Scheduler::Invoke(Component& owner, std::string_view name, double due, double interval,
                       std::function<void()> call) {
    Entry e;
    e.owner = &owner;
    e.ownerHandle = owner.GetHandle();
    e.name.assign(name);
    e.due = due;
    e.interval = interval;
    e.order = nextOrder_++;
    e.call = std::move(call);
    entries_.push_back(std::move(e));
    nextDue_ = std::min(nextDue_, due);
    ++live_;
    ++owner.pendingCalls_;
}

// Clears the owner to mark the slot dead, so retiring twice is harmless. The owner's count is
// touched only while its handle is alive, because the component may already be freed.
void Scheduler::Retire(Entry& e) {
    if (!e.owner) return;
    if (HandleTable::IsAlive(e.ownerHandle)) --e.owner->pendingCalls_;
    e.owner = nullptr;
    e.call = nullptr;
    --live_;
}

void Scheduler::Cancel(Component& owner, std::string_view name) {
    if (owner.pendingCalls_ == 0) return;
    for (Entry& e : entries_)
        if (e.owner == &owner && e.name == name) Retire(e);
}

void Scheduler::CancelAll(Component& owner) {
    if (owner.pendingCalls_ == 0) return;
    for (Entry& e : entries_)
        if (e.owner == &owner) Retire(e);
}

bool Scheduler::IsPending(const Component& owner, std::string_view name) const {
    if (owner.pendingCalls_ == 0) return false;
    for (const Entry& e : entries_)
        if (e.owner == &owner && e.name == name) return true;
    return false;
}

void Scheduler::RunDue(double now) {
    if (running_ || !(nextDue_ <= now + kTimeEpsilon)) return;
    running_ = true;
    // Calls asked for while running wait for the next frame even when already due.
    const std::size_t count = entries_.size();
    dueScratch_.clear();
    for (std::size_t i = 0; i < count; ++i)
        if (entries_[i].owner && entries_[i].due <= now + kTimeEpsilon) dueScratch_.push_back(i);
    std::sort(dueScratch_.begin(), dueScratch_.end(), [this](std::size_t a, std::size_t b) {
        const Entry& ea = entries_[a];
        const Entry& eb = entries_[b];
        return ea.due != eb.due ? ea.due < eb.due : ea.order < eb.order;
    });
    for (std::size_t index : dueScratch_) {
        Entry& e = entries_[index];
        if (!e.owner) continue;  // cancelled by an earlier call this frame
        if (e.interval >= 0) {
            // Held outside the entry while it runs: the call may cancel itself or ask for more.
            std::function<void()> call = std::move(e.call);
            // Steps from the old due time, not from now: due 1.0 with interval 0.5, run at 1.2, is
            // next due at 1.5. The minimum keeps a zero interval moving forward.
            e.due += std::max(e.interval, 1e-6);
            call();
            // Looked up again by index, since the call may have grown the list and moved its
            // entries.
            if (entries_[index].owner) entries_[index].call = std::move(call);
        } else {
            std::function<void()> call = std::move(entries_[index].call);
            Retire(entries_[index]);
            call();
        }
    }
    running_ = false;
    Compact();
    nextDue_ = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_)
        if (e.owner) nextDue_ = std::min(nextDue_, e.due);
}

void Scheduler::Compact() {
    // Erases only when dead slots clearly outnumber live ones: with 10 live, from 36 entries up.
    if (live_ * 2 + 16 > entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return e.owner == nullptr; });
}

}  // namespace engine
