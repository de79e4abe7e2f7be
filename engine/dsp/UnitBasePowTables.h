#pragma once

#include <cstdint>

namespace kest::dsp
{
// The tables of the AVX2 power of a base in the unit interval (UnitBasePowAvx2.h), made once at
// load time in long double, so that each entry's parts hold what a double's rounding lost.
//
// log2 x = k + log2 c + log2 (1 + r): x = 2^k z, z in [kLowestMantissa, 2 kLowestMantissa),
// split by its bits into kLogEntries intervals, c near an interval's middle and r = z / c - 1,
// with |r| <= 2^-8 in every interval, so that a short series in r takes the rest.
// 2^g = 2^(j / kExpEntries) 2^(g - j / kExpEntries), where the fraction's series is shorter still.
struct UnitBasePowTables
{
    static constexpr int kLogBits = 7;
    static constexpr int kLogEntries = 1 << kLogBits;
    static constexpr int kExpBits = 7;
    static constexpr int kExpEntries = 1 << kExpBits;

    // The bits of the lowest mantissa, about sqrt(1/2): 1.0 lies half an interval above the
    // start of the interval it falls in, which takes c = 1 exactly, so that a base of 1 has r = 0
    // and a logarithm of 0 and every power of it is 1.
    static constexpr std::uint64_t kLowestMantissaBits = 0x3FE6900000000000ull;
    static constexpr int kIntervalOfOne = 75;

    // 1 / c, and log2 c = -log2 (1 / c) of that rounded 1 / c in two parts: the high one with
    // few enough bits that any exponent k adds to it exactly, the low one the rest. Four words
    // a row: one row loads as two halves, each half of two lanes' rows a register.
    struct LogEntry
    {
        double reciprocal;
        double logHigh;
        double logLow;
        double unused;
    };

    // 2^(j / kExpEntries) as the bits of its rounding less j in the exponent's place, to which
    // the bits of the whole power's exponent and index add as one integer, and the rounding's
    // relative error, which the series adds back.
    struct ExpEntry
    {
        std::uint64_t scaleBitsLessIndex;
        double relativeTail;
    };

    alignas (64) LogEntry log[kLogEntries];
    alignas (64) ExpEntry exp[kExpEntries];

    static UnitBasePowTables make() noexcept;
};

// Made at load time, before anything renders.
extern const UnitBasePowTables unitBasePowTables;
} // namespace kest::dsp
