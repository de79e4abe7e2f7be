#pragma once

#include "engine/ParameterIds.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterState.h"

// The two voice filters as the render runs them: filter 1, filter 2 after filter 1 (serial)
// and filter 2 on the voice signal (parallel), blended by the smoothed routing. Filter 2
// runs twice, on separate states, so moving the routing blends two running filters instead
// of rerouting one.

// What the render hands the filters for one voice and internal sample.
struct FilterContext
{
    const float* values; // the voice's route-modulated parameter values
    float pitch;         // the voice's pitch in semitones (gliding or not; no pitch wheel)
    double rate;         // internal rate in Hz
    float smoothing;     // one-pole coefficient per internal sample
};

// The first parameter of each filter; each runs on, type, cutoff, resonance, drive, mix,
// key tracking in that order.
inline constexpr int kFilter1FirstParameter = param::filter1On;
inline constexpr int kFilter2FirstParameter = param::filter2On;

// One filter path of one voice for one internal sample: its state, its input and which
// filter's parameters it reads (firstIndex one of the two above).
struct FilterStageInput
{
    VoiceFilterState* state;
    float input;
    int firstIndex;
    const FilterContext* context;
};

// Filter paths one call takes at most: two per voice of an engine.
inline constexpr int kMaxFilterStages = 16;

// [audio thread] count independent filter paths for one internal sample, each cutoff
// following its voice's pitch by its key tracking; the drives are shaped side by side in
// vector lanes.
void processFilterStages (const FilterStageInput* stages, int count, float* out) noexcept;

// [audio thread] The same for one filter path.
inline float processFilterStage (VoiceFilterState& state, float input, int firstIndex, const FilterContext& context) noexcept
{
    const FilterStageInput stage { &state, input, firstIndex, &context };
    float y;
    processFilterStages (&stage, 1, &y);
    return y;
}

// [audio thread] True while any of the voice's three filter paths is still fading out.
inline bool filterMixesFading (const Voice& voice) noexcept
{
    return voice.filters[0].mixSmoothed > 0.0f || voice.filters[1].mixSmoothed > 0.0f || voice.filters[2].mixSmoothed > 0.0f;
}

// [audio thread] True while either filter is switched on in the voice's values.
inline bool filterSwitchedOn (const float* values) noexcept
{
    return values[param::filter1On] > 0.0f || values[param::filter2On] > 0.0f;
}

// [audio thread] True while either filter is switched on or any of the voice's three filter
// paths is still fading out; otherwise the block may be skipped and its states stand still.
inline bool filterBlockRuns (const Voice& voice, const float* values) noexcept
{
    return filterSwitchedOn (values) || filterMixesFading (voice);
}

// [audio thread] The whole block for count voices side by side at one internal sample:
// voice v's filtered signal, or x[v] unchanged while its block does not run.
void processFilterBlocks (Voice* const* voices, const float* x, const FilterContext* contexts, int count, float* out) noexcept;

// [audio thread] The same for one voice.
inline float processFilterBlock (Voice& voice, float x, const FilterContext& context) noexcept
{
    Voice* const voices[] { &voice };
    float y;
    processFilterBlocks (voices, &x, &context, 1, &y);
    return y;
}

struct VoiceFilterBank;

// [audio thread] processFilterBlocks for the voices of one engine, whose paths' stages run in
// the engine's bank: slots is the engine's first voice, each voice's slot its place after it.
// Each output and each voice's record is what processFilterBlocks gives, but for the stage
// states, which stay in the bank while the voice sounds (and are taken from its record again
// once the voice is started or reset).
void processFilterBank (Voice* const* voices, const float* x, const FilterContext* contexts, int count, float* out, VoiceFilterBank& bank, const Voice* slots) noexcept;

// [audio thread] The same, voice v's context taking values[v], the voice's own pitch, rate and
// smoothing, as the render hands them over.
void processFilterBank (Voice* const* voices, const float* x, const float* const* values, double rate, float smoothing, int count, float* out, VoiceFilterBank& bank,
                        const Voice* slots) noexcept;

// [audio thread] Whether processFilterBank, handed these voices and values, would find every
// slot's voice standing in its own slot since the bank's last sample, so that the sample takes
// only their signal: a sample that does leaves the bank as it found it but for its stages'
// states and routings, and so the next sample of the same voices asks the same again.
bool filterBankStands (Voice* const* voices, const float* const* values, double rate, float smoothing, int count, const VoiceFilterBank& bank,
                       const Voice* slots) noexcept;

// [audio thread] processFilterBank for samples internal samples in turn, one to
// voice_filter_kernels::kMostSamplesInTurn, each of which filterBankStands found standing, the
// same voices in every slot: x[s] holds the voices' signal of sample s and out[s] takes their
// outputs. The samples run through the bank together, each one's stages waiting on the states
// of the one before alone.
void finishStandingFilterBank (Voice* const* voices, const float* const* x, float* const* out, int samples, float smoothing, VoiceFilterBank& bank) noexcept;
