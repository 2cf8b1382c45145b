/*
 * Serves memory from one free list per size class, falling back to malloc when a list is empty or
 * the request is too large. Each block carries a Header in front that records its size, class and
 * owner, so Free and SizeOf need only the pointer. Free puts pooled blocks back on their list,
 * Allocate takes them off again, and Reserve fills the lists ahead of time. One mutex guards the
 * lists and the counters.
 */
#include "engine/util/block_pool.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

namespace engine {
namespace {

constexpr std::size_t kLargest = 64 * 1024;

// Each step is a quarter of the size, rounded down to a multiple of 16 and at least 16. That gives
// 16, 32, 48 and so on to 128, then 160, 192, 240, ending at 54288.
constexpr auto kClassSizes = [] {
    std::array<std::size_t, BlockPool::kClassCount> sizes{};
    std::size_t count = 0;
    for (std::size_t size = 16; size <= kLargest && count < sizes.size();
         size += std::max<std::size_t>(16, size / 4 / 16 * 16)) {
        sizes[count++] = size;
    }
    return sizes;
}();
// One class too few would end at 43440 and one too many would leave a trailing 0; both fail here.
static_assert(kClassSizes[BlockPool::kClassCount - 1] > kLargest * 3 / 4 &&
                  kClassSizes[BlockPool::kClassCount - 1] <= kLargest,
              "kClassCount must cover the classes up to kLargest exactly");

constexpr int kUnpooled = -1;

// Sits in front of every block; 16 bytes keeps the block itself 16-byte aligned.
struct alignas(16) Header {
    std::size_t size;     // usable bytes
    int sizeClass;        // kUnpooled for large blocks
    std::uint32_t owner;  // OwnerTag of the pool that made it, | kHandedOut while a library holds it
};
static_assert(sizeof(Header) == 16);

// Lets debug builds catch a block freed twice or freed to a pool that did not hand it out (its
// free list would be corrupted silently, and AddressSanitizer cannot see inside the pool).
constexpr std::uint32_t kHandedOut = 1;
// The lowest bit is cleared so that kHandedOut can share the field without disturbing the tag.
std::uint32_t OwnerTag(const BlockPool* pool) {
    const auto address = reinterpret_cast<std::uintptr_t>(pool);
    return (static_cast<std::uint32_t>(address >> 4) * 2654435761u ^ 0xB10C9001u) & ~kHandedOut;
}

// Finds the first class that is large enough: 100 bytes gives the 112 class, and 54289 gives
// kUnpooled.
int ClassOf(std::size_t size) {
    const auto it = std::lower_bound(kClassSizes.begin(), kClassSizes.end(), size);
    return it == kClassSizes.end() ? kUnpooled : static_cast<int>(it - kClassSizes.begin());
}

const Header* HeaderOf(const void* block) { return static_cast<const Header*>(block) - 1; }
Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

}  // namespace

BlockPool::~BlockPool() {
    for (FreeBlock* list : freeLists_) {
        while (list) {
            // Read before the free, because the link is stored inside the block being released.
            FreeBlock* next = list->next;
            std::free(HeaderOf(static_cast<void*>(list)));
            list = next;
        }
    }
}

void* BlockPool::Allocate(std::size_t bytes, bool* fromSystem) {
    if (fromSystem) *fromSystem = false;
    if (bytes == 0) return nullptr;
    const int sizeClass = ClassOf(bytes);
    if (sizeClass != kUnpooled) {
        std::lock_guard lock(mutex_);
        if (FreeBlock* block = freeLists_[sizeClass]) {
            freeLists_[sizeClass] = block->next;
            ++stats_.reuses;
            // Size and class are still valid from the first allocation, so only the handed-out bit
            // changes.
            Header* header = HeaderOf(block);
            assert(header->owner == OwnerTag(this) && "a pool's free list holds a block that is in use");
            header->owner |= kHandedOut;
            return block;
        }
    }
    // A pooled block gets the full class size, so that it can later serve any request of its
    // class.
    const std::size_t usable = sizeClass == kUnpooled ? bytes : kClassSizes[static_cast<std::size_t>(sizeClass)];
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + usable));
    if (!header) return nullptr;
    header->size = usable;
    header->sizeClass = sizeClass;
    header->owner = OwnerTag(this) | kHandedOut;
    {
        // The lock is taken only for the counter, keeping malloc outside it. Large unpooled blocks
        // are counted too.
        std::lock_guard lock(mutex_);
        ++stats_.systemAllocations;
    }
    if (fromSystem) *fromSystem = true;
    return header + 1;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    Header* header = HeaderOf(block);
    assert((header->owner & ~kHandedOut) == OwnerTag(this) && "freed a block this pool did not hand out");
    assert((header->owner & kHandedOut) && "freed a block twice");
    if (header->sizeClass == kUnpooled) {
        std::free(header);
        return;
    }
    std::lock_guard lock(mutex_);
    header->owner = OwnerTag(this);
    // The link overwrites the start of the caller's data, which is why every class must have room
    // for a pointer. The last block freed is the first reused.
    auto* free = static_cast<FreeBlock*>(block);
    free->next = freeLists_[header->sizeClass];
    freeLists_[header->sizeClass] = free;
}

// Tops each class up rather than adding to it: with 3 blocks free and a count of 4, one is
// allocated. If malloc fails it stops, keeping what it has added.
void BlockPool::Reserve(std::size_t count, std::size_t largest) {
    for (std::size_t c = 0; c < kClassCount && kClassSizes[c] <= largest; ++c) {
        std::size_t free = 0;
        {
            std::lock_guard lock(mutex_);
            // Stops counting at count, so a long list is not walked to its end under the lock.
            for (const FreeBlock* b = freeLists_[c]; b && free < count; b = b->next) ++free;
        }
        for (; free < count; ++free) {
            auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + kClassSizes[c]));
            if (!header) return;
            header->size = kClassSizes[c];
            header->sizeClass = static_cast<int>(c);
            // Stored without kHandedOut, as Allocate asserts for blocks on a free list.
            header->owner = OwnerTag(this);
            std::lock_guard lock(mutex_);
            ++stats_.systemAllocations;
            auto* block = reinterpret_cast<FreeBlock*>(header + 1);
            block->next = freeLists_[c];
            freeLists_[c] = block;
        }
    }
}

// Reports the usable size, not the requested one: a 100-byte request reads back as 112.
std::size_t BlockPool::SizeOf(const void* block) { return block ? HeaderOf(block)->size : 0; }

std::size_t BlockPool::Roundup(std::size_t bytes) {
    if (bytes == 0) return 0;
    const int sizeClass = ClassOf(bytes);
    return sizeClass == kUnpooled ? bytes : kClassSizes[static_cast<std::size_t>(sizeClass)];
}

BlockPool::Stats BlockPool::GetStats() const {
    // Locked so that both counters come from the same moment.
    std::lock_guard lock(mutex_);
    return stats_;
}

}  // namespace engine
