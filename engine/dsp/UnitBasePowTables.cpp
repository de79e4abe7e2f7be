#include "engine/dsp/UnitBasePowTables.h"

#include <bit>
#include <cmath>

namespace kest::dsp
{
namespace
{
constexpr int kMantissaBits = 52;
constexpr int kLogHighFractionBits = 42; // an exponent of up to 11 bits and this fill a double exactly

double mantissaAt (std::uint64_t bits) noexcept
{
    return std::bit_cast<double> (bits);
}
} // namespace

UnitBasePowTables UnitBasePowTables::make() noexcept
{
    UnitBasePowTables tables {};
    constexpr std::uint64_t intervalBits = std::uint64_t { 1 } << (kMantissaBits - kLogBits);

    for (int i = 0; i < kLogEntries; ++i)
    {
        const std::uint64_t start = kLowestMantissaBits + static_cast<std::uint64_t> (i) * intervalBits;
        const long double middle = 0.5L * (static_cast<long double> (mantissaAt (start)) + static_cast<long double> (mantissaAt (start + intervalBits)));
        const double reciprocal = i == kIntervalOfOne ? 1.0 : static_cast<double> (1.0L / middle);
        const long double logC = -std::log2 (static_cast<long double> (reciprocal));
        const double logHigh = static_cast<double> (std::nearbyint (std::ldexp (logC, kLogHighFractionBits))) / std::ldexp (1.0, kLogHighFractionBits);
        tables.log[i] = { reciprocal, logHigh, static_cast<double> (logC - logHigh), 0.0 };
    }

    for (int j = 0; j < kExpEntries; ++j)
    {
        const long double exact = std::exp2 (static_cast<long double> (j) / kExpEntries);
        const double rounded = static_cast<double> (exact);
        const std::uint64_t indexBits = static_cast<std::uint64_t> (j) << (kMantissaBits - kExpBits);
        tables.exp[j] = { std::bit_cast<std::uint64_t> (rounded) - indexBits, static_cast<double> (exact / rounded - 1.0L) };
    }

    return tables;
}

const UnitBasePowTables unitBasePowTables = UnitBasePowTables::make();
} // namespace kest::dsp
