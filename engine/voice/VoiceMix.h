#pragma once

#include "engine/Bank.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/PlainMixLanes.h"
#include "engine/voice/Oscillator.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceMixPass.h"

#include <array>
#include <cstdint>
#include <cstring>

// The parameters the mix of voices with values of their own reads once for all of them while
// no route reaches any of these: the levels of A and B, their interaction's direction, FM,
// ring, sub and noise, which extra oscillators modulate A and B, and how deeply, and the
// extra oscillators' tunes, levels and switches. A's and B's tunes are shared on their own
// (tunesShared), as vibrato often routes them while the rest stand.
inline constexpr std::array kSharedMixParameters {
    param::aLevel,    param::bLevel,   param::route,    param::fm,       param::ring,     param::sub,      param::noise,
    param::aModSource, param::bModSource, param::aExtraPM, param::aExtraFM, param::bExtraPM, param::bExtraFM,
    param::cTune,     param::cLevel,   param::cEnabled, param::dTune,    param::dLevel,   param::dEnabled,
    param::eTune,     param::eLevel,   param::eEnabled, param::fTune,    param::fLevel,   param::fEnabled,
};

// What the grouped render of the extra oscillators found of the words all their lanes share
// (bank, rate and shape) and of what the shapes ask of the read, kept for the rest of an output
// sample.
struct ExtraGroupShared
{
    enum class State : std::uint8_t
    {
        unkept, // the context's banks, rate or shapes may change from one call to the next
        open,   // they stand through the calls the context serves; nothing found yet
        found,  // found, and every grouped lane has held them since
    };

    // Three bytes, so that the context keeps its size.
    State state;
    bool shifted;                      // some shape is asymmetric or synced
    std::uint8_t bentShapes : 4;       // how many of the four shapes bend
    std::uint8_t distortedShapes : 4;  // how many distort
};

// What one voice's oscillator stage reads besides the voice itself, for one internal sample.
struct VoiceMixContext
{
    static constexpr int kExtraOscillators = Voice::kExtraOscillators;

    const float* values {};                              // the voice's route-modulated parameters
    const kest::Bank* bankA {};                          // never null
    const kest::Bank* bankB {};                          // never null
    const kest::Bank* const* extraBanks {};              // C to F; null = none
    const float* cachedExtraTune {};                     // C to F: tunes behind extraTuneRatio
    const double* extraTuneRatio {};                     // C to F: 2^(tune / 12)
    double rate {};                                      // internal rate in Hz
    float pitchBend {};                                  // semitones, of the voice's channel
    bool extraStageRuns {};                              // some extra oscillator is enabled and has a bank

    // Every voice's values hold the same kSharedMixParameters (no route reaches them): the
    // first voice's serve for all.
    bool mixValuesShared {};
    bool tunesShared {};                                 // no route reaches A's or B's tune
    const OscillatorShape* shapes {};                    // A to F from the unrouted parameters; null = none
    std::uint32_t routedShapes {};                       // bit k: a route reaches oscillator k's shape

    // Set for the second to fourth internal samples of an output sample, while the values,
    // bends, shapes, banks and rate stand as they stood for the first: a voice that is not
    // gliding then has the frequencies, band levels and read plans it left in its caches.
    bool settled {};

    // How many internal samples follow this one in its output sample, each settled. The mix is
    // asked for each of them next, with these voices but those that fall silent meanwhile, so
    // the lanes may take them with this one.
    int settledAfter {};

    // Set while the values, shapes and the wiring of the routes stand as they stood for the
    // previous output sample. A voice that plays the note it played then, at the same bend,
    // rate and banks, and is not gliding, then holds what it derived then.
    bool standing {};

    // Open while this context serves the internal samples of one output sample, through which
    // the banks, the rate and the shapes no route reaches stand: what the extra oscillators'
    // grouped render finds of them on one internal sample then holds for the next, and the
    // render keeps it here.
    mutable ExtraGroupShared extraGroupShared {};

    // The engine's lanes for the plain mix of its voices; null = the voices take it one by one.
    // The mix fills them when what they hold moved, renders an output sample's internal
    // samples in them together, and hands the settled ones out on the calls that ask for them.
    kest::dsp::PlainMixLanes* lanes {};
};

// [audio thread] One internal sample of a voice's raw signal: glide, frequencies, the extra
// oscillators C to F, oscillators A and B with their phase modulation, linear FM and ring
// (in the direction "route" chooses) and the extra modulation from C to F, then noise and
// the sub sine. The sum is neither enveloped nor filtered yet. Steps noiseState once.
float renderVoiceMix (Voice& voice, const VoiceMixContext& context, std::uint32_t& noiseState) noexcept;

// [audio thread] renderVoiceMixes but for the internal samples the lanes rendered ahead, which
// it hands out itself.
void renderVoiceMixesUnrendered (Voice* const* voices,
                                 const float* const* values,
                                 const float* pitchBends,
                                 int count,
                                 const VoiceMixContext& context,
                                 std::uint32_t& noiseState,
                                 float* out) noexcept;

// [audio thread] The voices of the lanes' last render take the running state at row.
void returnLaneState (kest::dsp::PlainMixLanes& lanes, int row) noexcept;

// [audio thread] The next internal sample of the lanes' last render: its mixes and the noise
// generator's state after it. The voices take the running state after the last internal sample
// of the render.
inline void takeLaneMixes (kest::dsp::PlainMixLanes& lanes, std::uint32_t& noiseState, float* out) noexcept
{
    const int s = lanes.taken++;
    noiseState = lanes.noiseAfter[s];
    lanes.stateRow = lanes.taken < lanes.rendered ? lanes.taken : 0;

    // A whole row is copied as one block; a variable count would cost a library call.
    if (lanes.renderedCount == kest::dsp::PlainMixLanes::kLanes)
    {
        std::memcpy (out, lanes.out[s], sizeof (lanes.out[s]));
    }
    else
    {
        for (int v = 0; v < lanes.renderedCount; ++v)
            out[v] = lanes.out[s][v];
    }

    if (lanes.taken == lanes.rendered)
        returnLaneState (lanes, lanes.stateRow);
}

// [audio thread] Whether a settled internal sample's mixes wait in the lanes, rendered ahead for
// these voices in this order. Compared without branching per voice: they nearly always are.
inline bool laneMixesWaiting (const kest::dsp::PlainMixLanes& lanes, Voice* const* voices, int count, bool settled) noexcept
{
    if (! settled || lanes.taken == lanes.rendered || count != lanes.renderedCount || lanes.renderedGliding)
        return false;

    std::uintptr_t differing = 0;
    const auto compare = [&] (int v) noexcept { differing |= reinterpret_cast<std::uintptr_t> (lanes.voice[v]) ^ reinterpret_cast<std::uintptr_t> (voices[v]); };

    // A whole row, the common case, without counting.
    if (count == kest::dsp::PlainMixLanes::kLanes)
    {
        for (int v = 0; v < kest::dsp::PlainMixLanes::kLanes; ++v)
            compare (v);
    }
    else
    {
        for (int v = 0; v < count; ++v)
            compare (v);
    }

    return differing == 0;
}

// [audio thread] renderVoiceMix for the voices that sound in one internal sample, in voice
// order, each with its own route-modulated values and channel pitch bend (context.values
// and context.pitchBend are not read). Each stage runs for every voice before the next one
// starts, so that the voices' independent arithmetic overlaps; every voice gets exactly
// what renderVoiceMix gives it, and noiseState steps once per voice in the same order.
// count at most kMaxVoicesPerMix.
//
// Three of an output sample's four internal samples nearly always find their mixes rendered
// ahead in the lanes: those are handed out here, in the caller, before any of the whole mix's
// preparations.
inline void renderVoiceMixes (Voice* const* voices,
                              const float* const* values,
                              const float* pitchBends,
                              int count,
                              const VoiceMixContext& context,
                              std::uint32_t& noiseState,
                              float* out) noexcept
{
    if (context.lanes != nullptr && laneMixesWaiting (*context.lanes, voices, count, context.settled))
    {
        takeLaneMixes (*context.lanes, noiseState, out);
        return;
    }

    renderVoiceMixesUnrendered (voices, values, pitchBends, count, context, noiseState, out);
}
