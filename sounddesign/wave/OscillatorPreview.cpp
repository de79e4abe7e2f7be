/*
 * Computes one preview sample by passing the phase through the voice's warp chain in a fixed
 * order: wrap, bend, asymmetry, sync, then phase distortion. It then reads the bank at the scan
 * position with a band-limit level and folds the result.
 */
#include "sounddesign/wave/OscillatorPreview.h"

#include "engine/WavetableRead.h"
#include "engine/dsp/OscillatorShaping.h"

namespace
{
enum ShapingOffset : int
{
    scanOffset = 0,
    bendOffset = 1,
    asymmetryOffset = 2,
    syncOffset = 3,
    foldOffset = 4,
    phaseDistortionOffset = 5
};
} // namespace

float evaluateOscillatorPreview (const kest::Bank& bank, double phase, std::span<const float> values, int firstParameter,
                                 double frequency, double sampleRate) noexcept
{
    namespace dsp = kest::dsp;
    // Each parameter is found by its offset from firstParameter, so values must hold at least
    // firstParameter + 6 entries.
    const auto value = [&] (ShapingOffset offset) { return values[static_cast<size_t> (firstParameter + offset)]; };

    const float sync = value (syncOffset);

    double p = dsp::wrapOscillatorPhase (phase);
    p = dsp::bendPhase (p, dsp::bendExponent (value (bendOffset)));
    p = dsp::asymmetryPhase (p, value (asymmetryOffset));
    p = dsp::syncPhase (p, sync);
    p = dsp::phaseDistortion (p, value (phaseDistortionOffset));

    // The level comes from the frame samples stepped per output sample, scaled by the sync value.
    const float level = dsp::bandLimitLevel (static_cast<double> (sync) * frequency * kest::Bank::kFrameSize / sampleRate);
    const float sample = readWavetable (bank, p, value (scanOffset), level);
    return dsp::wavefold (sample, value (foldOffset));
}
