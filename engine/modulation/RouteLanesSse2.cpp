#include "engine/dsp/FourFloatLanes.h"
#include "engine/modulation/RouteLanesKernel.h"

namespace route_lane_kernels
{
namespace
{
struct RouteSse2 : kest::dsp::FourFloatLanes
{
    static constexpr int kWidth = 4;

    static F minF (F a, F b) noexcept { return _mm_min_ps (a, b); }
    static F maxF (F a, F b) noexcept { return _mm_max_ps (a, b); }
};
} // namespace

void routeSse2 (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                float* const* voiceValues, int count) noexcept
{
    RouteLanesKernel<RouteSse2>::route (routes, sources, currentValues, voiceValues, count);
}
} // namespace route_lane_kernels
