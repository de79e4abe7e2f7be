#pragma once

// The band-limit level last chosen for one oscillator, kept so that the choice is made
// again only when the frequency or the sync ratio moves.
struct BandLevelCache
{
    // Neither a frequency nor a sync ratio is ever negative, so -1 never matches.
    static constexpr double kInvalidFrequency = -1.0;
    static constexpr float kInvalidSync = -1.0f;

    double frequency { kInvalidFrequency };
    float sync { kInvalidSync };
    float level {};
};
