#pragma once

// For files compiled with AVX2 and FMA only, with the library's namespace under its AVX2 name
// (see VectorMathsAvx2.cpp): nothing that includes this may run before the dispatcher has seen
// that the machine has them. Everything stays private to the including file.
#include "engine/dsp/PowMasksAsCompared.h"
#include "engine/dsp/UnitBasePowTables.h"
#include "engine/dsp/VectorMathsKernels.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>

namespace kest::dsp::vector_kernels
{
namespace
{
// x^y for x in [0, 1] and y > 0, as unitBasePow takes it, within about half an ulp of the
// library's pow, from two rows of tables instead of a division and two long series, which were
// most of the power's work and of the chain each register waits on. A power of the powers'
// entries (powOfRegisters): of<normalBases> (base, exponent), and ofNormalBasesAt for an entry
// whose bases lie in memory.
// log2 x = k + log2 c + log2 (1 + r), with c and log2 c from the row of the base's interval
// (UnitBasePowTables), r = z / c - 1 by one fused step, |r| <= 2^-8, and log2 (1 + r) by its
// series to r^7. y log2 x = T / kExpEntries + g, T the nearest integer: y (k + log2 c's high
// part), whose sum is exact, less T / kExpEntries is one fused step, and y times the rest is
// added by another, so g keeps the full precision of y log2 x. 2^g = 2^(j / kExpEntries)
// 2^(g - j / kExpEntries), j = T mod kExpEntries: the first from the exponential's row, with
// the power's exponent added on its bits, the second by the exponential's series to g^5,
// |g| <= about 1 / 256. The truncations and the rows' roundings stay near 1e-19 of the result.
// offsetsStored: the rows' offsets go to memory and each lane's loads with one scalar load, as
// an entry of many registers takes them, where the steps count more than the wait for the store;
// otherwise each comes out of its register in one or two steps, which a lone pair of registers,
// waiting on its power, waits on less. A gather waits on each lane's load in turn.
template <bool offsetsStored>
struct TablePowAvx2
{
    using Batch = xsimd::batch<double, Avx2Arch>;
    using Tables = UnitBasePowTables;

    template <bool normalBases>
    [[gnu::always_inline]] static Batch of (const Batch& base, const Batch& exponent) noexcept
    {
        return powerOf<normalBases> (base, exponent, [] (__m256i shifted) noexcept { return RowOffsets (logRowOffsets (shifted)); });
    }

    // of<true> of bases that also lie in memory at basesAt, as an entry of several registers
    // loads them: each lane's logarithm row comes from the base's bits there by scalar steps,
    // beside the register's, rather than from the register through a store and a load each,
    // which the row's loads and so the whole chain of the lane waited on.
    [[gnu::always_inline]] static Batch ofNormalBasesAt (const double* basesAt, const Batch& base, const Batch& exponent) noexcept
    {
        return powerOf<true> (base, exponent, [basesAt] (__m256i) noexcept { return LogRowOffsetsOfBits (basesAt); });
    }

private:
    static constexpr int kMantissaBits = 52;
    static constexpr std::uint64_t kOneBits = 0x3FF0000000000000ull; // 1.0
    // Added to a base's bits, this carries into the exponent field where the mantissa passes
    // from one double of the lowest mantissa to the next: the field then holds k + bias, and
    // the mantissa's bits, from the lowest mantissa's on, the interval.
    static constexpr std::uint64_t kMantissaShift = kOneBits - Tables::kLowestMantissaBits;
    static constexpr int kLogRowShift = 5; // a row of the logarithm's table is four doubles
    static constexpr int kLogRowBitsShift = kMantissaBits - Tables::kLogBits - kLogRowShift;
    static constexpr std::uint64_t kLogRowMask = (Tables::kLogEntries - 1) << kLogRowShift;

    // The byte offsets of the logarithm's rows of four lanes, from the bases' bits with the
    // mantissa shift added.
    [[gnu::always_inline]] static __m256i logRowOffsets (__m256i shifted) noexcept
    {
        return _mm256_and_si256 (_mm256_srli_epi64 (shifted, kLogRowBitsShift), _mm256_set1_epi64x (static_cast<long long> (kLogRowMask)));
    }

    // logRowOffsets of four normal bases in memory, each by scalar steps on its bits.
    struct LogRowOffsetsOfBits
    {
        std::uint64_t lanes[4];

        explicit LogRowOffsetsOfBits (const double* basesAt) noexcept
        {
            for (int lane = 0; lane < 4; ++lane)
            {
                std::uint64_t bits;
                std::memcpy (&bits, basesAt + lane, sizeof bits);
                lanes[lane] = ((bits + kMantissaShift) >> kLogRowBitsShift) & kLogRowMask;
            }
        }

        template <int lane>
        std::uint64_t at() const noexcept
        {
            return lanes[lane];
        }
    };

    // x^y as of takes it, the logarithm's rows from logRowsOf (shifted), shifted the bases'
    // bits with the mantissa shift added.
    template <bool normalBases, typename LogRowsOf>
    [[gnu::always_inline]] static Batch powerOf (const Batch& base, const Batch& exponent, LogRowsOf&& logRowsOf) noexcept
    {
        constexpr double kTwo52 = 4503599627370496.0; // 2^52: integers up to it sit in the mantissa
        constexpr double kSubnormalScale = 18014398509481984.0; // 2^54 lifts a subnormal base into the normal range
        constexpr double kSubnormalLift = 54.0;
        constexpr double kExponentBias = 1023.0;
        constexpr double kLowestExponent = -1022.0;
        constexpr std::uint64_t kExponentBits = 0xFFF0000000000000ull;
        constexpr std::uint64_t kExponentMagic = 0x4330000000000000ull; // 2^52, the field's integer in its mantissa
        constexpr int kExpRowShift = 4; // a row of the exponential's table is two
        // 1.5 x 2^(52 - kExpBits): adding and removing it rounds to the nearest multiple of
        // 1 / kExpEntries, whose count T lies in the sum's lowest bits.
        constexpr double kExpRounder = 6755399441055744.0 / Tables::kExpEntries;
        constexpr double l = std::numbers::log2e;
        constexpr double n = std::numbers::ln2;

        // A subnormal base is scaled up first; its exponent is taken back below.
        Batch x = base;
        Batch lift (0.0);

        if constexpr (! normalBases)
        {
            const auto subnormal = base < Batch (std::numeric_limits<double>::min());
            x = PowMasksAsCompared::select (subnormal, base * Batch (kSubnormalScale), base);
            lift = PowMasksAsCompared::keepWhere (subnormal, Batch (kSubnormalLift));
        }

        const __m256i bits = _mm256_castpd_si256 (x);
        const __m256i shifted = _mm256_add_epi64 (bits, _mm256_set1_epi64x (static_cast<long long> (kMantissaShift)));
        const __m256i exponentField = _mm256_and_si256 (shifted, _mm256_set1_epi64x (static_cast<long long> (kExponentBits)));
        const __m256i oneAbove = _mm256_add_epi64 (bits, _mm256_set1_epi64x (static_cast<long long> (kOneBits)));
        const Batch z = _mm256_castsi256_pd (_mm256_sub_epi64 (oneAbove, exponentField));
        const __m256i fieldInteger = _mm256_or_si256 (_mm256_srli_epi64 (shifted, kMantissaBits), _mm256_set1_epi64x (static_cast<long long> (kExponentMagic)));
        Batch k = Batch (_mm256_castsi256_pd (fieldInteger)) - Batch (kTwo52 + kExponentBias);

        if constexpr (! normalBases)
            k = k - lift;

        const auto logOffsets = logRowsOf (shifted);
        const char* const logRows = reinterpret_cast<const char*> (unitBasePowTables.log);
        const RowPairs logFront (logRows, logOffsets, 0);
        const RowPairs logBack (logRows, logOffsets, 2);
        const Batch reciprocal = logFront.first();
        const Batch logHigh = logFront.second();
        const Batch logLow = logBack.first();

        const Batch r = xsimd::fms (z, reciprocal, Batch (1.0));
        const Batch r2 = r * r;
        const Batch r4 = r2 * r2;
        // The series in pairs of terms and then pairs of pairs, as estrin takes it, with its first
        // term and log2 c's low part added last.
        const Batch low = xsimd::fma (Batch (l / 3.0), r, Batch (-l / 2.0));
        const Batch middle = xsimd::fma (Batch (l / 5.0), r, Batch (-l / 4.0));
        const Batch high = xsimd::fma (Batch (l / 7.0), r, Batch (-l / 6.0));
        const Batch aboveSquare = xsimd::fma (r4, high, xsimd::fma (r2, middle, low));
        const Batch tail = xsimd::fma (r2, aboveSquare, xsimd::fma (r, Batch (l), logLow));

        // T from y log2 x with the series' first term alone, within 2^-14 of the whole, so that
        // the exponential's row loads beside the rest of the series; g then lies within 2^-14
        // of the interval around 0 that its series takes.
        const Batch whole = k + logHigh;
        const Batch approximate = xsimd::fma (exponent, whole, (exponent * Batch (l)) * r);
        const Batch rounded = approximate + Batch (kExpRounder);
        const Batch nearest = rounded - Batch (kExpRounder);
        const Batch g = xsimd::fma (exponent, tail, xsimd::fms (exponent, whole, nearest));

        // j picks the row; T, moved to the exponent's place, adds the power's exponent and j's
        // place, which each row's bits have taken away.
        const __m256i count = _mm256_castpd_si256 (rounded);
        const __m256i expRowMask = _mm256_set1_epi64x (Tables::kExpEntries - 1);
        const RowOffsets expOffsets (_mm256_slli_epi64 (_mm256_and_si256 (count, expRowMask), kExpRowShift));
        const RowPairs expRow (reinterpret_cast<const char*> (unitBasePowTables.exp), expOffsets, 0);
        const __m256i scaleBits = _mm256_add_epi64 (_mm256_castpd_si256 (expRow.first()), _mm256_slli_epi64 (count, kMantissaBits - Tables::kExpBits));
        const Batch scale = _mm256_castsi256_pd (scaleBits);

        const Batch series = estrin (g, n * n * n * n * n / 120.0, n * n * n * n / 24.0, n * n * n / 6.0, n * n / 2.0, n);
        const Batch power = xsimd::fma (scale, xsimd::fma (g, series, expRow.second()), scale);

        // A lane whose power lies below the lowest exponent gives 0. Any other's T lies at or above
        // it, since T was rounded from within 2^-14 of y log2 x, so its scale is a normal double.
        // A normal base lies above 0.
        const auto belowLowest = nearest + g < Batch (kLowestExponent);

        if constexpr (normalBases)
            return PowMasksAsCompared::dropWhere (belowLowest, power);
        else
            return PowMasksAsCompared::dropWhere (base <= Batch (0.0) || belowLowest, power);
    }

    // The byte offsets of four lanes' rows, through memory or out of their register.
    struct StoredRowOffsets
    {
        alignas (32) std::uint64_t stored[4];

        explicit StoredRowOffsets (__m256i offsets) noexcept
        {
            _mm256_store_si256 (reinterpret_cast<__m256i*> (stored), offsets);
            // Read back from memory: the compiler would otherwise take each out of the register.
            asm ("" : "+m"(stored));
        }

        template <int lane>
        std::uint64_t at() const noexcept
        {
            return stored[lane];
        }
    };

    // A type apart from the stored offsets: as a member beside them, the register went to memory
    // too, a store that nothing read.
    struct RegisterRowOffsets
    {
        __m256i whole;

        explicit RegisterRowOffsets (__m256i offsets) noexcept : whole (offsets) {}

        template <int lane>
        std::uint64_t at() const noexcept
        {
            return static_cast<std::uint64_t> (_mm256_extract_epi64 (whole, lane));
        }
    };

    using RowOffsets = std::conditional_t<offsetsStored, StoredRowOffsets, RegisterRowOffsets>;

    // Two neighbouring doubles of four lanes' rows, from part on: each lane's pair in one load,
    // lanes 0 and 2 in one register and 1 and 3 in the other, which one unpack each way puts in
    // lane order.
    struct RowPairs
    {
        __m256d even;
        __m256d odd;

        template <typename Offsets>
        RowPairs (const char* rows, const Offsets& offsets, int part) noexcept
        {
            const auto pairOf = [rows, part] (std::uint64_t offset) noexcept { return reinterpret_cast<const double*> (rows + offset) + part; };
            even = _mm256_loadu2_m128d (pairOf (offsets.template at<2>()), pairOf (offsets.template at<0>()));
            odd = _mm256_loadu2_m128d (pairOf (offsets.template at<3>()), pairOf (offsets.template at<1>()));
        }

        Batch first() const noexcept { return _mm256_unpacklo_pd (even, odd); }
        Batch second() const noexcept { return _mm256_unpackhi_pd (even, odd); }
    };
};
} // namespace
} // namespace kest::dsp::vector_kernels
