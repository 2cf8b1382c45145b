#pragma once
// Counts heap allocations made by this benchmark binary, whoever makes them: the C allocator is
// replaced in alloc_counter.cpp (malloc, calloc, realloc and the aligned forms), so operator new,
// Bullet's allocator and SQLite's pool are all seen. A benchmark uses it to show that a warm
// frame allocates nothing.

#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
