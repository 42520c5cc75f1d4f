// MallocCounter.cpp -- the program's one malloc replacement.
#include "MallocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>

namespace Bench {
std::atomic<bool> CountingAllocations{false};
std::atomic<long> AllocationCount{0};
}  // namespace Bench

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// GRAPNEL_ALLOC_TRACE=1 writes the call stack of every counted allocation to stderr (symbolise the
// addresses with addr2line), to find where a bench's allocations come from. backtrace() is primed
// once before counting so its own loading allocates outside the count.
thread_local bool InTrace = false;

const bool TraceWanted = [] {
    const char* value = std::getenv("GRAPNEL_ALLOC_TRACE");
    if (!value || *value != '1') return false;
    void* frames[2];
    ::backtrace(frames, 2);
    return true;
}();

void Trace() {
    if (InTrace) return;
    InTrace = true;
    void* frames[24];
    const int count = ::backtrace(frames, 24);
    static const char Marker[] = "--- allocation\n";
    [[maybe_unused]] const ssize_t written = ::write(2, Marker, sizeof Marker - 1);
    ::backtrace_symbols_fd(frames, count, 2);
    InTrace = false;
}

}  // namespace

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    if (Bench::CountingAllocations.load(std::memory_order_relaxed)) {
        Bench::AllocationCount.fetch_add(1, std::memory_order_relaxed);
        if (TraceWanted) Trace();
    }
    return __libc_malloc(size);
}
#endif
