#pragma once

// The vector-maths kernels for one instruction set, Arch an xsimd architecture. Included only
// by the file that compiles them for that set, with the matching compiler flags.

#include "engine/dsp/PlainMixLanes.h"
#include "engine/dsp/VectorMaths.h"

#include <xsimd/xsimd.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>

namespace kest::dsp::vector_kernels
{
struct KernelTable
{
    void (*pow) (const double*, const double*, double*, int) noexcept;
    void (*sinTwoPi) (const double*, double*, int) noexcept;
    void (*tanh) (const float*, float*, int) noexcept;
    void (*plainMix) (PlainMixLanes&, const PlainMixShared&, int, int) noexcept;
};

// A run whose length is not a multiple of the lane count ends in one padded batch; the pad
// lanes compute a harmless value that is never stored.
template <typename T, typename Arch, typename Op>
inline void forEachBatch (const T* a, const T* b, T* out, int count, T padA, T padB, Op&& op) noexcept
{
    using Batch = xsimd::batch<T, Arch>;
    constexpr std::size_t laneCount = Batch::size;
    constexpr int lanes = static_cast<int> (laneCount);
    int i = 0;

    for (; i + lanes <= count; i += lanes)
    {
        const Batch x = Batch::load_unaligned (a + i);
        const Batch y = b != nullptr ? Batch::load_unaligned (b + i) : Batch (padB);
        op (x, y).store_unaligned (out + i);
    }

    if (i < count)
    {
        alignas (64) T ta[laneCount];
        alignas (64) T tb[laneCount];
        alignas (64) T to[laneCount];

        for (int k = 0; k < lanes; ++k)
        {
            ta[k] = i + k < count ? a[i + k] : padA;
            tb[k] = b != nullptr && i + k < count ? b[i + k] : padB;
        }

        op (Batch::load_aligned (ta), Batch::load_aligned (tb)).store_aligned (to);

        for (int k = 0; i + k < count; ++k)
            out[i + k] = to[k];
    }
}

// The power's selects as the library makes them; an entry may take others that give the same
// lanes and cost less where the compiler handles a mask poorly.
template <typename Arch>
struct LibraryMasks
{
    using Batch = xsimd::batch<double, Arch>;
    using Mask = xsimd::batch_bool<double, Arch>;

    static Batch select (const Mask& mask, const Batch& yes, const Batch& no) noexcept { return xsimd::select (mask, yes, no); }
    static Batch keepWhere (const Mask& mask, const Batch& value) noexcept { return xsimd::select (mask, value, Batch (0.0)); }
    static Batch dropWhere (const Mask& mask, const Batch& value) noexcept { return xsimd::select (mask, Batch (0.0), value); }
};

// A polynomial's terms, lowest power first, as the terms of one in x^2: each neighbouring pair
// taken together, an odd one out carried up.
template <typename Batch, std::size_t kCount>
[[gnu::always_inline]] inline std::array<Batch, (kCount + 1) / 2> pairTerms (const std::array<Batch, kCount>& terms, const Batch& x) noexcept
{
    std::array<Batch, (kCount + 1) / 2> paired;

    for (std::size_t i = 0; i + 1 < kCount; i += 2)
        paired[i / 2] = xsimd::fma (terms[i + 1], x, terms[i]);

    if constexpr (kCount % 2 != 0)
        paired[kCount / 2] = terms[kCount - 1];

    return paired;
}

template <typename Batch, std::size_t kCount>
[[gnu::always_inline]] inline Batch estrinTerms (const std::array<Batch, kCount>& terms, const Batch& x) noexcept
{
    if constexpr (kCount == 1)
        return terms[0];
    else
        return estrinTerms (pairTerms (terms, x), x * x);
}

// The polynomial with these coefficients, highest power first, at x, by Estrin's scheme: the
// terms paired with x, the pairs with x^2, those with x^4 and so on. Its chain of dependent
// steps grows with the logarithm of the degree rather than the degree, so a series that would
// leave the core waiting on one fused step after another runs in a few levels of independent
// ones. The kernels' series converge fast, so the higher terms' different rounding stays far
// below the result's last bit.
template <typename Batch, typename... Coefficients>
[[gnu::always_inline]] inline Batch estrin (const Batch& x, double highest, Coefficients... rest) noexcept
{
    constexpr std::size_t count = 1 + sizeof...(rest);
    const double highestFirst[count] { highest, static_cast<double> (rest)... };
    std::array<Batch, count - 1> aboveLowest;

    for (std::size_t i = 0; i + 1 < count; ++i)
        aboveLowest[i] = Batch (highestFirst[count - 2 - i]);

    // The lowest term is added last, as Horner's rule adds it: the sum's rounding is then one
    // step's, where pairing it too would round twice at the result's own scale.
    return xsimd::fma (estrinTerms (aboveLowest, x), x, Batch (highestFirst[count - 1]));
}

// x^y for x in [0, 1] and y > 0, as 2^(y log2 x), within a few ulps of the library's pow, for
// the baseline set: the AVX2 entries take the power on tables of UnitBasePowAvx2.h, whose exact
// steps are fused ones, which the baseline set would have to split at several times the cost.
// The general power pays for negative, infinite and large bases and for results that
// overflow; a base in the unit interval needs none of that, and this costs well under half.
// log x = e ln 2 + 2 atanh(s), with x = 2^e m, m in [sqrt(1/2), sqrt 2) and s = (m - 1) / (m + 1),
// |s| < 0.172, by its series to s^19; 2^r for |r| <= 1/2 by the exponential's series to r^13.
// Both truncations stay below 1e-17. Results below the smallest normal double are 0.
// Masks makes its selects: LibraryMasks, or others that give the same lanes. Always inlined,
// so that an entry's several registers of lanes run their chains side by side.
// normalBases: the caller has seen that no lane's base lies below the smallest normal double,
// so the subnormal base's scaling, which would leave every lane as it is, is left off the chain.
template <typename Arch, typename Masks = LibraryMasks<Arch>, bool normalBases = false>
[[gnu::always_inline]] inline xsimd::batch<double, Arch> unitBasePow (const xsimd::batch<double, Arch>& base, const xsimd::batch<double, Arch>& exponent) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    using Bits = xsimd::batch<std::uint64_t, Arch>;

    constexpr double kTwo52 = 4503599627370496.0;   // 2^52: integers up to it sit in the mantissa
    constexpr double kRounder = 6755399441055744.0; // 1.5 x 2^52: adding and removing it rounds to an integer
    constexpr double kSubnormalScale = 18014398509481984.0; // 2^54 lifts a subnormal base into the normal range
    constexpr int kExponentShift = 52;
    constexpr double kExponentBias = 1023.0;
    constexpr double kLowestExponent = -1022.0;
    constexpr std::uint64_t kHighBitsOfY = 0xFFFFFFFFF8000000ull; // sign, exponent and the top 25 stored bits
    constexpr std::uint64_t kOneBits = 0x3FF0000000000000ull;         // 1.0
    constexpr std::uint64_t kExponentMagic = 0x4330000000000000ull; // 2^52, the field's integer in its mantissa

    // A subnormal base is scaled up first; its exponent is taken back below.
    Batch x = base;
    Batch lift (0.0);

    if constexpr (! normalBases)
    {
        const auto subnormal = base < Batch (std::numeric_limits<double>::min());
        x = Masks::select (subnormal, base * Batch (kSubnormalScale), base);
        lift = Masks::keepWhere (subnormal, Batch (54.0));
    }

    const Bits bits = xsimd::bitwise_cast<Bits> (x);
    const Bits mBits = (bits & Bits (0x000FFFFFFFFFFFFFull)) | Bits (kOneBits);
    const Bits exponentField = bits >> kExponentShift;

    const Batch m = xsimd::bitwise_cast<Batch> (mBits);
    Batch e = xsimd::bitwise_cast<Batch> (exponentField | Bits (kExponentMagic)) - Batch (kTwo52 + kExponentBias);

    if constexpr (! normalBases)
        e = e - lift;

    // Above sqrt 2 the mantissa is halved, exactly, and the exponent raised. f = m - 1 and its
    // f + 2, which rounds as m + 1 does since m - 1 is exact, are taken from m and from m / 2
    // beside the compare, each with one rounding, and picked after it: the division no longer
    // waits on the compare, the select and two sums in turn.
    const auto high = m > Batch (std::numbers::sqrt2);
    e = Masks::select (high, e + Batch (1.0), e);

    const Batch f = Masks::select (high, xsimd::fma (m, Batch (0.5), Batch (-1.0)), m - Batch (1.0));
    const Batch s = f / Masks::select (high, xsimd::fma (m, Batch (0.5), Batch (1.0)), m + Batch (1.0));

    const Batch s2 = s * s;
    const Batch series = estrin (s2, 1.0 / 19.0, 1.0 / 17.0, 1.0 / 15.0, 1.0 / 13.0, 1.0 / 11.0, 1.0 / 9.0, 1.0 / 7.0, 1.0 / 5.0, 1.0 / 3.0);

    const Batch twoS = Batch (2.0) * s;
    const Batch logM = xsimd::fma (twoS, s2 * series, twoS);

    // y log2 x = y e + y log2 m, split at the nearest integer n: y e less n is taken exactly, so
    // the fraction keeps the full precision of y log2 m. Without fused steps, y is split into its
    // high bits and the rest, whose products with e, an integer of at most 11 bits, are exact: y e
    // rounded alone would cost a small base's result tens of ulps.
    const Batch yLog2M = exponent * logM * Batch (std::numbers::log2e);
    const Batch yHigh = xsimd::bitwise_cast<Batch> (xsimd::bitwise_cast<Bits> (exponent) & Bits (kHighBitsOfY));
    const Batch yeHigh = yHigh * e;
    const Batch yeLow = (exponent - yHigh) * e;
    const Batch t = (yeHigh + yeLow) + yLog2M;
    const Batch n = (t + Batch (kRounder)) - Batch (kRounder);
    const Batch yeLessN = (yeHigh - n) + yeLow;

    const Batch g = (yeLessN + yLog2M) * Batch (std::numbers::ln2);

    const Batch power = estrin (g, 1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
                                1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0, 1.0);

    // 2^n built in the exponent field. A lane whose n lies below the lowest exponent has t below
    // it too, and gives 0 whatever its scale; a normal base lies above 0.
    const Batch scale = xsimd::bitwise_cast<Batch> (xsimd::bitwise_cast<Bits> (n + Batch (kTwo52 + kExponentBias)) << kExponentShift);
    const auto belowLowest = t < Batch (kLowestExponent);

    if constexpr (normalBases)
        return Masks::dropWhere (belowLowest, power * scale);
    else
        return Masks::dropWhere (base <= Batch (0.0) || belowLowest, power * scale);
}

// unitBasePow as a power of whole registers, Power::of<normalBases> (base, exponent), for the
// entries below, which take it or another kernel of the same contract.
template <typename Arch, typename Masks = LibraryMasks<Arch>>
struct SeriesPow
{
    template <bool normalBases>
    [[gnu::always_inline]] static xsimd::batch<double, Arch> of (const xsimd::batch<double, Arch>& base, const xsimd::batch<double, Arch>& exponent) noexcept
    {
        return unitBasePow<Arch, Masks, normalBases> (base, exponent);
    }
};

// Power's powers of whole registers of bases, the exponents from exponent on, each register's
// powers handed to put (r, powers). anySubnormal: whether any base lies below the smallest
// normal double, from one look at every register, as the caller takes it beside its loads. The
// render's phases almost never do, and then every register goes without the subnormal base's
// scaling, which would leave each lane as it is: ofNormal (r, bases, exponents) gives their
// powers, Power::of<true> or another way to the same lanes. The same lanes, bit for bit.
template <typename Arch, typename Power, std::size_t kRegisters, typename Put, typename OfNormal>
[[gnu::always_inline]] inline void powOfRegisters (const std::array<xsimd::batch<double, Arch>, kRegisters>& bases, const xsimd::batch_bool<double, Arch>& anySubnormal,
                                                   const double* exponent, Put&& put, OfNormal&& ofNormal) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    constexpr std::size_t size = Batch::size;

    if (! xsimd::any (anySubnormal))
    {
#pragma GCC unroll 8
        for (std::size_t r = 0; r < kRegisters; ++r)
            put (r, ofNormal (r, bases[r], Batch::load_unaligned (exponent + size * r)));

        return;
    }

#pragma GCC unroll 8
    for (std::size_t r = 0; r < kRegisters; ++r)
        put (r, Power::template of<false> (bases[r], Batch::load_unaligned (exponent + size * r)));
}

template <typename Arch, typename Power, std::size_t kRegisters, typename Put>
[[gnu::always_inline]] inline void powOfRegisters (const std::array<xsimd::batch<double, Arch>, kRegisters>& bases, const xsimd::batch_bool<double, Arch>& anySubnormal,
                                                   const double* exponent, Put&& put) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    powOfRegisters<Arch, Power> (bases, anySubnormal, exponent, put,
                                 [] (std::size_t, const Batch& base, const Batch& exponents) noexcept { return Power::template of<true> (base, exponents); });
}

// A power that may take part of its normal bases' work from their bits where they lie in
// memory, Power::ofNormalBasesAt (at, bases, exponents), rather than out of their register.
template <typename Power, typename Batch>
concept PowerOfNormalBasesAt = requires (const double* at, const Batch& lanes) {
    { Power::ofNormalBasesAt (at, lanes, lanes) } -> std::same_as<Batch>;
};

// powOfRegisters of kLanes lanes from memory into out, as a fixed entry takes them; out may be
// base. loadBases (p) gives the register of bases from p, each lane the very bits at p: a power
// that takes its normal bases' rows from memory reads them there, beside the register.
template <typename Arch, typename Power, int kLanes, typename LoadBases>
[[gnu::always_inline]] inline void powOfFixedLanes (const double* base, const double* exponent, double* out, LoadBases&& loadBases) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    constexpr std::size_t size = Batch::size;
    static_assert (kLanes % size == 0, "the lanes fill whole registers");
    constexpr std::size_t registers = kLanes / size;

    std::array<Batch, registers> bases;
    const Batch smallestNormal (std::numeric_limits<double>::min());
    auto anySubnormal = smallestNormal < Batch (0.0);

#pragma GCC unroll 8
    for (std::size_t r = 0; r < registers; ++r)
    {
        bases[r] = loadBases (base + size * r);
        anySubnormal = anySubnormal || bases[r] < smallestNormal;
    }

    const auto put = [out] (std::size_t r, const Batch& powers) noexcept { powers.store_unaligned (out + size * r); };

    if constexpr (PowerOfNormalBasesAt<Power, Batch>)
        powOfRegisters<Arch, Power> (bases, anySubnormal, exponent, put,
                                     [base] (std::size_t r, const Batch& lanes, const Batch& exponents) noexcept
                                     { return Power::ofNormalBasesAt (base + size * r, lanes, exponents); });
    else
        powOfRegisters<Arch, Power> (bases, anySubnormal, exponent, put);
}

template <typename Arch, typename Power, int kLanes>
[[gnu::always_inline]] inline void powOfFixedLanes (const double* base, const double* exponent, double* out) noexcept
{
    powOfFixedLanes<Arch, Power, kLanes> (base, exponent, out, [] (const double* p) noexcept { return xsimd::batch<double, Arch>::load_unaligned (p); });
}

template <typename Arch, typename Power = SeriesPow<Arch>>
inline void powKernel (const double* base, const double* exponent, double* out, int count) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    forEachBatch<double, Arch> (base, exponent, out, count, 0.5, 1.0, [] (const Batch& x, const Batch& y) { return Power::template of<false> (x, y); });
}

// sin(2 pi p) for phases within a few cycles of 0, as the library's sine of the same rounded
// product 2 pi p. The angle a is reduced by the nearest multiple n pi, with pi in three parts
// (the reduction loses at most half an ulp of r); sin a = (-1)^n sin r, with
// |r| <= pi / 2 taken by an odd polynomial to r^17, r + r^3 P(r^2), whose coefficients are
// fitted to the interval for the least worst relative error (2.8e-19 as fitted, 5.2e-18 with
// each coefficient rounded to a double, under a twentieth of an ulp, against the 4.4e-14 of the
// sine's own series cut there), rather than the series to r^21 it matches: two terms and one
// of Estrin's levels fewer, the evaluation's rounding left as the only error that counts.
// The general sine must also reduce huge angles; the render's phases never are. Always
// inlined, as the power is.
template <typename Arch>
[[gnu::always_inline]] inline xsimd::batch<double, Arch> sinTwoPiOfPhase (const xsimd::batch<double, Arch>& phase) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    using Bits = xsimd::batch<std::uint64_t, Arch>;

    constexpr double kRounder = 6755399441055744.0; // 1.5 x 2^52: adding and removing it rounds to an integer
    constexpr double kPiHigh = 3.14159250259399414062;    // pi in three parts, the first two short
    constexpr double kPiMiddle = 1.50995788317231927067e-7; // enough that their products with a small
    constexpr double kPiLow = 1.07806057163162381058e-14;   // integer are exact without a fused step
    constexpr int kSignShift = 63;

    const Batch a = Batch (2.0 * std::numbers::pi) * phase;
    const Batch shifted = xsimd::fma (a, Batch (std::numbers::inv_pi), Batch (kRounder));
    const Batch n = shifted - Batch (kRounder);
    // n's products with the two short parts are exact for any n below 2^30, far past the phases
    // this takes, so a fused step and a product and subtraction round alike: the high part's is
    // one fused step on a, the chain's first, where a product and then a subtraction took two,
    // and the middle part's product runs beside it rather than one fused step behind the other.
    const Batch middleProduct = n * Batch (kPiMiddle);
    const Batch r = xsimd::fnma (n, Batch (kPiLow), xsimd::fnma (n, Batch (kPiHigh), a) - middleProduct);
    const Batch r2 = r * r;

    // P's coefficients, highest first: a minimax fit of (sin r - r) / r^3 weighted by r^3 / sin r
    // over r^2 in [0, (pi / 2)^2], each rounded to the nearest double.
    const Batch series = estrin (r2, 2.7211749805385572e-15, -7.642991491042833e-13, 1.605893970596475e-10, -2.5052106872803646e-08,
                                 2.755731921113729e-06, -0.00019841269841209218, 0.008333333333333194, -0.16666666666666666);
    const Batch sine = xsimd::fma (r * r2, series, r);

    // An odd n flips the sign: its lowest bit, from the rounder's mantissa, moved to the sign.
    const Bits sign = xsimd::bitwise_cast<Bits> (shifted) << kSignShift;
    return xsimd::bitwise_cast<Batch> (xsimd::bitwise_cast<Bits> (sine) ^ sign);
}

template <typename Arch>
inline void sinTwoPiKernel (const double* phase, double* out, int count) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    forEachBatch<double, Arch> (phase, nullptr, out, count, 0.0, 0.0, [] (const Batch& x, const Batch&) { return sinTwoPiOfPhase<Arch> (x); });
}

template <typename Arch>
inline void tanhKernel (const float* x, float* out, int count) noexcept
{
    using Batch = xsimd::batch<float, Arch>;
    forEachBatch<float, Arch> (x, nullptr, out, count, 0.0f, 0.0f, [] (const Batch& v, const Batch&) { return xsimd::tanh (v); });
}

template <typename Arch, typename Power = SeriesPow<Arch>>
inline KernelTable makeKernelTable (void (*plainMix) (PlainMixLanes&, const PlainMixShared&, int, int) noexcept) noexcept
{
    return { &powKernel<Arch, Power>, &sinTwoPiKernel<Arch>, &tanhKernel<Arch>, plainMix };
}

KernelTable sse2Kernels() noexcept;
KernelTable avx2Kernels() noexcept;
} // namespace kest::dsp::vector_kernels
