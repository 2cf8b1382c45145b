/*
 * Replaces the global operator new and delete so that plain, array and nothrow allocations pass
 * through one counter on their way to malloc; frees leave the count alone, so it only grows.
 */
#include "heap_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialized, so allocations made by static constructors in other files are counted too.
std::atomic<long> allocations{0};
}  // namespace

namespace testsupport {

long HeapAllocations() { return allocations.load(std::memory_order_relaxed); }

void* CountedAlloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would take for exhausted memory and throw;
    // asking for 1 byte avoids that.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace testsupport

void* operator new(std::size_t size) {
    if (void* p = testsupport::CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = testsupport::CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return testsupport::CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return testsupport::CountedAlloc(size); }
// Blocks come from malloc, so each delete form must hand them to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
