/*
 * Plain and array operator new go through one malloc wrapper that adds to a process-wide counter,
 * and the delete operators give the memory back with free. Counting runs all the time. Between
 * AllocationFrameBegins and AllocationFrameEnds the wrapper can also print backtraces, once
 * TG_ALLOC_TRACE has set how many.
 */
#include "support/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> s_Allocations{0};

// The allocation backtraces: read from the environment on the first timed frame.
struct Trace {
    bool Read = false;
    long Skip = 0;
    long Left = 0;
    long Frame = 0;
};
Trace s_Trace;
// Per thread, so what other threads allocate during a frame is counted but not traced.
thread_local bool t_InFrame = false;
thread_local bool t_Tracing = false;  // inside the hook: the backtrace's own work is not traced

void TraceAllocation(std::size_t size)
{
    // Frame already includes the current frame, so with Skip at 30 the first one traced is frame
    // 31.
    if (!t_InFrame || t_Tracing || s_Trace.Left <= 0 || s_Trace.Frame <= s_Trace.Skip) {
        return;
    }
    t_Tracing = true;
    --s_Trace.Left;
    std::array<void*, 32> frames{};
    const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
    std::array<char, 96> line{};
    const int length = std::snprintf(line.data(), line.size(), "allocation of %zu bytes in timed frame %ld:\n",
                                     size, s_Trace.Frame);
    if (length > 0) {
        (void)!write(STDERR_FILENO, line.data(), static_cast<std::size_t>(length));
    }
    backtrace_symbols_fd(frames.data(), depth, STDERR_FILENO);
    t_Tracing = false;
}

void* CountedAlloc(std::size_t size)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(size);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

std::uint64_t bench::AllocationCount()
{
    return s_Allocations.load(std::memory_order_relaxed);
}

void bench::AllocationFrameBegins()
{
    if (!s_Trace.Read) {
        s_Trace.Read = true;
        if (const char* setting = std::getenv("TG_ALLOC_TRACE")) {
            char* rest = nullptr;
            s_Trace.Skip = std::strtol(setting, &rest, 10);
            // "30:5" gives Skip 30 and Left 5; "30" alone leaves rest at the terminator, so Left
            // is 20.
            s_Trace.Left = (rest && *rest == ':') ? std::strtol(rest + 1, nullptr, 10) : 20;
            std::array<void*, 4> prime{};
            backtrace(prime.data(), static_cast<int>(prime.size()));  // loads the unwinder outside a frame
            std::fprintf(stderr, "allocation backtraces after timed frame %ld, %ld at most\n", s_Trace.Skip,
                         s_Trace.Left);
        }
    }
    // Not reset between benchmarks, so frame numbers run on through the whole process.
    ++s_Trace.Frame;
    t_InFrame = true;
}

void bench::AllocationFrameEnds()
{
    t_InFrame = false;
}

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
