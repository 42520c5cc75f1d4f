// MallocCounter.cpp -- the program's one malloc replacement.
#include "MallocCounter.h"

#include <cstdlib>

namespace Bench {
std::atomic<bool> CountingAllocations{false};
std::atomic<long> AllocationCount{0};
}  // namespace Bench

#if !defined(__SANITIZE_ADDRESS__)
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    if (Bench::CountingAllocations.load(std::memory_order_relaxed))
        Bench::AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif
