#pragma once

#include "engine/fx/Phaser.h"
#include "engine/fx/StereoFrame.h"
#include "engine/fx/SweptDelay.h"
#include "engine/dsp/TempoClock.h"

#include <array>

namespace kest::fx
{
// The chain's second section: chorus, flanger and phaser run side by side, swept by one sine
// oscillator (free in hertz or locked to the tempo), and are mixed by weights that glide to
// the chosen type, so a type change crossfades instead of clicking.
class ModulationEffect
{
public:
    enum Type : int
    {
        chorus = 0,
        flanger = 1,
        phaser = 2
    };

    static constexpr int kNumTypes = 3;

    struct Settings
    {
        int type = chorus;     // raw choice, truncated and clamped by the caller
        int clock = 0;         // raw clock value 0 to 9
        float rateHz = 0.5f;
        float depth = 0.5f;
        float feedback = 0.0f;
        float stereo = 0.5f;   // right oscillator's offset in half cycles
        float mix = 0.0f;
        float level = 0.0f;    // section fade level, 0 to 1
        double tempo = dsp::kDefaultTempo;  // beats per minute
    };

    // [message thread] Sizes the four lines.
    void prepare (double newSampleRate, float newSmoothingCoefficient);

    // [audio thread] Restarts the oscillator, rewinds the lines, clears every state and puts
    // the whole weight on type.
    void reset (int type) noexcept;

    // [audio thread]
    void process (StereoFrame& frame, const Settings& settings) noexcept;

    double phase() const noexcept { return oscillatorPhase; }
    const std::array<float, kNumTypes>& typeWeights() const noexcept { return weights; }

private:
    float processChannel (int channel, float x, const Settings& settings) noexcept;

    double sampleRate = 48000.0;
    float smoothingCoefficient = 0.001f;
    double oscillatorPhase = 0.0;
    std::array<float, kNumTypes> weights { 1.0f, 0.0f, 0.0f };
    SweptDelay chorusDelay { SweptDelay::chorusTimes };
    SweptDelay flangerDelay { SweptDelay::flangerTimes };
    Phaser allPasses;
};
} // namespace kest::fx
