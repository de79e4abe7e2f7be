#pragma once

#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"
#include "engine/fx/Distortion.h"
#include "engine/fx/EchoDelay.h"
#include "engine/fx/ModulationEffect.h"
#include "engine/fx/Reverb.h"
#include "engine/fx/SectionTail.h"
#include "engine/fx/StereoFrame.h"

#include <array>
#include <cstdint>
#include <span>

// The instrument's global stereo effect chain: distortion, then chorus, flanger or phaser,
// then delay, then reverb, run once per output sample after the unison mix. It reads the 28
// effect parameters as the main engine modulated them for that sample and keeps its own
// smoothed copy; each section fades in and out over about 10 ms and is skipped while off,
// and the delay and reverb keep running after being switched off until their tails are quiet.
//
// Belongs to the audio thread: no locks, no atomics. prepare runs from prepareToPlay, which
// never overlaps processing, and is the only member that allocates.
class FxChain
{
public:
    enum Section : int
    {
        distortionSection = 0,
        modulationSection = 1,
        delaySection = 2,
        reverbSection = 3
    };

    static constexpr int kNumSections = 4;
    static constexpr int kFirstParameter = param::distOn;
    static constexpr int kLastParameter = param::verbMix;

    // Glides of the effect parameters, section levels and type weights.
    static constexpr double kSmoothingSeconds = 0.01;
    // A fading section below this level is off.
    static constexpr float kSilentLevel = 1.0e-7f;
    // Quiet spans after which a switched-off section stops: longer than its longest line.
    static constexpr double kDelayHoldSeconds = 8.1;
    static constexpr double kReverbHoldSeconds = 0.5;

    FxChain();

    // [message thread] Fixes the rate, takes the snapshot of all 343 parameter values as the
    // starting point of every glide, sizes and zeroes every line, then resets.
    void prepare (double newSampleRate, std::span<const float, kNumParameters> snapshot);

    // [audio thread] Constant time: rewinds the lines instead of clearing them, zeroes every
    // filter and feedback state, levels, tails and silence counts. The smoothed values, the
    // gliding delay time and the rate stay, so a new preset glides from the old settings and
    // every section that is on fades in from silence.
    void reset() noexcept;

    // [audio thread] One stereo sample through the chain. parameters are the 343 route-modulated
    // values of this sample (switches and choices unsmoothed); tempo in beats per minute.
    kest::StereoFrame processSample (float left, float right, std::span<const float, kNumParameters> parameters, double tempo) noexcept;

    // [audio thread] True while processSample would hand its input on untouched and change
    // nothing: every section off and faded out, and no delay or reverb tail left.
    bool passesThrough (std::span<const float, kNumParameters> parameters) const noexcept;

    // Read by the processor once per block.
    bool delayTail() const noexcept { return delayTailState.isSounding(); }
    bool reverbTail() const noexcept { return reverbTailState.isSounding(); }
    std::int32_t delaySilence() const noexcept { return delayTailState.silence(); }
    std::int32_t reverbSilence() const noexcept { return reverbTailState.silence(); }

    float delayTimeSeconds() const noexcept { return echo.currentTimeSeconds(); }
    float sectionLevel (Section section) const noexcept { return sectionLevels[static_cast<std::size_t> (section)]; }
    float smoothedValue (int index) const noexcept { return values[static_cast<std::size_t> (index)]; }
    double getSampleRate() const noexcept { return sampleRate; }
    float getSmoothingCoefficient() const noexcept { return smoothingCoefficient; }

private:
    void smoothValues (std::span<const float, kNumParameters> parameters) noexcept;
    void updateSectionLevels (std::span<const float, kNumParameters> parameters) noexcept;
    float value (param::Index index) const noexcept { return values[static_cast<std::size_t> (index)]; }

    double sampleRate = 48000.0;
    float smoothingCoefficient = 0.001f;
    bool prepared = false;
    std::array<float, kNumParameters> values {};
    std::array<float, kNumSections> sectionLevels {};

    kest::fx::Distortion distortion;
    kest::fx::ModulationEffect modulation;
    kest::fx::EchoDelay echo;
    kest::fx::Reverb reverb;
    kest::fx::SectionTail delayTailState { kDelayHoldSeconds };
    kest::fx::SectionTail reverbTailState { kReverbHoldSeconds };
};
