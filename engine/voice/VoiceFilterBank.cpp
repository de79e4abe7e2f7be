#include "engine/voice/VoiceFilterBank.h"

#include "engine/dsp/VectorMaths.h"
#include "engine/dsp/VoiceFilterMaths.h"
#include "engine/voice/VoiceFilterBlock.h"
#include "engine/voice/VoiceFilterPaths.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <iterator>
#include <type_traits>

namespace
{
constexpr int kBankGroup = 4;
static_assert (VoiceFilterBank::kSlots % kBankGroup == 0, "a path's lanes fill whole groups");
static_assert (VoiceFilterBank::kFilter1Lanes == 0 && VoiceFilterBank::kParallelFilter2Lanes == 1 && VoiceFilterBank::kSerialFilter2Lanes == 2,
               "the voice signal's paths come first");
static_assert (std::bit_cast<std::uint32_t> (VoiceFilterBank::kParallelAverage) == std::bit_cast<std::uint32_t> (voice_filter_paths::kParallelAverage),
               "the bank blends as the filter block");
} // namespace

namespace
{
// Takes a path's controls from its record, as its beginning left them, and whether it runs,
// into each of lanes, every control read once for them all.
template <std::size_t laneCount>
void takeFilterControls (VoiceFilterBank& bank, const int (&lanes)[laneCount], const VoiceFilterState& state, bool running) noexcept
{
    const auto put = [&lanes] (auto* row, auto value) noexcept
    {
        for (const int lane : lanes)
            row[lane] = value;
    };

    const auto& derived = state.derived;
    put (bank.g, derived.firstStage.g);
    put (bank.k, derived.firstStage.k);
    put (bank.gPlusK, derived.firstStage.gPlusK);
    put (bank.divisor, derived.firstStage.divisor);
    put (bank.extraG, derived.extraStages.g);
    put (bank.extraGPlusK, derived.extraStages.gPlusK);
    put (bank.extraDivisor, derived.extraStages.divisor);
    put (bank.reciprocal, 1.0 / derived.firstStage.divisor);
    put (bank.extraReciprocal, 1.0 / derived.extraStages.divisor);

    for (int t = 0; t < VoiceFilterBank::kTypeCount; ++t)
        put (bank.weights[t], state.typeWeights[t]);

    put (bank.mix, state.mixSmoothed);
    put (bank.compensation, derived.compensation);
    put (bank.driveDb, state.driveSmoothed);
    put (bank.driveGain, derived.driveGain);
    put (bank.driveGainRoot, derived.driveGainRoot);
    put (bank.soleType, derived.soleType);
    put (bank.running, running ? ~0u : 0u);
    bank.pathFactsStale = true;

    std::uint32_t bits = 0;

    for (const int lane : lanes)
        bits |= 1u << lane;

    bank.drivenLanes = running && state.driven() ? bank.drivenLanes | bits : bank.drivenLanes & ~bits;
}
} // namespace

void takeFilterStates (VoiceFilterBank& bank, int lane, const VoiceFilterState& state) noexcept
{
    for (int s = 0; s < VoiceFilterBank::kStageCount; ++s)
    {
        bank.state1[s][lane] = state.svfStates[s][0];
        bank.state2[s][lane] = state.svfStates[s][1];
    }
}

void clearFilterStates (VoiceFilterBank& bank, int lane) noexcept
{
    for (int s = 0; s < VoiceFilterBank::kStageCount; ++s)
    {
        bank.state1[s][lane] = 0.0;
        bank.state2[s][lane] = 0.0;
    }
}

namespace
{
// The lanes of the paths from firstPath on, as bits.
constexpr std::uint32_t pathBits (int firstPath, int pathCount) noexcept
{
    return ((1u << (pathCount * VoiceFilterBank::kSlots)) - 1u) << (firstPath * VoiceFilterBank::kSlots);
}

void finishPaths (VoiceFilterBank& bank, int firstPath, int pathCount, std::uint32_t drivenLanes) noexcept
{
    const int first = firstPath * VoiceFilterBank::kSlots;
    const int count = pathCount * VoiceFilterBank::kSlots;

    // tanh of a lane depends on that lane alone; the kernel picks it where the lane is driven.
    if ((drivenLanes & pathBits (firstPath, pathCount)) != 0)
    {
        for (int lane = first; lane < first + count; ++lane)
            bank.shaped[lane] = bank.driveGain[lane] * bank.input[lane];

        kest::dsp::tanhLanes (bank.shaped + first, bank.shaped + first, count);
    }

    voice_filter_kernels::finishBankSse2 (bank, first, count);
}

// Smooths the routing of every slot and blends its paths' outputs by it, four slots at a time;
// the slots that do not run compute what nobody reads. True when any routing's bits moved.
bool blendRoutings (VoiceFilterBank& bank) noexcept
{
    constexpr int kSlots = VoiceFilterBank::kSlots;
    constexpr int kF1 = VoiceFilterBank::kFilter1Lanes * kSlots;
    constexpr int kSerial = VoiceFilterBank::kSerialFilter2Lanes * kSlots;
    constexpr int kParallel = VoiceFilterBank::kParallelFilter2Lanes * kSlots;
    const __m128 average = _mm_set1_ps (VoiceFilterBank::kParallelAverage);
    __m128i same = _mm_set1_epi32 (-1);

    for (int slot = 0; slot < kSlots; slot += kBankGroup)
    {
        const __m128 before = _mm_load_ps (bank.routing + slot);
        const __m128 routing = _mm_add_ps (before, _mm_mul_ps (_mm_sub_ps (_mm_load_ps (bank.routingTarget + slot), before), _mm_load_ps (bank.routingSmoothing + slot)));
        _mm_store_ps (bank.routing + slot, routing);
        same = _mm_and_si128 (same, _mm_cmpeq_epi32 (_mm_castps_si128 (before), _mm_castps_si128 (routing)));

        // Pure series at 0, the average of the two filters at 1, a linear blend between.
        const __m128 f1 = _mm_load_ps (bank.out + kF1 + slot);
        const __m128 serial = _mm_load_ps (bank.out + kSerial + slot);
        const __m128 parallel = _mm_load_ps (bank.out + kParallel + slot);
        const __m128 blend = _mm_sub_ps (_mm_mul_ps (_mm_add_ps (f1, parallel), average), serial);
        _mm_store_ps (bank.blended + slot, _mm_add_ps (serial, _mm_mul_ps (blend, routing)));
    }

    constexpr int kEveryByte = 0xFFFF;
    return _mm_movemask_epi8 (same) != kEveryByte;
}
} // namespace

bool finishFilterBank (VoiceFilterBank& bank, std::uint32_t slots) noexcept
{
    static_assert (VoiceFilterBank::kLanes <= 32, "a bit per lane");
    constexpr int kSlots = VoiceFilterBank::kSlots;

    const std::uint32_t drivenLanes = bank.drivenLanes & (slots * 0x010101u);

    // The wide lanes take every path and the blend in one call.
    if (kest::dsp::activeInstructionSet() == kest::dsp::InstructionSet::avx2)
        return voice_filter_kernels::finishWholeBankAvx2 (bank, drivenLanes);

    finishPaths (bank, 0, VoiceFilterBank::kSerialFilter2Lanes, drivenLanes);
    std::copy_n (bank.out + VoiceFilterBank::kFilter1Lanes * kSlots, kSlots, bank.input + VoiceFilterBank::kSerialFilter2Lanes * kSlots);
    finishPaths (bank, VoiceFilterBank::kSerialFilter2Lanes, 1, drivenLanes);
    return blendRoutings (bank);
}

// The paths of a voice in the bank begin as the filter block begins them, here with the
// repeated inputs compared four words at a time.
namespace
{
using namespace voice_filter_paths;

// The last words of a voice's block inputs and the rate bits after them, as a context gives
// them: the pitch, the smoothing and the rate. A loop over voices of one smoothing and rate
// takes smoothingAndRate once and puts each voice's pitch in its low lane.
__m128 smoothingAndRate (float smoothing, double rate) noexcept
{
    return _mm_shuffle_ps (_mm_set1_ps (smoothing), _mm_castpd_ps (_mm_set_sd (rate)), _MM_SHUFFLE (1, 0, 0, 0));
}

__m128i blockInputsTail (float pitch, __m128 smoothingAndRate) noexcept
{
    return _mm_castps_si128 (_mm_move_ss (smoothingAndRate, _mm_set_ss (pitch)));
}

// The pitch's word among a voice's block inputs.
constexpr int kPitchWord = FilterBlockInputs::kParameterCount;

// True when the values and tail repeat the inputs of last bit for bit, the words and the rate
// compared four words at a time; tail is blockInputsTail of the context.
bool repeatsInputs (const FilterBlockInputs& last, const float* values, __m128i tail) noexcept
{
    static_assert (FilterBlockInputs::kWordCount == 16 && FilterBlockInputs::kParameterCount == 14,
                   "three groups of parameters, then the last two with the pitch and the smoothing");
    static_assert (offsetof (FilterBlockInputs, rateBits) == sizeof (FilterBlockInputs::words), "the rate right after the words");
    const auto load = [] (const void* p) noexcept { return _mm_loadu_si128 (static_cast<const __m128i*> (p)); };
    const auto loadLow = [] (const void* p) noexcept { return _mm_loadl_epi64 (static_cast<const __m128i*> (p)); };
    const auto loadLast = [&last] (int first) noexcept { return _mm_load_si128 (reinterpret_cast<const __m128i*> (last.words + first)); };
    const float* p = values + param::filter1On;
    __m128i differ = _mm_xor_si128 (load (p), loadLast (0));
    differ = _mm_or_si128 (differ, _mm_xor_si128 (load (p + 4), loadLast (4)));
    differ = _mm_or_si128 (differ, _mm_xor_si128 (load (p + 8), loadLast (8)));
    differ = _mm_or_si128 (differ, _mm_xor_si128 (loadLow (p + 12), loadLow (last.words + 12)));
    differ = _mm_or_si128 (differ, _mm_xor_si128 (tail, load (last.words + 14)));
    constexpr int kAllEqual = 0xFFFF;
    return last.valid && _mm_movemask_epi8 (_mm_cmpeq_epi32 (differ, _mm_setzero_si128())) == kAllEqual;
}

static_assert (offsetof (VoiceFilterState, svfStates) == 0 && offsetof (VoiceFilterState, typeWeights) == sizeof (VoiceFilterState::svfStates),
               "the stage states come before the controls");
static_assert (std::is_trivially_copyable_v<VoiceFilterState>);

// Copies a path's record but for its stage states.
void takeControlsOf (const VoiceFilterState& from, VoiceFilterState& to) noexcept
{
    constexpr std::size_t kFirst = offsetof (VoiceFilterState, typeWeights);
    std::memcpy (reinterpret_cast<char*> (&to) + kFirst, reinterpret_cast<const char*> (&from) + kFirst, sizeof (VoiceFilterState) - kFirst);
}

// beginEveryPath with one path fewer to step. Filter 2's serial and parallel paths begin with
// the same inputs at every sample, from records alike since the voice started, and begin reads
// nothing of a path but its controls: their controls never part, so the parallel path takes
// the serial path's as they come out of its step. Where that step cleared the serial path's
// stages, which it does to a primed path it switches off, the parallel path's are cleared too.
void beginBankPaths (Voice& voice, const FilterContext& context, bool (&running)[kPathCount]) noexcept
{
    static_assert (kFilter1 == 0 && kSerialFilter2 == 1 && kParallelFilter2 == kPathCount - 1, "the parallel path comes last");
    FilterBlockInputs& inputs = voice.filterInputs;
    takeBlockInputs (inputs, context);
    VoiceFilterState& serial = voice.filters[kSerialFilter2];
    VoiceFilterState& parallel = voice.filters[kParallelFilter2];
    const bool serialWasPrimed = serial.primed;
    bool repeatable = true;

    for (int p = 0; p < kParallelFilter2; ++p)
    {
        VoiceFilterState& state = voice.filters[p];
        running[p] = beginStage ({ &state, 0.0f, p == kFilter1 ? kFilter1FirstParameter : kFilter2FirstParameter, &context });
        inputs.running[p] = running[p];
        repeatable = repeatable && (! running[p] || state.settled.valid);
    }

    takeControlsOf (serial, parallel);

    if (serialWasPrimed && ! running[kSerialFilter2])
        for (auto& stage : parallel.svfStates)
            stage[0] = stage[1] = 0.0;

    running[kParallelFilter2] = running[kSerialFilter2];
    inputs.running[kParallelFilter2] = running[kSerialFilter2];
    inputs.valid = repeatable;
}

// Begins the three paths of a voice in the bank, the voice's slot there, and takes their
// controls into its lanes, for a voice in the bank whose inputs moved or one new to it
// (started, stolen or reset since), which brings its states along. Out of the bank's loop,
// which mostly finds the inputs repeated: taking the context's parts, it leaves the loop's
// context in registers.
[[gnu::noinline]] void beginInBank (Voice& voice, const float* values, float pitch, double rate, float smoothing, int slot, VoiceFilterBank& bank) noexcept
{
    constexpr int kSlots = VoiceFilterBank::kSlots;
    constexpr int kBankPath[kPathCount] { VoiceFilterBank::kFilter1Lanes, VoiceFilterBank::kSerialFilter2Lanes, VoiceFilterBank::kParallelFilter2Lanes };
    const FilterContext context { values, pitch, rate, smoothing };
    const FilterBlockInputs& last = voice.filterInputs;
    bool running[kPathCount];

    // A voice new to the bank whose inputs repeat those of a sample after which every path
    // stood still finds each path as it was; the loop found the inputs of one in the bank moved.
    if (! voice.filtersInBank && repeatsInputs (last, values, blockInputsTail (pitch, smoothingAndRate (smoothing, rate))))
    {
        for (int p = 0; p < kPathCount; ++p)
            running[p] = last.running[p];
    }
    else
    {
        beginBankPaths (voice, context, running);
    }

    if (! voice.filtersInBank)
    {
        for (int p = 0; p < kPathCount; ++p)
            takeFilterStates (bank, kBankPath[p] * kSlots + slot, voice.filters[p]);

        voice.filtersInBank = true;
    }

    // Filter 2's two paths hold the same controls.
    const int filter1Lanes[] { kBankPath[kFilter1] * kSlots + slot };
    const int filter2Lanes[] { kBankPath[kSerialFilter2] * kSlots + slot, kBankPath[kParallelFilter2] * kSlots + slot };
    takeFilterControls (bank, filter1Lanes, voice.filters[kFilter1], running[kFilter1]);
    takeFilterControls (bank, filter2Lanes, voice.filters[kSerialFilter2], running[kSerialFilter2]);

    // A path that passes its input has cleared its stages.
    for (int p = 0; p < kPathCount; ++p)
        if (! running[p])
            clearFilterStates (bank, kBankPath[p] * kSlots + slot);
}

// True when every slot's voice sits in its place among voices, runs in the bank and, standing
// since the last sample, plays the pitch its paths began with: the sample then finds every
// voice's lanes, routing and target as that sample left them. With switchedOn, every voice ran
// with a filter switched on at the general loop's last sample, and runs still.
template <typename ContextOf>
bool everySlotStands (Voice* const* voices, ContextOf contextOf, const Voice* slots, bool switchedOn) noexcept
{
    for (int v = 0; v < VoiceFilterBank::kSlots; ++v)
    {
        const Voice& voice = *voices[v];
        const FilterContext context = contextOf (v);

        if (&voice != slots + v || ! voice.filtersInBank || std::bit_cast<std::uint32_t> (context.pitch) != voice.filterInputs.words[kPitchWord]
            || ! (switchedOn || filterBlockRuns (voice, context.values)))
            return false;
    }

    return true;
}

// The voices' signal as the input of the paths that take it, every slot's.
void takeVoiceSignal (VoiceFilterBank& bank, const float* x) noexcept
{
    constexpr int kSlots = VoiceFilterBank::kSlots;
    constexpr int kFilter1Lane = VoiceFilterBank::kFilter1Lanes * kSlots;
    constexpr int kParallelLane = VoiceFilterBank::kParallelFilter2Lanes * kSlots;

    // Four lanes at a time, as the mix leaves its outputs and the wide kernel takes its
    // inputs: a wider load of narrower stores would wait for them to leave for the cache.
    for (int slot = 0; slot < kSlots; slot += kBankGroup)
    {
        const __m128 signal = _mm_loadu_ps (x + slot);
        _mm_store_ps (bank.input + kFilter1Lane + slot, signal);
        _mm_store_ps (bank.input + kParallelLane + slot, signal);
    }
}

// Finishes the bank where every slot's voice runs in its own slot, voice v's output into
// out[v], and hands each voice its smoothed routing.
void finishEverySlot (Voice* const* voices, float* out, VoiceFilterBank& bank) noexcept
{
    constexpr int kSlots = VoiceFilterBank::kSlots;
    constexpr std::uint32_t kEverySlot = (1u << kSlots) - 1u;
    static_assert (kSlots == 2 * kBankGroup);
    // With every slot running, each lane's driven bit counts, and the wide lanes take the
    // bank straight away.
    const bool routingMoved = kest::dsp::activeInstructionSet() == kest::dsp::InstructionSet::avx2
                                ? voice_filter_kernels::finishWholeBankAvx2 (bank, bank.drivenLanes)
                                : finishFilterBank (bank, kEverySlot);
    _mm_storeu_ps (out, _mm_load_ps (bank.blended));
    _mm_storeu_ps (out + kBankGroup, _mm_load_ps (bank.blended + kBankGroup));

    // Every slot's routing was its voice's before the smoothing: a voice that stands took it
    // back at the last sample, the loop put the others' in. A routing at the smoothing's fixed
    // point is its voice's still.
    if (routingMoved)
        for (int v = 0; v < kSlots; ++v)
            voices[v]->filterRouting = bank.routing[v];
}

// processFilterBank with voice v's context from contextOf (v); with sharedSmoothing, every
// context holds the same smoothing.
template <bool sharedSmoothing, typename ContextOf>
void filterBank (Voice* const* voices, const float* x, ContextOf contextOf, int count, float* out, VoiceFilterBank& bank, const Voice* slots) noexcept
{
    static_assert (VoiceFilterBank::kPaths == kPathCount && kMaxVoices <= VoiceFilterBank::kSlots);
    constexpr int kSlots = VoiceFilterBank::kSlots;
    constexpr int kFilter1Lane = VoiceFilterBank::kFilter1Lanes * kSlots;
    constexpr int kParallelLane = VoiceFilterBank::kParallelFilter2Lanes * kSlots;
    constexpr std::uint32_t kEverySlot = (1u << kSlots) - 1u;

    // The slots that do not run smooth what nobody reads.
    if constexpr (sharedSmoothing)
        if (count > 0)
            std::fill (std::begin (bank.routingSmoothing), std::end (bank.routingSmoothing), contextOf (0).smoothing);

    // Where the parameters the voices play stand since the last sample, as do the smoothing and
    // the rate every voice shares, a voice that ran then compares its pitch alone. Contexts of
    // their own leave nothing the render can vouch for at the next sample.
    bool standing = false;

    if constexpr (sharedSmoothing)
    {
        if (count > 0)
        {
            const FilterContext first = contextOf (0);
            const auto smoothingBits = std::bit_cast<std::uint32_t> (first.smoothing);
            const auto rateBits = std::bit_cast<std::uint64_t> (first.rate);
            standing = ! bank.valuesMoved && ! bank.valuesRouted && smoothingBits == bank.lastSmoothingBits && rateBits == bank.lastRateBits;
            bank.lastSmoothingBits = smoothingBits;
            bank.lastRateBits = rateBits;
        }
    }

    bank.valuesMoved = ! sharedSmoothing;
    const std::uint32_t standingSlots = standing ? bank.standingSlots : 0u;

    // Where every slot stands, the sample takes only the voices' signal: each slot runs and
    // stands at the next sample as it did at this one, and nothing begins.
    if (count == kSlots && standingSlots == kEverySlot && everySlotStands (voices, contextOf, slots, bank.everySlotSwitchedOn))
    {
        std::fill (std::begin (bank.slotRuns), std::end (bank.slotRuns), ~0u);
        takeVoiceSignal (bank, x);
        finishEverySlot (voices, out, bank);
        return;
    }

    std::fill (std::begin (bank.slotRuns), std::end (bank.slotRuns), 0u);
    constexpr int kPassed = -1;
    int slotOf[kMaxVoices]; // kPassed for a voice whose block does not run
    int beginning[kMaxVoices];
    int beginningCount = 0;
    int passedCount = 0;
    bool everySwitchedOn = true;

    // The render hands its voices in the order of their slots: while each sits in the slot of
    // its place, its slot needs no division by the record's size, and once every slot runs,
    // the outputs go back without a look at each voice's slot.
    bool everyVoiceInItsSlot = true;
    const Voice* ownSlot = slots; // slots + v

    for (int v = 0; v < count; ++v, ++ownSlot)
    {
        Voice& voice = *voices[v];
        const FilterContext context = contextOf (v);

        // The voices whose blocks run take their outputs once the bank has finished.
        const bool switchedOn = filterSwitchedOn (context.values);
        everySwitchedOn = everySwitchedOn && switchedOn;

        if (! (switchedOn || filterMixesFading (voice)))
        {
            out[v] = x[v];
            slotOf[v] = kPassed;
            ++passedCount;
            continue;
        }

        // A voice in the bank whose inputs repeat finds its lanes as they were.
        int slot = v;

        if (voices[v] != ownSlot) [[unlikely]]
        {
            slot = static_cast<int> (voices[v] - slots);
            everyVoiceInItsSlot = false;
        }

        bank.slotRuns[slot] = ~0u;
        bank.input[kFilter1Lane + slot] = x[v];
        slotOf[v] = slot;

        // A voice that stands compares its pitch alone; its routing and its target are in its
        // slot as the last sample left them, where the voice took the smoothed routing back.
        const FilterBlockInputs& last = voice.filterInputs;

        if (((standingSlots >> slot) & 1u) != 0 && voice.filtersInBank && std::bit_cast<std::uint32_t> (context.pitch) == last.words[kPitchWord])
            continue;

        if (! (voice.filtersInBank && repeatsInputs (last, context.values, blockInputsTail (context.pitch, smoothingAndRate (context.smoothing, context.rate)))))
            beginning[beginningCount++] = v;

        bank.routing[slot] = voice.filterRouting;
        bank.routingTarget[slot] = context.values[param::filterRouting];

        if constexpr (! sharedSmoothing)
            bank.routingSmoothing[slot] = context.smoothing;
    }

    // The slots that ran, whose voices stand at the next sample where the parameters do, but
    // for those whose inputs have not settled.
    const auto runs = [&bank] (int first) noexcept { return _mm_movemask_ps (_mm_load_ps (reinterpret_cast<const float*> (bank.slotRuns + first))); };
    static_assert (kSlots == 2 * kBankGroup);
    const auto runningSlots = static_cast<std::uint32_t> (runs (0) | runs (kBankGroup) << kBankGroup);
    std::uint32_t nextStanding = runningSlots;

    // A voice's beginning touches its own record and lanes alone, none of what the loop takes,
    // so the voices whose inputs moved begin after it: the loop calls nothing, and what it
    // holds for every voice stays in registers.
    for (int k = 0; k < beginningCount; ++k)
    {
        const int v = beginning[k];
        const FilterContext context = contextOf (v);
        beginInBank (*voices[v], context.values, context.pitch, context.rate, context.smoothing, slotOf[v], bank);

        if (! voices[v]->filterInputs.valid)
            nextStanding &= ~(1u << slotOf[v]);
    }

    bank.standingSlots = nextStanding;
    bank.everySlotSwitchedOn = everySwitchedOn;

    if (passedCount == count)
        return;

    // The parallel filter 2 takes the voice signal too; the slots that do not run pass what nobody reads.
    std::copy_n (bank.input + kFilter1Lane, kSlots, bank.input + kParallelLane);

    if (everyVoiceInItsSlot && passedCount == 0 && count == kSlots)
    {
        finishEverySlot (voices, out, bank);
        return;
    }

    finishFilterBank (bank, runningSlots);

    for (int v = 0; v < count; ++v)
    {
        if (const int slot = slotOf[v]; slot != kPassed)
        {
            voices[v]->filterRouting = bank.routing[slot];
            out[v] = bank.blended[slot];
        }
    }
}
} // namespace

void processFilterBank (Voice* const* voices, const float* x, const FilterContext* contexts, int count, float* out, VoiceFilterBank& bank, const Voice* slots) noexcept
{
    filterBank<false> (voices, x, [contexts] (int v) noexcept { return contexts[v]; }, count, out, bank, slots);
}

void processFilterBank (Voice* const* voices, const float* x, const float* const* values, double rate, float smoothing, int count, float* out, VoiceFilterBank& bank,
                        const Voice* slots) noexcept
{
    const auto contextOf = [=] (int v) noexcept { return FilterContext { values[v], static_cast<float> (voices[v]->pitch), rate, smoothing }; };
    filterBank<true> (voices, x, contextOf, count, out, bank, slots);
}

bool filterBankStands (Voice* const* voices, const float* const* values, double rate, float smoothing, int count, const VoiceFilterBank& bank,
                       const Voice* slots) noexcept
{
    constexpr std::uint32_t kEverySlot = (1u << VoiceFilterBank::kSlots) - 1u;

    // As the bank's sample decides, with the smoothing and the rate every voice shares.
    if (count != VoiceFilterBank::kSlots || bank.valuesMoved || bank.valuesRouted || bank.standingSlots != kEverySlot
        || std::bit_cast<std::uint32_t> (smoothing) != bank.lastSmoothingBits || std::bit_cast<std::uint64_t> (rate) != bank.lastRateBits)
        return false;

    const auto contextOf = [=] (int v) noexcept { return FilterContext { values[v], static_cast<float> (voices[v]->pitch), rate, smoothing }; };
    return everySlotStands (voices, contextOf, slots, bank.everySlotSwitchedOn);
}

void finishStandingFilterBank (Voice* const* voices, const float* const* x, float* const* out, int samples, float smoothing, VoiceFilterBank& bank) noexcept
{
    // What the bank's sample keeps of its smoothing and rate stands as it found it.
    std::fill (std::begin (bank.routingSmoothing), std::end (bank.routingSmoothing), smoothing);
    std::fill (std::begin (bank.slotRuns), std::end (bank.slotRuns), ~0u);
    bank.valuesMoved = false;

    if (samples > 1 && kest::dsp::activeInstructionSet() == kest::dsp::InstructionSet::avx2)
    {
        constexpr int kSlots = VoiceFilterBank::kSlots;

        if (voice_filter_kernels::finishWholeBankInTurnAvx2 (bank, bank.drivenLanes, x, out, samples))
            for (int v = 0; v < kSlots; ++v)
                voices[v]->filterRouting = bank.routing[v];

        std::copy_n (bank.blended, kSlots, out[samples - 1]);
        return;
    }

    for (int s = 0; s < samples; ++s)
    {
        takeVoiceSignal (bank, x[s]);
        finishEverySlot (voices, out[s], bank);
    }
}
