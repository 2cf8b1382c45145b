#include "engine/core/handle.hpp"

namespace engine {

HandleTable& HandleTable::Instance() {
    static HandleTable table;
    return table;
}

Handle HandleTable::Allocate() {
    HandleTable& t = Instance();
    std::uint32_t slot;
    if (!t.freeSlots_.empty()) {
        slot = t.freeSlots_.back();
        t.freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.generations_.size());
        t.generations_.push_back(0);
    }
    ++t.generations_[slot];  // even -> odd: in use
    return {slot, t.generations_[slot]};
}

void HandleTable::Release(Handle handle) {
    HandleTable& t = Instance();
    if (!IsAlive(handle)) return;
    ++t.generations_[handle.slot];  // odd -> even: free
    t.freeSlots_.push_back(handle.slot);
}

bool HandleTable::IsAlive(Handle handle) {
    const HandleTable& t = Instance();
    return handle.slot != 0 && handle.slot < t.generations_.size() &&
           t.generations_[handle.slot] == handle.generation;
}

}  // namespace engine
