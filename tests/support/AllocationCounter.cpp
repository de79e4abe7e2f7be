#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// Plain thread-local integers: constant-initialised, so touching them inside operator new
// never allocates or runs an initialiser.
thread_local int activeCounters = 0;
thread_local std::size_t threadAllocations = 0;
thread_local std::size_t threadDeallocations = 0;

void noteAllocation() noexcept
{
    if (activeCounters > 0)
        ++threadAllocations;
}

void noteDeallocation (void* pointer) noexcept
{
    if (pointer != nullptr && activeCounters > 0)
        ++threadDeallocations;
}

void* allocate (std::size_t size, std::size_t alignment) noexcept
{
    noteAllocation();

    if (size == 0)
        size = 1;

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

        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

void release (void* pointer) noexcept
{
    noteDeallocation (pointer);
    std::free (pointer);
}

constexpr std::size_t kDefaultAlignment = alignof (std::max_align_t);

std::size_t toSize (std::align_val_t alignment) noexcept
{
    return static_cast<std::size_t> (alignment);
}
} // namespace

namespace kest::test
{
AllocationCounter::AllocationCounter() noexcept
    : allocationsAtStart (threadAllocations),
      deallocationsAtStart (threadDeallocations)
{
    ++activeCounters;
}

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

void* operator new (std::size_t size) { return allocateOrThrow (size, kDefaultAlignment); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, kDefaultAlignment); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, toSize (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, toSize (alignment)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, kDefaultAlignment); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, kDefaultAlignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, toSize (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, toSize (alignment)); }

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
