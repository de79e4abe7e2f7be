/*
 * Scopes stack through one atomic pointer: each constructor pushes itself and its destructor
 * restores the previous one, so only the innermost scope counts.
 */
#include "support/ExpectedAssertions.h"

namespace
{
std::atomic<ExpectedAssertions*> current { nullptr };
}

ExpectedAssertions::ExpectedAssertions() : previous (current.exchange (this)) {}

ExpectedAssertions::~ExpectedAssertions() { current.store (previous); }

bool ExpectedAssertions::absorb() noexcept
{
    if (auto* scope = current.load())
    {
        scope->seen.fetch_add (1);
        return true;
    }
    return false;
}
