#pragma once

#include <cstdint>

// Transcendental functions over short runs of independent values (the voices of an engine
// side by side), in SIMD lanes. The instruction set is chosen at run time: SSE2, which every
// x86-64 machine has, or AVX2 where the processor and the system offer it, so one binary
// runs everywhere. Results agree with the scalar library functions to about an ulp; the two
// instruction sets may differ from each other in the last bits.
namespace kest::dsp
{
enum class InstructionSet : std::int32_t
{
    sse2,
    avx2
};

// The widest instruction set this machine runs.
InstructionSet widestInstructionSet() noexcept;

// [any thread] The instruction set the functions below take.
InstructionSet activeInstructionSet() noexcept;

// [message thread] Makes the functions below take set, narrowed to what the machine runs;
// tests force the narrower sets with it. Not while audio is rendered.
void useInstructionSet (InstructionSet set) noexcept;

// Lanes one call takes at most.
inline constexpr int kMaxVectorLanes = 64;

// [audio thread] out[i] = base[i] ^ exponent[i], base in [0, 1]. count at most kMaxVectorLanes;
// out may be base.
void powLanes (const double* base, const double* exponent, double* out, int count) noexcept;

// [audio thread] out[i] = sin(2 pi phase[i]). out may be phase.
void sinTwoPiLanes (const double* phase, double* out, int count) noexcept;

// [audio thread] out[i] = tanh(x[i]). out may be x.
void tanhLanes (const float* x, float* out, int count) noexcept;

// The kernels behind powLanes and sinTwoPiLanes by instruction set, for a caller that has looked
// at it; the AVX2 ones only once the dispatcher has seen that the machine runs them.
namespace vector_kernels
{
void powSse2 (const double* base, const double* exponent, double* out, int count) noexcept;
void powAvx2 (const double* base, const double* exponent, double* out, int count) noexcept;
void sinTwoPiSse2 (const double* phase, double* out, int count) noexcept;
void sinTwoPiAvx2 (const double* phase, double* out, int count) noexcept;
// tanhLanes' AVX2 kernel, for the kernels of other AVX2 files, which run only where it does.
void tanhAvx2 (const float* x, float* out, int count) noexcept;
// tanhAvx2 for lanes 0 to kTanhEightLanes - 1 alone: without the loop's set-up and its padded
// batch, most of a call of one register. out may be x. The filter bank takes it in a register
// (VectorMathsAvx2.h).
inline constexpr int kTanhEightLanes = 8;
void tanhEightAvx2 (const float* x, float* out) noexcept;
// tanhEightAvx2 for lanes 0 to kTanhSixteenLanes - 1: both registers on one set of the kernel's
// constants. out may be x.
inline constexpr int kTanhSixteenLanes = 16;
void tanhSixteenAvx2 (const float* x, float* out) noexcept;

// powAvx2 for lanes 0 to kPowEightLanes - 1 alone, as a full mix's own shapes bend them:
// without the loop's set-up and its check for a padded batch, a good part of a short call.
// out may be base.
inline constexpr int kPowEightLanes = 8;
void powEightAvx2 (const double* base, const double* exponent, double* out) noexcept;

// powAvx2 for lanes 0 to kPowGroupedLanes - 1 alone, as a full mix's grouped extra oscillators
// bend them, four a voice: without the loop's steps and its check for the exponents' pointer
// on each register of four. out may be base.
inline constexpr int kPowGroupedLanes = 32;
void powGroupedAvx2 (const double* base, const double* exponent, double* out) noexcept;

// sinTwoPiAvx2 for lanes 0 to kSinEightLanes - 1 alone, as a full mix's own shapes distort them
// and its voices' subs take their sines, and for lanes 0 to kSinGroupedLanes - 1 alone, as its
// grouped extra oscillators distort theirs: without the loop's set-up and its padded batch,
// a good part of a short call. out may be phase.
inline constexpr int kSinEightLanes = 8;
inline constexpr int kSinGroupedLanes = 32;
void sinTwoPiEightAvx2 (const double* phase, double* out) noexcept;
void sinTwoPiGroupedAvx2 (const double* phase, double* out) noexcept;
} // namespace vector_kernels

// [audio thread] powLanes and sinTwoPiLanes on instruction set set, which a caller that looks
// at it for more than one call takes from activeInstructionSet once: a direct call, without
// the dispatcher's look at its kernel table.
[[gnu::always_inline]] inline void powLanesOn (InstructionSet set, const double* base, const double* exponent, double* out, int count) noexcept
{
    set == InstructionSet::avx2 ? vector_kernels::powAvx2 (base, exponent, out, count) : vector_kernels::powSse2 (base, exponent, out, count);
}

[[gnu::always_inline]] inline void sinTwoPiLanesOn (InstructionSet set, const double* phase, double* out, int count) noexcept
{
    set == InstructionSet::avx2 ? vector_kernels::sinTwoPiAvx2 (phase, out, count) : vector_kernels::sinTwoPiSse2 (phase, out, count);
}
} // namespace kest::dsp
