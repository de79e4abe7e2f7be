#pragma once

// The state of one filter path of a voice: three state-variable stages and the smoothed
// controls they read. The default record is a cleared, unprimed low-pass.
struct VoiceFilterState
{
    static constexpr int kStageCount = 3;
    static constexpr int kTypeCount = 6;
    static constexpr float kDefaultCutoffHz = 1000.0f;

    // [audio thread] One internal sample of the filter: type is the response (0..5), cutoff
    // in Hz, drive in dB, rate the internal rate and a the per-sample smoothing coefficient.
    // Switched off (on * mix near 0) and faded out, it passes the input and clears its stages.
    float process (float input, float on, int type, float cutoff, float resonance, float drive, float mix, double rate, float a) noexcept;

    double svfStates[kStageCount][2] {};                   // two integrators per stage
    float typeWeights[kTypeCount] { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }; // crossfade weights by type
    float mixSmoothed {};
    float cutoffSmoothed { kDefaultCutoffHz };
    float resonanceSmoothed {};
    float driveSmoothed {};                                // dB
    bool primed {};
};
