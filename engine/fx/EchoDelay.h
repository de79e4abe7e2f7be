#pragma once

#include "engine/fx/DelayLine.h"
#include "engine/fx/StereoFrame.h"
#include "engine/fx/TakenSettings.h"
#include "engine/dsp/TempoClock.h"

#include <array>

namespace kest::fx
{
// The chain's third section: a stereo or ping-pong echo, its time free in seconds or locked to
// the tempo and glided so that time changes bend the echoes instead of clicking. Every repeat
// after the first passes a low-cut and a high-cut one-pole and a tanh in the feedback path.
class EchoDelay
{
public:
    struct Settings
    {
        int clock = 0;               // raw clock value 0 to 9
        float timeSeconds = 0.375f;  // echo time when the clock is "Free"
        float feedback = 0.0f;
        float pingPong = 0.0f;       // 0 stereo, 1 ping-pong, crossfaded between
        float lowCutHz = 100.0f;
        float highCutHz = 8000.0f;
        float mix = 0.0f;
        float level = 0.0f;          // section fade level; 0 while the echoes only ring out
        double tempo = dsp::kDefaultTempo;       // beats per minute
    };

    // Lines hold the longest echo time.
    static constexpr double kLineSeconds = 8.0;

    // [message thread] Sizes the lines and starts the time glide at timeSeconds.
    void prepare (double newSampleRate, float newSmoothingCoefficient, float timeSeconds);

    // [audio thread] Rewinds the lines and clears the filters; the gliding time stays.
    void reset() noexcept;

    // [audio thread] Replaces the frame with the echo mix and returns the section's energy
    // for this sample (input share and taps).
    float process (StereoFrame& frame, const Settings& settings) noexcept;

    float currentTimeSeconds() const noexcept { return currentTime; }

private:
    float filterRepeat (int channel, float tap, float lowCoefficient, float highCoefficient) noexcept;

    // The repeats' two coefficients are exponentials: taken again only when the low or the
    // high cut moved since, as bits, or the rate.
    void takeCoefficients (const Settings& settings) noexcept;

    double sampleRate = 48000.0;
    TakenSettings<1> takenLowCut;
    TakenSettings<1> takenHighCut;
    float lowCutCoefficient = 0.0f;
    float highCutCoefficient = 0.0f;
    float smoothingCoefficient = 0.001f;
    float currentTime = 0.375f;
    std::array<DelayLine, 2> lines;
    std::array<float, 2> lowCutState {};
    std::array<float, 2> highCutState {};
};
} // namespace kest::fx
