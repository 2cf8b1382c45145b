#include "engine/util/block_pool.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace engine {
namespace {

constexpr std::size_t kLargest = 64 * 1024;

constexpr auto kClassSizes = [] {
    std::array<std::size_t, BlockPool::kClassCount> sizes{};
    std::size_t count = 0;
    for (std::size_t size = 16; size <= kLargest && count < sizes.size();
         size += std::max<std::size_t>(16, size / 4 / 16 * 16)) {
        sizes[count++] = size;
    }
    return sizes;
}();
static_assert(kClassSizes[BlockPool::kClassCount - 1] > kLargest * 3 / 4 &&
                  kClassSizes[BlockPool::kClassCount - 1] <= kLargest,
              "kClassCount must cover the classes up to kLargest exactly");

constexpr int kUnpooled = -1;

// Sits in front of every block; 16 bytes keeps the block itself 16-byte aligned.
struct alignas(16) Header {
    std::size_t size;  // usable bytes
    int sizeClass;     // kUnpooled for large blocks
};

int ClassOf(std::size_t size) {
    const auto it = std::lower_bound(kClassSizes.begin(), kClassSizes.end(), size);
    return it == kClassSizes.end() ? kUnpooled : static_cast<int>(it - kClassSizes.begin());
}

const Header* HeaderOf(const void* block) { return static_cast<const Header*>(block) - 1; }

}  // namespace

void* BlockPool::Allocate(std::size_t bytes, bool* fromSystem) {
    if (fromSystem) *fromSystem = false;
    if (bytes == 0) return nullptr;
    const int sizeClass = ClassOf(bytes);
    if (sizeClass != kUnpooled) {
        std::lock_guard lock(mutex_);
        if (FreeBlock* block = freeLists_[sizeClass]) {
            freeLists_[sizeClass] = block->next;
            ++stats_.reuses;
            return block;
        }
    }
    const std::size_t usable = sizeClass == kUnpooled ? bytes : kClassSizes[static_cast<std::size_t>(sizeClass)];
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + usable));
    if (!header) return nullptr;
    header->size = usable;
    header->sizeClass = sizeClass;
    {
        std::lock_guard lock(mutex_);
        ++stats_.systemAllocations;
    }
    if (fromSystem) *fromSystem = true;
    return header + 1;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    const Header* header = HeaderOf(block);
    if (header->sizeClass == kUnpooled) {
        std::free(const_cast<Header*>(header));
        return;
    }
    std::lock_guard lock(mutex_);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = freeLists_[header->sizeClass];
    freeLists_[header->sizeClass] = free;
}

void BlockPool::Reserve(std::size_t count, std::size_t largest) {
    for (std::size_t c = 0; c < kClassCount && kClassSizes[c] <= largest; ++c) {
        std::size_t free = 0;
        {
            std::lock_guard lock(mutex_);
            for (const FreeBlock* b = freeLists_[c]; b && free < count; b = b->next) ++free;
        }
        for (; free < count; ++free) {
            auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + kClassSizes[c]));
            if (!header) return;
            header->size = kClassSizes[c];
            header->sizeClass = static_cast<int>(c);
            std::lock_guard lock(mutex_);
            ++stats_.systemAllocations;
            auto* block = reinterpret_cast<FreeBlock*>(header + 1);
            block->next = freeLists_[c];
            freeLists_[c] = block;
        }
    }
}

std::size_t BlockPool::SizeOf(const void* block) { return block ? HeaderOf(block)->size : 0; }

std::size_t BlockPool::Roundup(std::size_t bytes) {
    if (bytes == 0) return 0;
    const int sizeClass = ClassOf(bytes);
    return sizeClass == kUnpooled ? bytes : kClassSizes[static_cast<std::size_t>(sizeClass)];
}

BlockPool::Stats BlockPool::GetStats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

}  // namespace engine
