#pragma once

#include "engine/fx/DelayLine.h"
#include "engine/fx/StereoFrame.h"
#include "engine/fx/TakenSettings.h"

#include <array>

namespace kest::fx
{
// The chain's last section: a feedback delay network. A stereo pre-delay and four series
// Schroeder all-passes per channel feed eight recirculating lines, mixed through 0.25 x ones
// minus the identity (a negated Householder reflection, so lossless); each line has its own
// loop gain for the decay time and a damping low-pass. Width narrows the two output sums.
class Reverb
{
public:
    struct Settings
    {
        float size = 0.5f;           // scales the line lengths by 0.5 to 2
        float decaySeconds = 2.5f;   // time to fall by 60 dB
        float preDelayMs = 20.0f;
        float damping = 0.5f;        // loop low-pass from 18000 Hz (0) down to 400 Hz (1)
        float width = 1.0f;
        float mix = 0.0f;
        float level = 0.0f;          // section fade level; 0 while the reverberation rings out
    };

    static constexpr int kNumLines = 8;
    static constexpr int kDiffuserStages = 4;

    // Line capacities cover the longest request: 0.0799 s x 2, 200 ms pre-delay, 0.0144 s.
    static constexpr double kLineSeconds = 0.22;
    static constexpr double kPreDelaySeconds = 0.21;
    static constexpr double kDiffuserSeconds = 0.02;

    // [message thread] Sizes the 18 lines.
    void prepare (double newSampleRate);

    // [audio thread] Rewinds every line and clears the damping states.
    void reset() noexcept;

    // [audio thread] Replaces the frame with the reverb mix and returns the section's energy
    // for this sample (the eight line taps and the input share).
    float process (StereoFrame& frame, const Settings& settings) noexcept;

private:
    float diffuse (int channel, float x) noexcept;

    // The loop gains and the damping coefficient are powers, which cost more than the rest of
    // a sample: taken again only when the size, the decay or the damping moved since, as bits,
    // or the rate.
    void takeCoefficients (const Settings& settings) noexcept;

    double sampleRate = 48000.0;
    TakenSettings<2> takenSizeAndDecay;
    TakenSettings<1> takenDamping;
    std::array<float, kNumLines> loopGains {};
    float dampingCoefficient = 0.0f;
    std::array<DelayLine, 2> preDelayLines;
    std::array<DelayLine, kNumLines> lines;
    std::array<DelayLine, 2 * kDiffuserStages> diffuserLines;  // left stages 0-3, right 4-7
    std::array<float, kNumLines> dampingState {};
};
} // namespace kest::fx
