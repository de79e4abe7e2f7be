#pragma once

#include <array>

// Shared measures of the workshop graph's faces, used both where they are painted and where
// the mouse edits them.

// The sequencer's four lanes VALUE, GATE, CHANCE and TIE, as fractions of the plot's height
// from the top: lane k spans kSequencerLaneBounds[k] to kSequencerLaneBounds[k + 1].
inline constexpr int kSequencerLanes = 4;
inline constexpr std::array<float, kSequencerLanes + 1> kSequencerLaneBounds { 0.0f, 0.48f, 0.68f, 0.88f, 1.0f };

// The envelope face shows the sustain as a hold of this length, and leaves this share of room
// after the release.
inline constexpr double kSustainHoldSeconds = 1.0;
inline constexpr double kEnvelopeSpanRoom = 1.12;

// The time span in seconds that the envelope face's plot width shows.
constexpr double envelopeTimeSpan (double attack, double decay, double release) noexcept
{
    return (attack + decay + kSustainHoldSeconds + release) * kEnvelopeSpanRoom;
}
