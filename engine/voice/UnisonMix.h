#pragma once

#include "engine/Bank.h"
#include "engine/fx/StereoFrame.h"
#include "engine/voice/UnisonSet.h"

// [audio thread] One stereo output sample of every running engine, main engine first: each
// engine panned to its place by the smoothed "unisonSpread" (spreadTarget, 0..1), the centre
// engine of seven weighted 1.4, the sum divided by the total weight, and a linear crossfade
// from the last stereo sample while a change of the engine count (or a panic) settles.
// bankA and bankB are never null.
// writes, for every engine, as SynthEngine::renderSample takes it.
kest::StereoFrame renderUnison (UnisonSet& set, SynthEngine& mainEngine, const kest::Bank* bankA, const kest::Bank* bankB, float spreadTarget,
                                SynthEngine::OutsideWrites writes = SynthEngine::OutsideWrites::possible) noexcept;

// The copies may leave their voices' modulation state in the main engine between two calls
// (SynthEngine::voiceModulationInMain), which the main engine holds until its next sample.

// [audio thread] Every running copy takes back the modulation state it left in the main
// engine, so that MIDI, a reset or a change of the set acts on its true state. Called after
// the last renderUnison and before anything but renderUnison touches the copies.
void takeUnisonModulation (UnisonSet& set, const SynthEngine& mainEngine) noexcept;

// [audio thread] When every running engine renders silence and no count-change crossfade
// runs, moves the whole set on by outputSamples as that many calls of renderUnison would,
// whose output would be exact zeros, and answers true; otherwise changes nothing that
// renderUnison would not change first and answers false.
bool skipUnisonSilence (UnisonSet& set, SynthEngine& mainEngine, float spreadTarget, std::int32_t outputSamples) noexcept;
