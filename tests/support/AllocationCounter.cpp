/*
 * Replaces the process's heap entry points so that each allocation and free made on a thread adds
 * to that thread's totals while at least one AllocationCounter lives there. In the plain build the
 * C allocator's functions count and then forward to the C library, and operator new reaches them
 * through malloc or posix_memalign. Under a sanitizer only the operator new and delete family
 * counts, inside allocate and release. Each counter snapshots the thread's totals when built and
 * reports the growth since, so the totals never need resetting.
 */
#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// The framework's containers take their memory from malloc, not from operator new, so the
// plain build counts at the C allocator: the executable's malloc family forwards to the C
// library's own entry points. The sanitizers bring their own allocator; there only operator
// new is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define KORVANE_COUNT_MALLOC 0
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        #define KORVANE_COUNT_MALLOC 0
    #endif
#endif

#ifndef KORVANE_COUNT_MALLOC
    // Neither sanitizer test matched, so the C allocator itself is replaced and counts.
    #define KORVANE_COUNT_MALLOC 1
#endif

namespace
{
// Plain thread-local integers: constant-initialised, so touching them inside operator new
// never allocates or runs an initialiser.
thread_local int activeCounters = 0;
// Running totals for the thread; they only grow, and only while activeCounters is above zero.
thread_local std::size_t threadAllocations = 0;
thread_local std::size_t threadDeallocations = 0;

// Callers run this before the allocation is tried, so a call that returns null still counts.
void noteAllocation() noexcept
{
    if (activeCounters > 0)
        ++threadAllocations;
}

// Freeing null releases no block and is not counted.
void noteDeallocation (void* pointer) noexcept
{
    if (pointer != nullptr && activeCounters > 0)
        ++threadDeallocations;
}

void* allocate (std::size_t size, std::size_t alignment) noexcept
{
#if ! KORVANE_COUNT_MALLOC
    // With the C allocator left alone, operator new counts here; in the counting build the malloc
    // or posix_memalign call below counts it instead.
    noteAllocation();
#endif

    // A zero-byte request must still give a non-null pointer, and malloc (0) may return null,
    // which allocateOrThrow would take as failure.
    if (size == 0)
        size = 1;

    // malloc's blocks already meet the fundamental alignment, so only over-aligned requests need
    // posix_memalign.
    if (alignment <= alignof (std::max_align_t))
        return std::malloc (size);

    void* pointer = nullptr;
    return posix_memalign (&pointer, alignment, size) == 0 ? pointer : nullptr;
}

void* allocateOrThrow (std::size_t size, std::size_t alignment)
{
    for (;;)
    {
        if (void* pointer = allocate (size, alignment))
            return pointer;

        // On failure the installed new handler runs and the allocation is retried, or bad_alloc is
        // thrown when none is installed; each retry counts again.
        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

// Blocks from malloc and from posix_memalign both go back through free, so every delete form can
// share this.
void release (void* pointer) noexcept
{
#if ! KORVANE_COUNT_MALLOC
    noteDeallocation (pointer);
#endif
    std::free (pointer);
}

constexpr std::size_t kDefaultAlignment = alignof (std::max_align_t);

std::size_t toSize (std::align_val_t alignment) noexcept
{
    return static_cast<std::size_t> (alignment);
}
} // namespace

#if KORVANE_COUNT_MALLOC
extern "C"
{
// The C library's own entry points, which the replacements below forward to so that they do not
// call themselves.
void* __libc_malloc (std::size_t size);
void* __libc_calloc (std::size_t count, std::size_t size);
void* __libc_realloc (void* pointer, std::size_t size);
void* __libc_memalign (std::size_t alignment, std::size_t size);
void __libc_free (void* pointer);

void* malloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

// Growing or shrinking a block may move it: it counts as an allocation.
void* realloc (void* pointer, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

// An alignment that is not a power of two multiple of the pointer size gets EINVAL before
// counting, so a refused request is no allocation: 24 is a multiple of 8, but 24 & 23 is 16, so it
// fails.
int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    noteAllocation();
    void* pointer = __libc_memalign (alignment, size);

    // On ENOMEM the result pointer is left untouched.
    if (pointer == nullptr)
        return ENOMEM;

    *result = pointer;
    return 0;
}

void free (void* pointer) noexcept
{
    noteDeallocation (pointer);
    __libc_free (pointer);
}
}
#endif

namespace kest::test
{
// The totals are read before counting is switched on, so the count starts at zero. Nested scopes
// share the totals: an outer one started at 5 and an inner at 7 read 3 and 1 after one more
// allocation.
AllocationCounter::AllocationCounter() noexcept
    : allocationsAtStart (threadAllocations),
      deallocationsAtStart (threadDeallocations)
{
    ++activeCounters;
}

// Counting stops on the thread only when its last live counter goes.
AllocationCounter::~AllocationCounter()
{
    --activeCounters;
}

std::size_t AllocationCounter::allocations() const noexcept
{
    return threadAllocations - allocationsAtStart;
}

std::size_t AllocationCounter::deallocations() const noexcept
{
    return threadDeallocations - deallocationsAtStart;
}
} // namespace kest::test

// Every throwing form of new goes through allocateOrThrow, and every nothrow form through
// allocate, which returns null instead of throwing.
void* operator new (std::size_t size) { return allocateOrThrow (size, kDefaultAlignment); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, kDefaultAlignment); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, toSize (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, toSize (alignment)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, kDefaultAlignment); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, kDefaultAlignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, toSize (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, toSize (alignment)); }

// The size and alignment arguments go unused, since free finds the block from the pointer alone.
void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
