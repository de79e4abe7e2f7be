#pragma once

#include <atomic>

// Inside its scope a framework assertion is counted instead of failing the running test, for
// tests that call something outside its contract on purpose.
class ExpectedAssertions
{
public:
    ExpectedAssertions();
    ~ExpectedAssertions();

    int count() const noexcept { return seen.load(); }

    // Called by the test logger; true when a scope is counting.
    static bool absorb() noexcept;

private:
    std::atomic<int> seen { 0 };
    ExpectedAssertions* previous = nullptr;
};
