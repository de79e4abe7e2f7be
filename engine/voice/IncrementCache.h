#pragma once

#include <bit>
#include <cstdint>

// A phase increment, frequency / rate, kept until either input changes bit for bit: a voice's
// frequencies move only with its pitch and tunes, so the division need not run every sample.
struct IncrementCache
{
    bool valid {};
    std::uint64_t frequencyBits {};
    std::uint64_t rateBits {};
    double increment {};
};

inline double cachedIncrement (IncrementCache& cache, double frequency, double rate) noexcept
{
    const auto frequencyBits = std::bit_cast<std::uint64_t> (frequency);
    const auto rateBits = std::bit_cast<std::uint64_t> (rate);

    if (! cache.valid || cache.frequencyBits != frequencyBits || cache.rateBits != rateBits)
    {
        cache.valid = true;
        cache.frequencyBits = frequencyBits;
        cache.rateBits = rateBits;
        cache.increment = frequency / rate;
    }

    return cache.increment;
}
