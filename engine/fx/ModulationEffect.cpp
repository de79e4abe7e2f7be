/*
 * Runs chorus, flanger and phaser together on each sample, all swept by one shared oscillator
 * phase. The outputs are blended by weights that glide toward the chosen type. prepare sets the
 * rate for the two delays; reset zeroes the phase and the states and puts the full weight on one
 * type. Because all three run every sample, a change of type crossfades between effects whose
 * states are already current.
 */
#include "engine/fx/ModulationEffect.h"

#include "engine/dsp/FxMaths.h"

#include <cmath>
#include <numbers>

namespace kest::fx
{
void ModulationEffect::prepare (double newSampleRate, float newSmoothingCoefficient)
{
    sampleRate = newSampleRate;
    smoothingCoefficient = newSmoothingCoefficient;
    chorusDelay.prepare (sampleRate);
    flangerDelay.prepare (sampleRate);
}

void ModulationEffect::reset (int type) noexcept
{
    oscillatorPhase = 0.0;
    chorusDelay.reset();
    flangerDelay.reset();
    allPasses.reset();

    for (int j = 0; j < kNumTypes; ++j)
        weights[static_cast<std::size_t> (j)] = j == type ? 1.0f : 0.0f;
}

void ModulationEffect::process (StereoFrame& frame, const Settings& settings) noexcept
{
    for (int j = 0; j < kNumTypes; ++j)
    {
        auto& weight = weights[static_cast<std::size_t> (j)];
        // Each weight glides toward 1 for the chosen type and 0 for the others, so the weights
        // stay summed near 1 during a crossfade.
        weight += ((j == settings.type ? 1.0f : 0.0f) - weight) * smoothingCoefficient;
    }

    // The phase advances by one sample's share of a cycle, e.g. 2 Hz at 48 kHz adds about
    // 0.0000417.
    oscillatorPhase += dsp::modulationRateHz (settings.clock, settings.rateHz, settings.tempo) / sampleRate;

    if (! (oscillatorPhase > 0.0 && oscillatorPhase < 1.0))
        oscillatorPhase -= std::floor (oscillatorPhase);

    frame.left = processChannel (0, frame.left, settings);
    frame.right = processChannel (1, frame.right, settings);
}

float ModulationEffect::processChannel (int channel, float x, const Settings& settings) noexcept
{
    // The right channel's phase leads by stereo / 2 cycles; at stereo 1 its sweep is the left
    // sweep inverted.
    const double offset = channel * static_cast<double> (settings.stereo) * 0.5;
    const auto sweep = static_cast<float> (std::sin (2.0 * std::numbers::pi * (oscillatorPhase + offset)));

    const float chorusTap = chorusDelay.process (channel, x, sweep, settings.depth, settings.feedback);
    const float flangerTap = flangerDelay.process (channel, x, sweep, settings.depth, settings.feedback);

    // The phaser's corner follows depth and the same sweep; the all-pass coefficient is recomputed
    // from it for every sample and channel.
    const double corner = dsp::phaserFrequencyHz (settings.depth, sweep, sampleRate);
    const float allPassed = allPasses.process (channel, x, dsp::allPassCoefficient (corner, sampleRate), settings.feedback);

    const float wet = chorusTap * weights[std::size_t { chorus }] + flangerTap * weights[std::size_t { flanger }] + allPassed * weights[std::size_t { phaser }];
    // The wet blend replaces the input by the share mix * level, which fades the section with its
    // level.
    return x + (wet - x) * settings.mix * settings.level;
}
} // namespace kest::fx
