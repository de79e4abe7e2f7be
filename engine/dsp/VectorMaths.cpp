#include "engine/dsp/VectorMaths.h"

#include "engine/dsp/VectorMathsKernels.h"

#include <atomic>

namespace kest::dsp
{
namespace
{
using vector_kernels::KernelTable;

// Asks the compiler's run-time check, which also sees whether the system saves the wide
// registers, not the processor's flags alone.
bool machineRunsAvx2() noexcept
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

struct Dispatch
{
    KernelTable sse2 = vector_kernels::sse2Kernels();
    KernelTable avx2 = machineRunsAvx2() ? vector_kernels::avx2Kernels() : vector_kernels::sse2Kernels();
    InstructionSet widest = machineRunsAvx2() ? InstructionSet::avx2 : InstructionSet::sse2;
    std::atomic<const KernelTable*> active { widest == InstructionSet::avx2 ? &avx2 : &sse2 };
    // The set active names, kept beside it: the render asks for it on every sample.
    std::atomic<InstructionSet> activeSet { widest };
};

// The dispatch once made. The render's many short calls each ask it for their kernels; read
// through this pointer, they pass no first-use guard, whose initialisation path, inlined into
// each of them, also made them save and restore registers on every call.
std::atomic<Dispatch*> madeDispatch { nullptr };

[[gnu::noinline]] Dispatch& makeDispatch() noexcept
{
    static Dispatch d;
    madeDispatch.store (&d, std::memory_order_release);
    return d;
}

Dispatch& dispatch() noexcept
{
    Dispatch* const d = madeDispatch.load (std::memory_order_acquire);
    return d != nullptr ? *d : makeDispatch();
}

// Made at load time, so the audio thread never meets the first-use guard's initialisation.
const bool dispatchReady = (dispatch(), true);

const KernelTable& kernels() noexcept
{
    return *dispatch().active.load (std::memory_order_relaxed);
}
} // namespace

InstructionSet widestInstructionSet() noexcept
{
    return dispatch().widest;
}

InstructionSet activeInstructionSet() noexcept
{
    return dispatch().activeSet.load (std::memory_order_relaxed);
}

void useInstructionSet (InstructionSet set) noexcept
{
    auto& d = dispatch();
    const bool avx2 = set == InstructionSet::avx2 && d.widest == InstructionSet::avx2;
    // Two stores, not one: no render runs while the set changes, so no reader sees them apart.
    d.active.store (avx2 ? &d.avx2 : &d.sse2);
    d.activeSet.store (avx2 ? InstructionSet::avx2 : InstructionSet::sse2);
}

void powLanes (const double* base, const double* exponent, double* out, int count) noexcept
{
    kernels().pow (base, exponent, out, count);
}

void sinTwoPiLanes (const double* phase, double* out, int count) noexcept
{
    kernels().sinTwoPi (phase, out, count);
}

void tanhLanes (const float* x, float* out, int count) noexcept
{
    kernels().tanh (x, out, count);
}

void renderPlainMixLanes (PlainMixLanes& lanes, const PlainMixShared& shared, int count, int samples) noexcept
{
    kernels().plainMix (lanes, shared, count, samples);
}
} // namespace kest::dsp
