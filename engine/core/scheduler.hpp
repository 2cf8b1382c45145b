#pragma once
// Delayed and repeating calls by operation name, on game time. A call is due at the first frame
// whose game time reaches the time it was asked at plus its delay; a repeating call keeps the time
// it overshot. Names are looked up per component: the same name on two components is two calls.

#include "engine/core/handle.hpp"

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class Scheduler {
public:
    // Room for the calls a scene keeps pending at once, so scheduling in a frame allocates nothing.
    Scheduler() {
        entries_.reserve(256);
        dueScratch_.reserve(256);
    }
    void Invoke(Component& owner, std::string_view name, double due, double interval, std::function<void()> call);
    void Cancel(Component& owner, std::string_view name);
    void CancelAll(Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;
    std::size_t PendingCount() const { return live_; }

    // Runs every call due at `now`, in the order they fall due (ties: the order they were asked).
    void RunDue(double now);

private:
    struct Entry {
        Component* owner = nullptr;  // null once cancelled or done
        Handle ownerHandle;
        std::string name;
        double due = 0;
        double interval = -1;
        std::uint64_t order = 0;
        std::function<void()> call;
    };
    void Retire(Entry& e);
    void Compact();

    std::vector<Entry> entries_;
    std::vector<std::size_t> dueScratch_;
    std::size_t live_ = 0;
    // No pending call falls due before this (it may be earlier than the first that does): frames
    // before it look at no entry.
    double nextDue_ = std::numeric_limits<double>::infinity();
    std::uint64_t nextOrder_ = 0;
    bool running_ = false;
};

}  // namespace engine
