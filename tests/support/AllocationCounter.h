// AllocationCounter.h -- a counting global operator new, for checks that a hot path allocates nothing.
// Its hooks are weak and inline, so any number of files of one binary may include it.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace Testing {

/// Calls of the global operator new (every form but the aligned ones) since the program started.
inline std::atomic<long long> AllocationCount{0};

}  // namespace Testing

// Under AddressSanitizer its own allocator must stay in place: counting is off there.
#if defined(__SANITIZE_ADDRESS__)
#define GRAPNEL_COUNTS_ALLOCATIONS 0
#else
#define GRAPNEL_COUNTS_ALLOCATIONS 1
// Weak, so that another counting hook linked into the same binary wins instead of clashing; the
// hook checks below notice when this one is not the one in use. They forward to malloc and free.
#define GRAPNEL_WEAK __attribute__((weak))
namespace Testing::AllocationHook {
inline void* Allocate(std::size_t size) {
    AllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
inline void* AllocateNoThrow(std::size_t size) noexcept {
    AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace Testing::AllocationHook
GRAPNEL_WEAK void* operator new(std::size_t size) { return Testing::AllocationHook::Allocate(size); }
GRAPNEL_WEAK void* operator new[](std::size_t size) { return Testing::AllocationHook::Allocate(size); }
GRAPNEL_WEAK void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Testing::AllocationHook::AllocateNoThrow(size);
}
GRAPNEL_WEAK void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Testing::AllocationHook::AllocateNoThrow(size);
}
GRAPNEL_WEAK void operator delete(void* memory) noexcept { std::free(memory); }
GRAPNEL_WEAK void operator delete[](void* memory) noexcept { std::free(memory); }
GRAPNEL_WEAK void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
GRAPNEL_WEAK void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
GRAPNEL_WEAK void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
GRAPNEL_WEAK void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#undef GRAPNEL_WEAK
#endif

namespace Testing {

/// Whether allocations are being counted here (false under ASan, or when another hook won).
inline bool AllocationCountingWorks() {
#if GRAPNEL_COUNTS_ALLOCATIONS
    const long long before = AllocationCount.load();
    void* volatile probe = ::operator new(16);  // a call, not a new-expression: it cannot be elided
    ::operator delete(probe);
    return AllocationCount.load() != before;
#else
    return false;
#endif
}

}  // namespace Testing
