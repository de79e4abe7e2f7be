/*
 * Drives the four effect sections once per sample, in a fixed order. It keeps a smoothed copy of
 * the 28 effect parameters and a gliding level per section, and it skips each section whose level
 * is 0. The delay and reverb are instead gated by their tail trackers, which are fed each sample's
 * energy. prepare must run first; until then passesThrough holds and samples come back untouched.
 * reset clears the states but keeps the smoothed values.
 */
#include "engine/fx/FxChain.h"

#include "engine/dsp/FxMaths.h"
#include "engine/dsp/TempoClock.h"
#include "engine/dsp/ParameterValues.h"

#include <algorithm>
#include <cmath>

// The loops over kFirstParameter..kLastParameter assume this span of 28 indices; the build stops
// if the ids move.
static_assert (FxChain::kFirstParameter == 303 && FxChain::kLastParameter == 330, "the effect parameters moved");

namespace
{
// The highest index that steppedChoice may return for a shape or a modulation type.
constexpr int kHighestShape = kest::dsp::kNumWaveshaperShapes - 1;
constexpr int kHighestModulationType = kest::fx::ModulationEffect::kNumTypes - 1;

// The value a glide heads for: in range, or the default when not a number at all.
float glideTarget (int index, float rawValue) noexcept
{
    // Example: NaN gives the default, and a value far above the range gives maxValue, so a glide
    // always ends inside the range.
    const auto& spec = parameterTable[static_cast<std::size_t> (index)];
    return std::isfinite (rawValue) ? std::clamp (rawValue, spec.minValue, spec.maxValue) : spec.defaultValue;
}

// The unsmoothed value for this sample, used for switches and choices.
float raw (std::span<const float, kNumParameters> parameters, param::Index index) noexcept
{
    return parameters[static_cast<std::size_t> (index)];
}
} // namespace

FxChain::FxChain()
{
    // Every index starts at its default, including those outside the effect range, which are never
    // smoothed.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = parameterTable[i].defaultValue;
}

void FxChain::prepare (double newSampleRate, std::span<const float, kNumParameters> snapshot)
{
    sampleRate = newSampleRate;
    // The per-sample coefficient for a glide of about 10 ms at this rate.
    smoothingCoefficient = kest::dsp::onePoleCoefficient (sampleRate, kSmoothingSeconds);

    // The whole snapshot is copied; only the effect range is then checked and clamped below.
    std::copy (snapshot.begin(), snapshot.end(), values.begin());

    // The processor hands over a checked snapshot; a stray value must still not start a glide
    // that can never recover.
    for (int i = kFirstParameter; i <= kLastParameter; ++i)
        values[static_cast<std::size_t> (i)] = glideTarget (i, values[static_cast<std::size_t> (i)]);

    distortion.prepare (sampleRate, smoothingCoefficient);
    modulation.prepare (sampleRate, smoothingCoefficient);
    // The echo's glide starts from the delay time already checked above.
    echo.prepare (sampleRate, smoothingCoefficient, value (param::delayTime));
    reverb.prepare (sampleRate);
    delayTailState.prepare (sampleRate);
    reverbTailState.prepare (sampleRate);
    prepared = true;

    // This runs after prepared is set, so the sections start from cleared states at the new rate.
    reset();
}

void FxChain::reset() noexcept
{
    // The weights are put on the shape and type held in the smoothed copy, so no crossfade starts
    // from an old choice.
    distortion.reset (kest::dsp::steppedChoice (value (param::distMode), kHighestShape));
    modulation.reset (kest::dsp::steppedChoice (value (param::modFxMode), kHighestModulationType));
    echo.reset();
    reverb.reset();
    // With every level at 0, each section that is on fades in from silence.
    sectionLevels = {};
    delayTailState.reset();
    reverbTailState.reset();
}

void FxChain::smoothValues (std::span<const float, kNumParameters> parameters) noexcept
{
    // Every effect parameter is smoothed each processed sample, even for skipped sections, so a
    // section that fades in starts from current settings.
    for (int i = kFirstParameter; i <= kLastParameter; ++i)
    {
        auto& smoothed = values[static_cast<std::size_t> (i)];
        smoothed += (glideTarget (i, parameters[static_cast<std::size_t> (i)]) - smoothed) * smoothingCoefficient;
    }
}

void FxChain::updateSectionLevels (std::span<const float, kNumParameters> parameters) noexcept
{
    static constexpr std::array<param::Index, kNumSections> switches { param::distOn, param::modFxOn, param::delayOn, param::verbOn };

    for (std::size_t s = 0; s < switches.size(); ++s)
    {
        auto& level = sectionLevels[s];
        // Example: with the switch on, each sample closes the fraction smoothingCoefficient of the
        // gap to 1; with it off, of the gap to 0.
        level += ((kest::dsp::isSwitchOn (raw (parameters, switches[s])) ? 1.0f : 0.0f) - level) * smoothingCoefficient;

        // Snapping to 0 is what lets the > 0 tests below stop a section that has faded out.
        if (level < kSilentLevel)
            level = 0.0f;
    }
}

bool FxChain::passesThrough (std::span<const float, kNumParameters> parameters) const noexcept
{
    // Both tests are needed. If a switch was just turned on, its level is still 0 but it must not
    // pass through, so that the fade can begin.
    const bool allSwitchesOff = ! kest::dsp::isSwitchOn (raw (parameters, param::distOn))
                             && ! kest::dsp::isSwitchOn (raw (parameters, param::modFxOn))
                             && ! kest::dsp::isSwitchOn (raw (parameters, param::delayOn))
                             && ! kest::dsp::isSwitchOn (raw (parameters, param::verbOn));
    const bool allSilent = std::all_of (sectionLevels.begin(), sectionLevels.end(), [] (float level) { return level <= 0.0f; })
                        && ! delayTailState.isSounding() && ! reverbTailState.isSounding();

    // Before prepare, the chain always passes through, since the lines are not yet sized.
    return ! prepared || (allSwitchesOff && allSilent);
}

kest::StereoFrame FxChain::processSample (float left, float right, std::span<const float, kNumParameters> parameters, double tempo) noexcept
{
    // The early return also skips smoothing, so the smoothed values stay where they were while
    // bypassed.
    if (passesThrough (parameters))
        return { left, right };

    smoothValues (parameters);
    updateSectionLevels (parameters);

    // A non-finite tempo from the host falls back to the default.
    const double beatsPerMinute = std::isfinite (tempo) ? tempo : kest::dsp::kDefaultTempo;
    kest::StereoFrame frame { left, right };

    if (sectionLevel (distortionSection) > 0.0f)
    {
        // The shape is taken raw; the section's own weight crossfade does the smoothing.
        distortion.process (frame, { .shape = kest::dsp::steppedChoice (raw (parameters, param::distMode), kHighestShape),
                                     .driveDecibels = value (param::distDrive),
                                     .toneHz = value (param::distTone),
                                     .mix = value (param::distMix),
                                     .level = sectionLevel (distortionSection) });
    }

    if (sectionLevel (modulationSection) > 0.0f)
    {
        modulation.process (frame, { .type = kest::dsp::steppedChoice (raw (parameters, param::modFxMode), kHighestModulationType),
                                     .clock = kest::dsp::tempoClockFromValue (raw (parameters, param::modFxClock)),
                                     .rateHz = value (param::modFxRate),
                                     .depth = value (param::modFxDepth),
                                     .feedback = value (param::modFxFeedback),
                                     .stereo = value (param::modFxStereo),
                                     .mix = value (param::modFxMix),
                                     .level = sectionLevel (modulationSection),
                                     .tempo = beatsPerMinute });
    }

    const float delayLevel = sectionLevel (delaySection);

    // update decides from the level whether the echo runs this sample, which can keep it running
    // after its switch is off.
    if (delayTailState.update (delayLevel))
    {
        const float energy = echo.process (frame, { .clock = kest::dsp::tempoClockFromValue (raw (parameters, param::delayClock)),
                                                    .timeSeconds = value (param::delayTime),
                                                    .feedback = value (param::delayFeedback),
                                                    .pingPong = value (param::delayPing),
                                                    .lowCutHz = value (param::delayLow),
                                                    .highCutHz = value (param::delayHigh),
                                                    .mix = value (param::delayMix),
                                                    .level = delayLevel,
                                                    .tempo = beatsPerMinute });
        // The echo's energy and level feed the tail tracker that decides when a switched-off delay
        // stops.
        delayTailState.measure (energy, delayLevel);
    }

    const float reverbLevel = sectionLevel (reverbSection);

    if (reverbTailState.update (reverbLevel))
    {
        const float energy = reverb.process (frame, { .size = value (param::verbSize),
                                                      .decaySeconds = value (param::verbDecay),
                                                      .preDelayMs = value (param::verbPre),
                                                      .damping = value (param::verbDamp),
                                                      .width = value (param::verbWidth),
                                                      .mix = value (param::verbMix),
                                                      .level = reverbLevel });
        reverbTailState.measure (energy, reverbLevel);
    }

    // A non-finite output sample is replaced with silence before it leaves the chain.
    if (! std::isfinite (frame.left))
        frame.left = 0.0f;

    if (! std::isfinite (frame.right))
        frame.right = 0.0f;

    return frame;
}
