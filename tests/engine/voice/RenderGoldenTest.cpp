#include "engine/ParameterIds.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/processor/KestProcessor.h"
#include "support/KestProcessorProbe.h"
#include "support/ProcessorTestSupport.h"
#include "support/SignalDifference.h"
#include "engine/routing/RouteFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A refactoring guard for the render: fixed scenarios through processBlock, their output and
// the display values published after each block compared with a recording of each
// (engine/voice/fixtures/<scenario>.render.gz) within 1e-6, a sample's worth of -120 dB of
// full scale: a render that computes differently (other instruction sets, vector maths) may
// move the last bits, nothing more. The analytic checks of the same paths live in the other
// render tests; this only says "unchanged".
//
// After a deliberate change of the sound, KORVANE_RECORD_RENDER=1 writes the recordings
// afresh from the render on the widest instruction set.
namespace
{
constexpr double kGoldenRate = 48000.0;
constexpr int kGoldenBlock = 100;

struct Setting
{
    int parameter;
    float value;
};

// Route fields as the route's parameters hold them.
struct RouteSetting
{
    int route;
    float source;
    float destination;
    float depth;
    float cfDestination = 0.0f;
    float interactionDestination = 0.0f;
    float fxDestination = 0.0f;
};

struct TimedMidi
{
    int sample;
    juce::MidiMessage message;
};

using kest::test::describeDifference;
using kest::test::findDifference;
using kest::test::setPlain;

void applySettings (KestProcessor& processor, std::initializer_list<Setting> settings)
{
    for (const auto& s : settings)
        setPlain (processor, s.parameter, s.value);
}

void applyRoutes (KestProcessor& processor, std::initializer_list<RouteSetting> routes)
{
    for (const auto& r : routes)
    {
        const auto field = [&] (RouteField f) { return routeFieldParameter (r.route, f); };
        setPlain (processor, field (RouteField::source), r.source);
        setPlain (processor, field (RouteField::destination), r.destination);
        setPlain (processor, field (RouteField::depth), r.depth);
        setPlain (processor, field (RouteField::cfDestination), r.cfDestination);
        setPlain (processor, field (RouteField::interactionDestination), r.interactionDestination);
        setPlain (processor, field (RouteField::fxDestination), r.fxDestination);
    }
}

juce::MidiMessage on (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity));
}

juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

void setDefaultChords (KestProcessor&) {}

std::vector<TimedMidi> defaultChordsMidi()
{
    // Nine notes on eight voices: the last one steals.
    return { { 5, on (48) },     { 5, on (52, 90) },  { 5, on (55, 80) },
             { 4800, on (60) },  { 4800, on (64) },   { 4803, on (67, 70) }, { 4810, on (71, 127) },
             { 9600, off (48) }, { 9600, off (52) },  { 9650, off (55) },
             { 12000, on (72) }, { 12001, on (76) },
             { 14000, juce::MidiMessage::pitchWheel (1, 12000) },
             { 15000, juce::MidiMessage::controllerEvent (1, 1, 90) },
             { 18000, juce::MidiMessage::allNotesOff (1) } };
}

// All six oscillators with bend, asymmetry, sync, phase distortion and fold, the A/B
// interaction and the extra PM/FM, both filters driven, 12 routes to oscillator parameters,
// seven unison engines and every effect.
void setHeavy (KestProcessor& p)
{
    applySettings (p, {
        { param::aBend, 0.3f }, { param::aPD, 0.4f }, { param::aSync, 2.3f }, { param::aAsym, 0.2f }, { param::aFold, 1.0f },
        { param::bBend, -0.2f }, { param::bPD, -0.3f }, { param::bSync, 1.7f }, { param::bLevel, 0.5f }, { param::bFold, 0.5f },
        { param::pm, 0.4f }, { param::fm, 0.3f }, { param::ring, 0.2f }, { param::sub, 0.3f }, { param::noise, 0.05f },
        { param::cEnabled, 1.0f }, { param::cBend, 0.5f }, { param::cPD, 0.2f }, { param::cSync, 3.0f }, { param::cAsym, -0.4f },
        { param::dEnabled, 1.0f }, { param::dBend, -0.5f }, { param::dPD, -0.2f }, { param::dSync, 1.5f }, { param::dFold, 2.0f },
        { param::eEnabled, 1.0f }, { param::eBend, 0.1f }, { param::ePD, 0.6f }, { param::eSync, 2.0f },
        { param::fEnabled, 1.0f }, { param::fBend, -0.1f }, { param::fPD, -0.6f }, { param::fSync, 4.0f },
        { param::aModSource, 1.0f }, { param::aExtraPM, 0.2f }, { param::aExtraFM, 0.3f },
        { param::bModSource, 2.0f }, { param::bExtraFM, 0.5f }, { param::bExtraPM, 0.1f },
        { param::filter1On, 1.0f }, { param::filter1Type, 1.0f }, { param::filter1Drive, 12.0f }, { param::filter1Res, 0.4f },
        { param::filter1Key, 0.5f }, { param::filter2On, 1.0f }, { param::filter2Type, 2.0f }, { param::filter2Drive, 6.0f },
        { param::filterRouting, 1.0f },
        { param::distOn, 1.0f }, { param::modFxOn, 1.0f }, { param::delayOn, 1.0f }, { param::verbOn, 1.0f },
        { param::unisonVoices, 2.0f }, { param::unisonSpread, 1.0f },
    });

    // Route i: source i + 1 to main destination i (aScan .. bPD).
    for (int i = 0; i < kRouteCount; ++i)
        applyRoutes (p, { { i, static_cast<float> (i + 1), static_cast<float> (i), 0.1f } });
}

std::vector<TimedMidi> heavyMidi()
{
    return { { 0, on (48) }, { 0, on (55) }, { 3, on (60, 70) }, { 3, on (64, 110) },
             { 6000, off (55) }, { 8000, on (67) }, { 9000, juce::MidiMessage::channelPressureChange (1, 64) } };
}

// Two unison engines whose routes reach only filters and effects, so the copy takes the main
// engine's modulation frames; LFOs in their free-running, one-shot and clocked transport
// modes, a looping curved envelope and a swung, smoothed sequencer.
void setSharedModulation (KestProcessor& p)
{
    applySettings (p, {
        { param::unisonVoices, 1.0f }, { param::unisonSpread, 0.7f }, { param::unisonDetune, 20.0f },
        { param::bLevel, 0.4f }, { param::fm, 0.5f },
        { param::lfo1Mode, 1.0f }, { param::lfo2Mode, 3.0f }, { param::lfo2Phase, 0.25f }, { param::lfo2Rate, 3.0f },
        { param::lfo3Mode, 2.0f }, { param::lfo3Clock, 4.0f },
        { param::env2Loop, 1.0f }, { param::env2LoopStart, 0.2f }, { param::env2LoopEnd, 0.8f },
        { param::env2AttackCurve, 0.4f }, { param::env2DecayCurve, -0.6f }, { param::mod2Sustain, 0.3f },
        { param::env1AttackCurve, -0.5f }, { param::env1ReleaseCurve, 0.7f },
        { param::seqSwing, 0.3f }, { param::seqSmooth, 0.01f }, { param::seqClock, 8.0f }, { param::seqSteps, 5.0f },
        { param::filter1On, 1.0f }, { param::filter1Cutoff, 2000.0f }, { param::filter2On, 1.0f }, { param::filter2Type, 3.0f },
        { param::filterRouting, 0.5f }, { param::distOn, 1.0f }, { param::release, 0.05f }, { param::modRelease, 0.05f },
    });

    applyRoutes (p, {
        { 0, 1.0f, 0.0f, 0.3f, 0.0f, 0.0f, 1.0f },   // LFO 1 to filter 1 cutoff
        { 1, 5.0f, 0.0f, 0.5f, 0.0f, 0.0f, 2.0f },   // LFO 2 to filter 1 resonance
        { 2, 13.0f, 0.0f, 0.4f, 0.0f, 0.0f, 9.0f },  // sequencer to distortion drive
        { 3, 14.0f, 0.0f, -0.2f, 0.0f, 0.0f, 5.0f }, // envelope 2 to filter 2 cutoff
        { 4, 6.0f, 0.0f, 0.25f, 0.0f, 0.0f, 8.0f },  // LFO 3 to filter 2 mix
        { 5, 2.0f, 0.0f, 0.6f, 0.0f, 0.0f, 3.0f },   // envelope 1 to filter 1 drive
    });
}

std::vector<TimedMidi> sharedModulationMidi()
{
    return { { 0, on (50) }, { 0, on (57) }, { 2400, on (62) }, { 7200, off (50) }, { 7200, off (57) },
             { 9000, on (65, 60) }, { 12000, off (62) } };
}

// Legato with glide on a curved amplitude envelope; routes to the tunes (one quantised from
// the sequencer), an LFO rate, the scan, an extra oscillator's tune and an interaction
// amount; a curved contour replaces LFO 1's table.
void setMonoGlide (KestProcessor& p)
{
    applySettings (p, {
        { param::voiceMode, 2.0f }, { param::glide, 0.05f }, { param::envRetrigger, 1.0f },
        { param::ampAttackCurve, 0.5f }, { param::ampDecayCurve, -0.3f }, { param::ampReleaseCurve, 0.2f },
        { param::bLevel, 0.3f }, { param::pm, 0.8f }, { param::route, 1.0f },
        { param::cEnabled, 1.0f }, { param::aModSource, 1.0f }, { param::aScan, 0.4f },
        { param::seqQuant, 1.0f }, { param::seqClock, 7.0f }, { param::seqDirection, 2.0f },
        { param::env1Loop, 1.0f }, { param::env1LoopStart, 0.1f }, { param::env1LoopEnd, 0.05f },
        { param::lfo2Mode, 1.0f }, { param::sub, 0.2f },
    });

    applyRoutes (p, {
        { 0, 13.0f, 15.0f, 0.5f },             // sequencer to A tune, quantised
        { 1, 6.0f, 21.0f, 0.5f },              // LFO 3 to LFO 1 rate
        { 2, 8.0f, 0.0f, 0.7f },               // random smooth to A scan
        { 3, 2.0f, 0.0f, 0.2f, 7.0f },         // envelope 1 to C tune
        { 4, 1.0f, 18.0f, 0.4f },              // LFO 1 to B level
        { 5, 4.0f, 0.0f, 0.3f, 0.0f, 1.0f },   // key tracking to A extra PM
        { 6, 7.0f, 12.0f, -0.3f },             // random hold to PM
    });

    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = 4;
    contour.points[0] = { 0.0f, -1.0f, 0.5f };
    contour.points[1] = { 0.3f, 0.8f, -0.7f };
    contour.points[2] = { 0.6f, 0.2f, kest::Breakpoints::kHoldCurve };
    contour.points[3] = { 1.0f, -0.4f, 0.0f };
    p.setLfoBreakpoints (0, contour);
}

std::vector<TimedMidi> monoGlideMidi()
{
    return { { 0, on (60) }, { 3000, on (64) }, { 6000, on (67, 50) }, { 7000, off (64) },
             { 9000, off (60) }, { 11000, off (67) }, { 14000, on (55) } };
}

// What makes each scenario worth its hash: the paths it is meant to run really ran.
void expectDefaultChords (const KestProcessor& p)
{
    EXPECT_EQ (KestProcessorProbe::mainEngine (p).activeRouteCount, 0);
}

void expectHeavy (const KestProcessor& p)
{
    EXPECT_EQ (KestProcessorProbe::unisonEngines (p).activeCount, 7);
    EXPECT_EQ (KestProcessorProbe::mainEngine (p).activeRouteCount, kRouteCount);
    EXPECT_EQ (KestProcessorProbe::unisonEngines (p).copies[0].framesReusedCount, 0u);
}

void expectSharedModulation (const KestProcessor& p)
{
    EXPECT_EQ (KestProcessorProbe::unisonEngines (p).activeCount, 2);
    EXPECT_EQ (KestProcessorProbe::mainEngine (p).activeRouteCount, 6);
    EXPECT_GT (KestProcessorProbe::unisonEngines (p).copies[0].framesReusedCount, 0u);
}

void expectMonoGlide (const KestProcessor& p)
{
    EXPECT_EQ (KestProcessorProbe::mainEngine (p).activeVoiceMode, 2);
    EXPECT_EQ (KestProcessorProbe::mainEngine (p).activeRouteCount, 7);
    EXPECT_TRUE (KestProcessorProbe::mainEngine (p).contours[0].enabled);
}

struct GoldenCase
{
    const char* name;
    void (*setUp) (KestProcessor&);
    std::vector<TimedMidi> (*midi)();
    void (*expectPaths) (const KestProcessor&);
    int samples;
};

// clang-format off
const GoldenCase goldenCases[] {
    { "defaultChords",    setDefaultChords,    defaultChordsMidi,    expectDefaultChords,    24000 },
    { "heavyUnison",      setHeavy,            heavyMidi,            expectHeavy,            12000 },
    { "sharedModulation", setSharedModulation, sharedModulationMidi, expectSharedModulation, 14400 },
    { "monoGlide",        setMonoGlide,        monoGlideMidi,        expectMonoGlide,        16800 },
};
// clang-format on

// The display values published after each block, in a fixed order.
std::vector<float> displayValues (const KestProcessor& processor)
{
    std::vector<float> values;

    for (const auto& position : processor.slotPositions)
        values.push_back (position.load());
    for (const auto* value : { &processor.lfo1Value, &processor.lfo2Value, &processor.lfo3Value, &processor.sequencerValue,
                               &processor.modEnvelope1Level, &processor.modEnvelope2Level })
        values.push_back (value->load());
    values.push_back (static_cast<float> (processor.sequencerStep.load()));
    values.push_back (static_cast<float> (processor.activeVoiceCount.load()));
    for (const auto& offset : processor.modulationOffsets)
        values.push_back (offset.load());

    return values;
}

// Runs a scenario block by block; after each block, visit sees the processor and its output.
template <typename Visit>
void renderScenario (const GoldenCase& c, Visit&& visit)
{
    auto processor = std::make_unique<KestProcessor>();
    processor->prepareToPlay (kGoldenRate, kGoldenBlock);
    c.setUp (*processor);

    const auto script = c.midi();
    auto next = script.begin();
    juce::AudioBuffer<float> buffer (2, kGoldenBlock);

    for (int start = 0; start < c.samples; start += kGoldenBlock)
    {
        juce::MidiBuffer midi;
        for (; next != script.end() && next->sample < start + kGoldenBlock; ++next)
            midi.addEvent (next->message, next->sample - start);

        processor->processBlock (buffer, midi);
        visit (*processor, buffer);
    }

    c.expectPaths (*processor);
}

// One scenario's output: each channel's samples end to end, and the display values of every
// block, block after block.
struct RenderRecord
{
    std::int32_t samples {};
    std::int32_t blockSize {};
    std::int32_t displayCount {};
    std::vector<float> left;
    std::vector<float> right;
    std::vector<float> display;
};

RenderRecord recordScenario (const GoldenCase& c)
{
    RenderRecord record;
    record.samples = c.samples;
    record.blockSize = kGoldenBlock;

    renderScenario (c, [&] (const KestProcessor& processor, const juce::AudioBuffer<float>& buffer)
    {
        record.left.insert (record.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kGoldenBlock);
        record.right.insert (record.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + kGoldenBlock);
        const auto display = displayValues (processor);
        record.displayCount = static_cast<std::int32_t> (display.size());
        record.display.insert (record.display.end(), display.begin(), display.end());
    });

    return record;
}

juce::File fixtureFile (const GoldenCase& c)
{
    return juce::File (KORVANE_TEST_SOURCE_DIR).getChildFile ("engine/voice/fixtures").getChildFile (juce::String (c.name) + ".render.gz");
}

// Little-endian: three counts, then left, right and display values.
void writeFixture (const juce::File& file, const RenderRecord& record)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::GZIPCompressorOutputStream out (stream, 9);

    out.writeInt (record.samples);
    out.writeInt (record.blockSize);
    out.writeInt (record.displayCount);
    for (const auto* values : { &record.left, &record.right, &record.display })
        for (const float v : *values)
            out.writeFloat (v);
}

std::optional<RenderRecord> readFixture (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;

    juce::FileInputStream stream (file);
    juce::GZIPDecompressorInputStream in (stream);
    RenderRecord record;
    record.samples = in.readInt();
    record.blockSize = in.readInt();
    record.displayCount = in.readInt();

    if (record.samples <= 0 || record.blockSize <= 0 || record.displayCount <= 0)
        return std::nullopt;

    const auto blocks = static_cast<std::size_t> (record.samples / record.blockSize);
    const auto read = [&] (std::vector<float>& values, std::size_t count)
    {
        values.resize (count);
        for (auto& v : values)
            v = in.readFloat();
    };

    read (record.left, static_cast<std::size_t> (record.samples));
    read (record.right, static_cast<std::size_t> (record.samples));
    read (record.display, blocks * static_cast<std::size_t> (record.displayCount));

    // A short file reads as zeros; its position then falls short of what was read.
    if (in.getPosition() != 12 + 4 * static_cast<juce::int64> (2 * record.left.size() + record.display.size()))
        return std::nullopt;

    return record;
}

constexpr double kSampleTolerance = 1.0e-6;

// Where a difference sits, for the failure text.
std::string samplePlace (const char* channel, std::size_t index)
{
    return "sample " + std::to_string (index) + " (" + channel + ", " + std::to_string (static_cast<double> (index) / kGoldenRate) + " s)";
}

std::string displayPlace (const RenderRecord& record, std::size_t index)
{
    const auto count = static_cast<std::size_t> (record.displayCount);
    return "display value " + std::to_string (index % count) + " after block " + std::to_string (index / count) + " ("
         + std::to_string (static_cast<double> ((index / count + 1) * static_cast<std::size_t> (record.blockSize)) / kGoldenRate) + " s)";
}

// Every difference of the render from the fixture, as failures of the running test.
void expectMatches (const RenderRecord& expected, const RenderRecord& actual)
{
    ASSERT_EQ (actual.samples, expected.samples);
    ASSERT_EQ (actual.displayCount, expected.displayCount);

    const auto left = findDifference (expected.left, actual.left, kSampleTolerance);
    EXPECT_TRUE (left.within()) << describeDifference (left, [] (std::size_t i) { return samplePlace ("left", i); });

    const auto right = findDifference (expected.right, actual.right, kSampleTolerance);
    EXPECT_TRUE (right.within()) << describeDifference (right, [] (std::size_t i) { return samplePlace ("right", i); });

    const auto display = findDifference (expected.display, actual.display, kSampleTolerance);
    EXPECT_TRUE (display.within()) << describeDifference (display, [&] (std::size_t i) { return displayPlace (expected, i); });
}

bool recordFixtures()
{
    const char* flag = std::getenv ("KORVANE_RECORD_RENDER");
    return flag != nullptr && std::strcmp (flag, "1") == 0;
}

} // namespace

// Every instruction set the run-time choice can take on this machine, the narrower ones forced.
TEST (RenderGolden, ScenariosMatchTheRecordedOutput)
{
    using kest::dsp::InstructionSet;
    const auto widest = kest::dsp::widestInstructionSet();

    for (const auto set : { InstructionSet::sse2, InstructionSet::avx2 })
    {
        if (set == InstructionSet::avx2 && widest != InstructionSet::avx2)
            continue;

        kest::dsp::useInstructionSet (set);
        SCOPED_TRACE (set == InstructionSet::avx2 ? "AVX2" : "SSE2");

        for (const auto& c : goldenCases)
        {
            SCOPED_TRACE (c.name);
            const auto actual = recordScenario (c);
            const auto file = fixtureFile (c);

            if (recordFixtures() && set == widest)
                writeFixture (file, actual);

            const auto expected = readFixture (file);
            ASSERT_TRUE (expected.has_value()) << "no readable fixture at " << file.getFullPathName();
            expectMatches (*expected, actual);

            const auto peak = std::max (*std::max_element (actual.left.begin(), actual.left.end()),
                                        -*std::min_element (actual.left.begin(), actual.left.end()));
            EXPECT_GT (peak, 0.01f);
        }
    }

    kest::dsp::useInstructionSet (widest);
}

// The comparison itself: a single sample moved by more than the tolerance is found, and the
// text tells where it is and by how much.
TEST (RenderGolden, ComparisonNamesTheFirstAndLargestDifference)
{
    std::vector<float> expected (1000, 0.25f);
    auto actual = expected;
    actual[480] += 2.0e-6f;
    actual[700] -= 0.5f;
    actual[900] += 0.5e-6f;

    const auto d = kest::test::findDifference (expected, actual, kSampleTolerance);
    EXPECT_FALSE (d.within());
    EXPECT_EQ (d.count, 2u);
    EXPECT_EQ (d.firstIndex, 480u);
    EXPECT_EQ (d.largestIndex, 700u);
    EXPECT_NEAR (d.largest, 0.5, 1.0e-6);

    const auto text = describeDifference (d, [] (std::size_t i) { return samplePlace ("left", i); });
    EXPECT_NE (text.find ("sample 480 (left, 0.010000 s)"), std::string::npos) << text;
    EXPECT_NE (text.find ("largest difference 0.5"), std::string::npos) << text;

    actual[300] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (kest::test::findDifference (expected, actual, kSampleTolerance).firstIndex, 300u);
    EXPECT_TRUE (kest::test::findDifference (expected, expected, kSampleTolerance).within());
}
