/*
 * Hands out slot and generation pairs from one table; a released slot is reused under a higher
 * generation, so its old handles stop matching.
 */
#include "engine/core/handle.hpp"

namespace engine {

HandleTable& HandleTable::Instance() {
    static HandleTable table;
    generations_ = &table.slotGenerations_;
    return table;
}

Handle HandleTable::Allocate() {
    HandleTable& t = Instance();
    std::uint32_t slot;
    if (!t.freeSlots_.empty()) {
        slot = t.freeSlots_.back();
        t.freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slotGenerations_.size());
        t.slotGenerations_.push_back(0);
    }
    ++t.slotGenerations_[slot];  // even -> odd: in use
    return {slot, t.slotGenerations_[slot]};
}

void HandleTable::Release(Handle handle) {
    HandleTable& t = Instance();
    // A second release of the same handle stops here, so a slot can't enter the free list twice.
    if (!IsAlive(handle)) return;
    ++t.slotGenerations_[handle.slot];  // odd -> even: free
    t.freeSlots_.push_back(handle.slot);
}

}  // namespace engine
