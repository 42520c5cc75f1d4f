// MallocCounter.h -- counts heap allocations at malloc while switched on, for every benchmark of the program.
#pragma once

#include <atomic>

namespace Bench {

/// Counting sits below operator new and below Bullet's own allocator, so both are seen. Sanitizer
/// builds keep their own malloc and count nothing (CountsAllocations() is false there).
extern std::atomic<bool> CountingAllocations;
extern std::atomic<long> AllocationCount;

constexpr bool CountsAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

}  // namespace Bench
