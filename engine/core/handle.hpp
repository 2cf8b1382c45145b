#pragma once
// Stable identities for objects and components. A handle stays comparable after its owner is gone,
// and `IsAlive` tells whether it still names a live owner, so references never dangle.

#include <cstdint>
#include <vector>

namespace engine {

struct Handle {
    std::uint32_t slot = 0;  // 0 is never allocated: a default handle is "none"
    std::uint32_t generation = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
    explicit operator bool() const { return slot != 0; }
};

// One table for the process: the game runs on one thread.
class HandleTable {
public:
    static Handle Allocate();
    static void Release(Handle handle);
    // Asked on every reference a script follows, so inline and without the guard of a
    // function-local static. No handle is alive before the table's first allocation.
    static bool IsAlive(Handle handle) {
        const std::vector<std::uint32_t>* g = generations_;
        return handle.slot != 0 && g && handle.slot < g->size() && (*g)[handle.slot] == handle.generation;
    }

private:
    static HandleTable& Instance();
    std::vector<std::uint32_t> slotGenerations_{0};  // generation per slot; odd = in use
    std::vector<std::uint32_t> freeSlots_;
    // The table's generations, once it exists (constant-initialised: safe to read at any time).
    static inline const std::vector<std::uint32_t>* generations_ = nullptr;
};

}  // namespace engine
