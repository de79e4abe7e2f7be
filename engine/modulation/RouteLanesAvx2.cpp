// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/EightFloatLanes.h"
#include "engine/modulation/RouteLanesKernel.h"

#include <immintrin.h>

namespace route_lane_kernels
{
namespace
{
struct RouteAvx2 : kest::dsp::EightFloatLanes
{
    static constexpr int kWidth = 8;

    static F minF (F a, F b) noexcept { return _mm256_min_ps (a, b); }
    static F maxF (F a, F b) noexcept { return _mm256_max_ps (a, b); }
};
} // namespace

void routeAvx2 (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                float* const* voiceValues, int count) noexcept
{
    RouteLanesKernel<RouteAvx2>::route (routes, sources, currentValues, voiceValues, count);
}
} // namespace route_lane_kernels
