#include "engine/voice/VoiceFilterBank.h"

#include "engine/ParameterTable.h"
#include "engine/voice/VoiceFilterBlock.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

// An engine's voices filtered in its bank against the same voices filtered from their records,
// outputs and records bit for bit, on every instruction set this machine runs (the narrower
// forced), while voices change type, switch a filter off and on again, blow up, are reset and
// drop out of the sounding ones.
namespace
{
constexpr int kSlots = VoiceFilterBank::kSlots;
constexpr double kBankRate = 192000.0;
constexpr float kBankSmoothing = 0.05f; // fast enough for a switched-off path to clear within the run
constexpr int kSamples = 700;

// When things happen, by sample.
constexpr int kTypeSwitchAt = 150;    // voice 2: 24 dB low-pass to 24 dB high-pass, both heard a while
constexpr int kFilterOffAt = 100;     // voice 3's filter 1 off: it fades out and clears its stages...
constexpr int kFilterOnAgainAt = 500; // ...and starts again from rest
constexpr int kBlowUpAt = 250;        // voice 4 takes a huge input, voice 7 a NaN
constexpr int kResetAt = 300;         // voice 5 starts afresh
constexpr int kDropOutFrom = 400;     // voices 1 and 6 stop sounding for a while
constexpr int kDropOutUntil = 460;

struct VoiceValues
{
    std::array<float, kNumParameters> v {};

    explicit VoiceValues (int i)
    {
        for (int p = 0; p < kNumParameters; ++p)
            v[static_cast<size_t> (p)] = parameterTable[static_cast<size_t> (p)].defaultValue;

        v[param::filter1On] = 1.0f;
        v[param::filter1Type] = static_cast<float> (i % 6);
        v[param::filter1Cutoff] = 300.0f + 900.0f * static_cast<float> (i);
        v[param::filter1Res] = 0.12f * static_cast<float> (i);
        v[param::filter1Drive] = static_cast<float> (i % 3) * 8.0f;
        v[param::filter1Key] = i % 2 == 0 ? 0.5f : 0.0f;
        v[param::filter2On] = i % 4 == 3 ? 0.0f : 1.0f;
        v[param::filter2Type] = static_cast<float> ((i + 3) % 6);
        v[param::filter2Cutoff] = 5000.0f - 500.0f * static_cast<float> (i);
        v[param::filter2Drive] = i % 2 == 0 ? 6.0f : 0.0f;
        v[param::filter2Mix] = 0.7f;
        v[param::filterRouting] = static_cast<float> (i % 3) * 0.5f;
    }
};

float voiceInput (int voice, int n)
{
    if (voice == 4 && n == kBlowUpAt)
        return 1.0e30f;

    if (voice == 7 && n == kBlowUpAt)
        return std::numeric_limits<float>::quiet_NaN();

    return (0.4f + 0.2f * static_cast<float> (voice)) * std::sin (0.05f * static_cast<float> ((voice + 1) * n) + static_cast<float> (voice));
}

bool sameBankOutput (float x, float y)
{
    return std::bit_cast<std::uint32_t> (x) == std::bit_cast<std::uint32_t> (y) || (std::isnan (x) && std::isnan (y));
}

std::array<VoiceValues, kSlots> everySlotsValues()
{
    return { VoiceValues (0), VoiceValues (1), VoiceValues (2), VoiceValues (3), VoiceValues (4), VoiceValues (5), VoiceValues (6), VoiceValues (7) };
}

// A table case's filter types in one voice's values, a type of -1 keeping the voice's own.
void takeFilterTypes (VoiceValues& values, int filter1Type, int filter2Type)
{
    auto& p = values.v;
    p[param::filter1Type] = filter1Type < 0 ? p[param::filter1Type] : static_cast<float> (filter1Type);
    p[param::filter2Type] = filter2Type < 0 ? p[param::filter2Type] : static_cast<float> (filter2Type);
}

// A bank, the voices it filters, the same voices' records filtered alone, and every slot's values.
struct BankBesideRecords
{
    std::unique_ptr<VoiceFilterBank> bank = std::make_unique<VoiceFilterBank>();
    std::array<Voice, kSlots> banked;
    std::array<Voice, kSlots> alone;
    std::array<VoiceValues, kSlots> values = everySlotsValues();
};

// Every slot sounding, its voice filtered in the bank and from its record alone: the bank's
// outputs y, and whether each is the record's, bit for bit.
testing::AssertionResult everySlotMatchesItsRecord (VoiceFilterBank& bank, std::array<Voice, kSlots>& banked, std::array<Voice, kSlots>& alone,
                                                    const std::array<VoiceValues, kSlots>& values, const float (&x)[kSlots], int n, float (&y)[kSlots])
{
    Voice* bankedVoices[kSlots];
    Voice* aloneVoices[kSlots];
    FilterContext contexts[kSlots];

    for (int v = 0; v < kSlots; ++v)
    {
        bankedVoices[v] = &banked[static_cast<size_t> (v)];
        aloneVoices[v] = &alone[static_cast<size_t> (v)];
        contexts[v] = { values[static_cast<size_t> (v)].v.data(), 48.0f + 5.0f * static_cast<float> (v), kBankRate, kBankSmoothing };
    }

    float expected[kSlots];
    processFilterBlocks (aloneVoices, x, contexts, kSlots, expected);
    processFilterBank (bankedVoices, x, contexts, kSlots, y, bank, banked.data());

    for (int v = 0; v < kSlots; ++v)
        if (! sameBankOutput (y[v], expected[v]))
            return testing::AssertionFailure() << y[v] << " for " << expected[v] << ", voice " << v << ", sample " << n;

    return testing::AssertionSuccess();
}

TEST (VoiceFilterBank, VoicesInTheBankMatchTheirRecordsFilteredAlone)
{
    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);
        SCOPED_TRACE (kest::test::instructionSetName (set));

        BankBesideRecords fixture;
        auto& [bank, banked, alone, values] = fixture;
        values[2].v[param::filter1Type] = 1.0f;
        bool cleared = false;

        for (int n = 0; n < kSamples; ++n)
        {
            if (n == kTypeSwitchAt)
                values[2].v[param::filter1Type] = 3.0f;

            if (n == kFilterOffAt)
                values[3].v[param::filter1On] = 0.0f;

            if (n == kFilterOnAgainAt)
            {
                cleared = ! banked[3].filters[0].primed;
                values[3].v[param::filter1On] = 1.0f;
            }

            if (n == kResetAt)
            {
                const Voice fresh; // copied from a named record: GCC 12 fails on the temporary here
                banked[5] = fresh;
                alone[5] = fresh;
            }

            Voice* bankedVoices[kSlots];
            Voice* aloneVoices[kSlots];
            float x[kSlots];
            FilterContext contexts[kSlots];
            int count = 0;

            for (int v = 0; v < kSlots; ++v)
            {
                if ((v == 1 || v == 6) && n >= kDropOutFrom && n < kDropOutUntil)
                    continue;

                bankedVoices[count] = &banked[static_cast<size_t> (v)];
                aloneVoices[count] = &alone[static_cast<size_t> (v)];
                x[count] = voiceInput (v, n);
                contexts[count] = { values[static_cast<size_t> (v)].v.data(), 48.0f + 5.0f * static_cast<float> (v), kBankRate, kBankSmoothing };
                ++count;
            }

            float expected[kSlots];
            float y[kSlots];
            processFilterBlocks (aloneVoices, x, contexts, count, expected);
            processFilterBank (bankedVoices, x, contexts, count, y, *bank, banked.data());

            for (int k = 0; k < count; ++k)
            {
                ASSERT_TRUE (sameBankOutput (y[k], expected[k])) << y[k] << " for " << expected[k] << ", voice " << (bankedVoices[k] - banked.data()) << ", sample " << n;
                ASSERT_EQ (std::bit_cast<std::uint32_t> (bankedVoices[k]->filterRouting), std::bit_cast<std::uint32_t> (aloneVoices[k]->filterRouting));

                for (int p = 0; p < Voice::kFilterPaths; ++p)
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (bankedVoices[k]->filters[p].mixSmoothed),
                               std::bit_cast<std::uint32_t> (aloneVoices[k]->filters[p].mixSmoothed));
            }
        }

        EXPECT_TRUE (cleared) << "voice 3's filter 1 faded out and cleared before it came on again";
    }
}

// Where every lane of a path holds one type alone, the bank takes only that type's response;
// each type in turn on all voices, filter 2 three types on, against the voices filtered from
// their records, while one voice crossfades to another type, one switches filter 1 off, one
// blows up and one drops out.
TEST (VoiceFilterBank, VoicesOfOneTypeMatchTheirRecordsFilteredAlone)
{
    constexpr int kSwitchingVoice = 1;
    constexpr int kSwitchedOffVoice = 3;
    constexpr int kBlownUpVoice = 4;
    constexpr int kDroppedVoice = 6;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        for (int type = 0; type < VoiceFilterBank::kTypeCount; ++type)
        {
            SCOPED_TRACE (testing::Message() << kest::test::instructionSetName (set) << ", type " << type);
            BankBesideRecords fixture;
            auto& [bank, banked, alone, values] = fixture;

            for (auto& voiceValues : values)
            {
                voiceValues.v[param::filter1Type] = static_cast<float> (type);
                voiceValues.v[param::filter2On] = 1.0f;
                voiceValues.v[param::filter2Type] = static_cast<float> ((type + 3) % VoiceFilterBank::kTypeCount);
            }

            for (int n = 0; n < kSamples; ++n)
            {
                if (n == kTypeSwitchAt)
                    values[kSwitchingVoice].v[param::filter1Type] = static_cast<float> ((type + 1) % VoiceFilterBank::kTypeCount);

                if (n == kFilterOffAt)
                    values[kSwitchedOffVoice].v[param::filter1On] = 0.0f;

                Voice* bankedVoices[kSlots];
                Voice* aloneVoices[kSlots];
                float x[kSlots];
                FilterContext contexts[kSlots];
                int count = 0;

                for (int v = 0; v < kSlots; ++v)
                {
                    if (v == kDroppedVoice && n >= kDropOutFrom && n < kDropOutUntil)
                        continue;

                    bankedVoices[count] = &banked[static_cast<size_t> (v)];
                    aloneVoices[count] = &alone[static_cast<size_t> (v)];
                    x[count] = v == kBlownUpVoice && n == kBlowUpAt ? 1.0e30f : voiceInput (v, n);
                    contexts[count] = { values[static_cast<size_t> (v)].v.data(), 48.0f + 5.0f * static_cast<float> (v), kBankRate, kBankSmoothing };
                    ++count;
                }

                float expected[kSlots];
                float y[kSlots];
                processFilterBlocks (aloneVoices, x, contexts, count, expected);
                processFilterBank (bankedVoices, x, contexts, count, y, *bank, banked.data());

                for (int k = 0; k < count; ++k)
                    ASSERT_TRUE (sameBankOutput (y[k], expected[k])) << y[k] << " for " << expected[k] << ", voice " << (bankedVoices[k] - banked.data()) << ", sample " << n;
            }
        }
    }
}

// A filter driven in one slot alone drives that slot's lanes and no others, in the bank as in
// the voices' records: the first and the last slot, filter 1 or filter 2, each path's drive
// taken only where some lane of that path is driven.
TEST (VoiceFilterBank, AFilterDrivenInOneSlotAloneMatchesTheRecords)
{
    constexpr int kRun = 64;
    const struct
    {
        int slot;
        int drive; // param::filter1Drive or param::filter2Drive
    } cases[] { { 0, param::filter1Drive }, { 0, param::filter2Drive }, { kSlots - 1, param::filter1Drive }, { kSlots - 1, param::filter2Drive } };

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << kest::test::instructionSetName (set) << ", slot " << c.slot << ", parameter " << c.drive);
            BankBesideRecords fixture;
            auto& [bank, banked, alone, values] = fixture;

            for (int v = 0; v < kSlots; ++v)
            {
                auto& voiceValues = values[static_cast<size_t> (v)].v;
                voiceValues[param::filter2On] = 1.0f;
                voiceValues[param::filter1Drive] = 0.0f;
                voiceValues[param::filter2Drive] = 0.0f;
                voiceValues[static_cast<size_t> (c.drive)] = v == c.slot ? 12.0f : 0.0f;
            }

            for (int n = 0; n < kRun; ++n)
            {
                float x[kSlots];

                for (int v = 0; v < kSlots; ++v)
                    x[v] = voiceInput (v, n);

                float y[kSlots];
                ASSERT_TRUE (everySlotMatchesItsRecord (*bank, banked, alone, values, x, n, y));
            }
        }
    }
}

// A 24 dB type's extra stage whose states lie past the limit is cleared and gives 0 in the wide
// bank as in the narrow one, also where every lane of a half hears the stage, where the wide bank
// takes the stage's output without the limit's mask as long as every lane stays within it. The
// voices run a while as one 24 dB type; then one lane in each half of filter 1 holds extra-stage
// states past the limit, or infinite, and the bank finishes one sample on either instruction
// set: outputs, blend and states bit for bit. The voice signal stays small, where a blown-up
// stage's output would show.
TEST (VoiceFilterBank, ABlownUpExtraStageGivesWhatTheNarrowBankGives)
{
    if (kest::dsp::widestInstructionSet() != kest::dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    constexpr int kWarmUp = 40;
    constexpr int kBlownLanes[] { 1, 6 }; // one in each half of filter 1's group
    const struct
    {
        int type;
        int extraStage;
    } types[] { { 1, 1 }, { 3, 2 } }; // the 24 dB low-pass and high-pass and their extra stages

    for (const auto& [type, extraStage] : types)
    {
        for (const double blownState : { 2.0e8, std::numeric_limits<double>::infinity() })
        {
            SCOPED_TRACE (testing::Message() << "type " << type << ", state " << blownState);
            const auto bank = std::make_unique<VoiceFilterBank>();
            std::array<Voice, kSlots> voices;
            std::array<VoiceValues, kSlots> values = everySlotsValues();

            for (auto& voiceValues : values)
            {
                voiceValues.v[param::filter1Type] = static_cast<float> (type);
                voiceValues.v[param::filter1Drive] = 0.0f;
            }

            {
                const kest::test::ScopedInstructionSet scoped (kest::dsp::InstructionSet::avx2);

                for (int n = 0; n < kWarmUp; ++n)
                {
                    Voice* slots[kSlots];
                    float x[kSlots];
                    FilterContext contexts[kSlots];

                    for (int v = 0; v < kSlots; ++v)
                    {
                        slots[v] = &voices[static_cast<size_t> (v)];
                        x[v] = voiceInput (v, n);
                        contexts[v] = { values[static_cast<size_t> (v)].v.data(), 48.0f + 5.0f * static_cast<float> (v), kBankRate, kBankSmoothing };
                    }

                    float y[kSlots];
                    processFilterBank (slots, x, contexts, kSlots, y, *bank, voices.data());
                }
            }

            for (const int lane : kBlownLanes)
            {
                bank->state1[extraStage][lane] = blownState;
                bank->state2[extraStage][lane] = -blownState;
            }

            const auto wide = std::make_unique<VoiceFilterBank> (*bank);
            const auto narrow = std::make_unique<VoiceFilterBank> (*bank);
            constexpr std::uint32_t kEverySlot = (1u << kSlots) - 1u;
            {
                const kest::test::ScopedInstructionSet scoped (kest::dsp::InstructionSet::avx2);
                finishFilterBank (*wide, kEverySlot);
            }
            {
                const kest::test::ScopedInstructionSet scoped (kest::dsp::InstructionSet::sse2);
                finishFilterBank (*narrow, kEverySlot);
            }

            for (int lane = 0; lane < VoiceFilterBank::kLanes; ++lane)
                EXPECT_EQ (std::bit_cast<std::uint32_t> (wide->out[lane]), std::bit_cast<std::uint32_t> (narrow->out[lane])) << "lane " << lane;

            for (int slot = 0; slot < kSlots; ++slot)
                EXPECT_EQ (std::bit_cast<std::uint32_t> (wide->blended[slot]), std::bit_cast<std::uint32_t> (narrow->blended[slot])) << "slot " << slot;

            for (int stage = 0; stage < VoiceFilterBank::kStageCount; ++stage)
                for (int lane = 0; lane < VoiceFilterBank::kLanes; ++lane)
                    EXPECT_TRUE (std::bit_cast<std::uint64_t> (wide->state1[stage][lane]) == std::bit_cast<std::uint64_t> (narrow->state1[stage][lane])
                                 && std::bit_cast<std::uint64_t> (wide->state2[stage][lane]) == std::bit_cast<std::uint64_t> (narrow->state2[stage][lane]))
                        << "stage " << stage << ", lane " << lane;

            for (const int lane : kBlownLanes)
                EXPECT_EQ (std::bit_cast<std::uint64_t> (wide->state1[extraStage][lane]) | std::bit_cast<std::uint64_t> (wide->state2[extraStage][lane]), 0u)
                    << "lane " << lane << " cleared";
        }
    }
}

// Where every lane of a path is driven, or a path's output would leave the limit, the bank
// takes the shaped input as it stands or clamps: on one run every path of every voice is driven,
// on the other none is and loud voices run past the limit beside quieter ones, against the
// voices filtered from their records.
TEST (VoiceFilterBank, EveryLaneDrivenAndLoudVoicesMatchTheirRecordsFilteredAlone)
{
    struct Case
    {
        const char* name;
        float driveDb;
        float loudness;
        float loudestAtLeast;
    };

    constexpr float kLimit = VoiceFilterState::kOutputLimit;
    constexpr Case kCases[] { { "every lane driven", 6.0f, 2.0f, 0.0f }, { "loud voices, none driven", 0.0f, 40.0f, 0.99f * kLimit } };

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        for (const auto& c : kCases)
        {
            SCOPED_TRACE (testing::Message() << kest::test::instructionSetName (set) << ", " << c.name);
            BankBesideRecords fixture;
            auto& [bank, banked, alone, values] = fixture;

            for (auto& voiceValues : values)
            {
                voiceValues.v[param::filter1Drive] = c.driveDb;
                voiceValues.v[param::filter2On] = 1.0f;
                voiceValues.v[param::filter2Drive] = c.driveDb;
            }

            float loudest = 0.0f;

            for (int n = 0; n < kSamples; ++n)
            {
                float x[kSlots];

                for (int v = 0; v < kSlots; ++v)
                    x[v] = (v % 2 == 0 ? c.loudness : 1.0f) * voiceInput (v, n);

                float y[kSlots];
                ASSERT_TRUE (everySlotMatchesItsRecord (*bank, banked, alone, values, x, n, y));

                for (int v = 0; v < kSlots; ++v)
                    loudest = std::max (loudest, std::abs (y[v]));
            }

            EXPECT_GE (loudest, c.loudestAtLeast) << "the loud voices reached the limit";
        }
    }
}
} // namespace

namespace
{
// The voices of every slot in their own places, as the render hands them over, and their values.
// The most standing samples the bank takes together, and the size of the group-th group of
// samples taken together, two, three and four by turns.
constexpr int kMostInTurn = voice_filter_kernels::kMostSamplesInTurn;
static_assert (kMostInTurn == 4, "the groups' signals and outputs are listed four to a group");

constexpr int samplesInGroup (int group)
{
    return 2 + group % (kMostInTurn - 1);
}

struct StandingBank
{
    std::unique_ptr<VoiceFilterBank> bank = std::make_unique<VoiceFilterBank>();
    std::array<Voice, kSlots> voices;
    Voice* order[kSlots];

    StandingBank()
    {
        for (int v = 0; v < kSlots; ++v)
        {
            voices[static_cast<size_t> (v)].pitch = 48.0 + 5.0 * v;
            order[v] = &voices[static_cast<size_t> (v)];
        }
    }

    void process (const float* const* values, const float* x, float* y)
    {
        processFilterBank (order, x, values, kBankRate, kBankSmoothing, kSlots, y, *bank, voices.data());
    }

    bool stands (const float* const* values) const
    {
        return filterBankStands (order, values, kBankRate, kBankSmoothing, kSlots, *bank, voices.data());
    }

    // A group of samples as the render takes it: finished together where the bank stood,
    // otherwise one after the other.
    void takeGroup (const float* const* values, float (&x)[kMostInTurn][kSlots], float (&y)[kMostInTurn][kSlots], int samples, bool stood)
    {
        if (stood)
        {
            const float* signals[] { x[0], x[1], x[2], x[3] };
            float* outputs[] { y[0], y[1], y[2], y[3] };
            finishStandingFilterBank (order, signals, outputs, samples, kBankSmoothing, *bank);
        }
        else
        {
            for (int s = 0; s < samples; ++s)
                process (values, x[s], y[s]);
        }
    }
};

// Whether two banks and their voices hold the same states, routings and outputs, bit for bit.
testing::AssertionResult sameBanks (const StandingBank& a, const StandingBank& b)
{
    const auto same = [] (const auto& x, const auto& y) { return std::memcmp (&x, &y, sizeof (x)) == 0; };

    if (! same (a.bank->state1, b.bank->state1) || ! same (a.bank->state2, b.bank->state2))
        return testing::AssertionFailure() << "the stages' states part";

    if (! same (a.bank->routing, b.bank->routing) || ! same (a.bank->out, b.bank->out) || ! same (a.bank->input, b.bank->input))
        return testing::AssertionFailure() << "the routings, outputs or inputs part";

    for (int v = 0; v < kSlots; ++v)
        if (std::bit_cast<std::uint32_t> (a.voices[static_cast<size_t> (v)].filterRouting) != std::bit_cast<std::uint32_t> (b.voices[static_cast<size_t> (v)].filterRouting))
            return testing::AssertionFailure() << "voice " << v << "'s routing parts";

    return testing::AssertionSuccess();
}
} // namespace

// Internal samples whose bank stands, finished together two, three or four at a time as the
// render takes them, give what they give one after the other: every output, and the states,
// routings and inputs they leave, bit for bit, on every instruction set, with each path's lanes
// of mixed types or of one, both filters driven, one or neither, while the routings glide and
// once they stand.
TEST (VoiceFilterBank, StandingSamplesTogetherGiveWhatTheyGiveInTurn)
{
    struct Case
    {
        const char* name;
        int filter1Type; // -1 keeps each voice's own
        int filter2Type;
        float filter1Drive;
        float filter2Drive;
    };

    constexpr Case kCases[] { { "mixed types, some driven", -1, -1, -1.0f, -1.0f },
                              { "one type a path, both driven", 1, 2, 12.0f, 6.0f },
                              { "filter 1 driven alone", 3, 4, 9.0f, 0.0f },
                              { "filter 2 driven alone", 0, 5, 0.0f, 9.0f },
                              { "neither driven", 1, 2, 0.0f, 0.0f } };
    constexpr int kSamplesTaken = 1200;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        for (const auto& c : kCases)
        {
            SCOPED_TRACE (testing::Message() << kest::test::instructionSetName (set) << ", " << c.name);
            std::array<VoiceValues, kSlots> values = everySlotsValues();
            const float* voiceValues[kSlots];

            for (int v = 0; v < kSlots; ++v)
            {
                takeFilterTypes (values[static_cast<size_t> (v)], c.filter1Type, c.filter2Type);
                auto& p = values[static_cast<size_t> (v)].v;
                p[param::filter1Drive] = c.filter1Drive < 0.0f ? p[param::filter1Drive] : c.filter1Drive;
                p[param::filter2Drive] = c.filter2Drive < 0.0f ? p[param::filter2Drive] : c.filter2Drive;
                p[param::filterRouting] = 1.0f - 0.125f * static_cast<float> (v);
                voiceValues[v] = p.data();
            }

            StandingBank together;
            StandingBank inTurn;
            int groupsTaken = 0;
            int groupsRouted = 0;
            bool routingsMoved = false;

            // The samples go in groups of two, three and four by turns, as many as the render
            // holds from each output sample.
            for (int n = 0, group = 0; n < kSamplesTaken; n += samplesInGroup (group), ++group)
            {
                const int samples = samplesInGroup (group);

                // Halfway, the routings move, as the render tells the banks: they glide while the
                // banks stand again.
                if (n >= kSamplesTaken / 2 && ! routingsMoved)
                {
                    for (auto& voice : values)
                        voice.v[param::filterRouting] = 1.0f - voice.v[param::filterRouting];

                    together.bank->valuesMoved = true;
                    inTurn.bank->valuesMoved = true;
                    routingsMoved = true;
                }

                float x[kMostInTurn][kSlots];

                for (int s = 0; s < samples; ++s)
                    for (int v = 0; v < kSlots; ++v)
                        x[s][v] = 2.0f * voiceInput (v, n + s);

                float expected[kMostInTurn][kSlots];
                float y[kMostInTurn][kSlots];
                const bool stands = together.stands (voiceValues);
                ASSERT_EQ (stands, inTurn.stands (voiceValues));
                const auto routingBefore = std::bit_cast<std::uint32_t> (together.voices[0].filterRouting);

                together.takeGroup (voiceValues, x, y, samples, stands);
                groupsTaken += stands ? 1 : 0;

                for (int s = 0; s < samples; ++s)
                    inTurn.process (voiceValues, x[s], expected[s]);

                groupsRouted += stands && routingBefore != std::bit_cast<std::uint32_t> (together.voices[0].filterRouting) ? 1 : 0;

                for (int s = 0; s < samples; ++s)
                    for (int v = 0; v < kSlots; ++v)
                        ASSERT_TRUE (sameBankOutput (y[s][v], expected[s][v])) << y[s][v] << " for " << expected[s][v] << ", voice " << v << ", sample " << n + s;

                ASSERT_TRUE (sameBanks (together, inTurn)) << "after sample " << n + samples - 1;
            }

            EXPECT_GT (groupsRouted, 0) << "some groups stood while the routings glided";
            EXPECT_GT (groupsTaken - groupsRouted, 0) << "some stood once the routings had";
        }
    }
}

// What the wide bank keeps of each path's lanes while their controls stand, every lane running,
// of one type and uncompensated, is taken again as soon as one voice's control moves it: the
// outputs stay the records' bit for bit through the move and after, while the other voices
// stand, and a lane switched off and on again starts from rest as its record does.
TEST (VoiceFilterBank, AControlMovedInOneVoiceAfterThePathsStoodIsHeardAtOnce)
{
    struct Case
    {
        const char* name;
        int parameter;
        float movedTo;
    };

    constexpr int kMovedVoice = 5;
    constexpr int kMoveAt = 100;
    constexpr int kMoveBackAt = 550; // long enough for a switched-off filter to stop running
    constexpr Case kCases[] { { "filter 1's resonance, no longer compensated by 1", param::filter1Res, 0.7f },
                              { "filter 1's type, no longer every lane's", param::filter1Type, 4.0f },
                              { "filter 2 switched off, no longer running", param::filter2On, 0.0f } };

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        for (const auto& c : kCases)
        {
            SCOPED_TRACE (testing::Message() << kest::test::instructionSetName (set) << ", " << c.name);
            BankBesideRecords fixture;
            auto& [bank, banked, alone, values] = fixture;

            for (auto& voiceValues : values)
            {
                voiceValues.v[param::filter1Type] = 0.0f;
                voiceValues.v[param::filter1Res] = 0.0f;
                voiceValues.v[param::filter2On] = 1.0f;
                voiceValues.v[param::filter2Type] = 2.0f;
                voiceValues.v[param::filter2Res] = 0.0f;
            }

            float& moved = values[kMovedVoice].v[static_cast<size_t> (c.parameter)];
            const float before = moved;

            for (int n = 0; n < kSamples; ++n)
            {
                if (n == kMoveAt || n == kMoveBackAt)
                    moved = n == kMoveAt ? c.movedTo : before;

                float x[kSlots];

                for (int v = 0; v < kSlots; ++v)
                    x[v] = voiceInput (v, n);

                float y[kSlots];
                ASSERT_TRUE (everySlotMatchesItsRecord (*bank, banked, alone, values, x, n, y));
            }
        }
    }
}

// The wide bank's stages leave the very states the narrow bank's leave, sample after sample,
// their double states bit for bit and not only the float outputs, which hide a quotient an ulp
// off for hundreds of samples: with each path's lanes of mixed types or of one, the 24 dB types'
// extra stages heard in every lane, and standing samples taken two, three or four at a time as
// the render takes them. The paths run undriven, where the two sets' shaping would part.
TEST (VoiceFilterBank, TheWideBankLeavesTheNarrowBanksStatesSampleAfterSample)
{
    if (kest::dsp::widestInstructionSet() != kest::dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    struct Case
    {
        const char* name;
        int filter1Type; // -1 keeps each voice's own
        int filter2Type;
    };

    constexpr Case kCases[] { { "mixed types", -1, -1 }, { "24 dB low-pass, then 12 dB high-pass", 1, 2 }, { "24 dB high-pass, then band-pass", 3, 4 } };
    constexpr int kSamplesTaken = 600;

    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        std::array<VoiceValues, kSlots> values = everySlotsValues();
        const float* voiceValues[kSlots];

        for (int v = 0; v < kSlots; ++v)
        {
            takeFilterTypes (values[static_cast<size_t> (v)], c.filter1Type, c.filter2Type);
            auto& p = values[static_cast<size_t> (v)].v;
            p[param::filter1Drive] = 0.0f;
            p[param::filter2Drive] = 0.0f;
            voiceValues[v] = p.data();
        }

        StandingBank wide;
        StandingBank narrow;
        int groupsTaken = 0;

        for (int n = 0, group = 0; n < kSamplesTaken; n += samplesInGroup (group), ++group)
        {
            const int samples = samplesInGroup (group);
            float x[kMostInTurn][kSlots];

            for (int s = 0; s < samples; ++s)
                for (int v = 0; v < kSlots; ++v)
                    x[s][v] = voiceInput (v, n + s);

            float y[kMostInTurn][kSlots];
            float expected[kMostInTurn][kSlots];
            {
                const kest::test::ScopedInstructionSet scoped (kest::dsp::InstructionSet::avx2);

                const bool stands = wide.stands (voiceValues);
                wide.takeGroup (voiceValues, x, y, samples, stands);
                groupsTaken += stands ? 1 : 0;
            }
            {
                const kest::test::ScopedInstructionSet scoped (kest::dsp::InstructionSet::sse2);

                for (int s = 0; s < samples; ++s)
                    narrow.process (voiceValues, x[s], expected[s]);
            }

            for (int s = 0; s < samples; ++s)
                for (int v = 0; v < kSlots; ++v)
                    ASSERT_TRUE (sameBankOutput (y[s][v], expected[s][v])) << y[s][v] << " for " << expected[s][v] << ", voice " << v << ", sample " << n + s;

            ASSERT_TRUE (sameBanks (wide, narrow)) << "after sample " << n + samples - 1;
        }

        EXPECT_GT (groupsTaken, 0) << "some groups stood";
    }
}
