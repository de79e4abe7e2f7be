#pragma once

// The state of one filter path of a voice: three state-variable stages and the smoothed
// controls they read. The default record is a cleared, unprimed low-pass.
struct VoiceFilterState
{
    static constexpr int kStageCount = 3;
    static constexpr int kTypeCount = 6;
    static constexpr float kDefaultCutoffHz = 1000.0f;

    double svfStates[kStageCount][2] {};                   // two integrators per stage
    float typeWeights[kTypeCount] { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }; // crossfade weights by type
    float mixSmoothed {};
    float cutoffSmoothed { kDefaultCutoffHz };
    float resonanceSmoothed {};
    float driveSmoothed {};                                // dB
    bool primed {};
};
