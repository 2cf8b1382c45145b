#pragma once
// Counts heap allocations made by this benchmark binary (global operator new is replaced in
// alloc_counter.cpp), so a benchmark can show that a warm frame allocates nothing.

#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
