#pragma once

#include <cstddef>

namespace kest::test
{
// Counts the heap allocations made on the calling thread while it exists: every call of the C
// allocator (malloc, calloc, realloc, the aligned forms), which operator new and the
// framework's containers both reach. Under a sanitizer, which owns the C allocator, only
// operator new is counted. Scopes may nest; each reports its own count.
//
//     const AllocationCounter counter;
//     chain.processSample (...);
//     EXPECT_EQ (counter.allocations(), 0u);
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t allocations() const noexcept;
    std::size_t deallocations() const noexcept;

private:
    std::size_t allocationsAtStart;
    std::size_t deallocationsAtStart;
};
} // namespace kest::test
