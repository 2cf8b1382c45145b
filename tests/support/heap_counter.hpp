#pragma once
// Heap blocks handed out since start-up. A test binary that links heap_counter.cpp replaces the
// global operator new, so it must live alone in its binary; a test compares the count before and
// after the work that must not allocate.

#include <cstddef>

namespace testsupport {

long HeapAllocations();
// The counted allocation itself, for libraries with allocator hooks of their own (Bullet).
void* CountedAlloc(std::size_t size);

}  // namespace testsupport
