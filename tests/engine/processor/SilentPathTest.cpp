/*
 * Renders the same script of notes and parameter changes twice, once with the processor's silent
 * path switched off through a probe and once with it on, and requires exactly equal results.
 * render applies each step inside the block that holds its sample, records both output channels
 * interleaved, adds display values once per block, and keeps the processor for inspection.
 * engineState gathers each engine's clocks and histories, so the main engine, the active unison
 * copies and the smoothed spread can be compared after rendering. A last test checks that a
 * ringing delay stops the path from skipping anything.
 */
#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "engine/routing/RouteFields.h"
#include "support/KestProcessorProbe.h"
#include "support/ProcessorTestSupport.h"
#include "support/SignalDifference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Silence with nothing left to fade is passed over without rendering it. What follows must
// not tell: the same script rendered sample by sample and with the silent path gives the
// same output, display values and clocks, bit for bit.
namespace
{
constexpr double kSilentPathRate = 48000.0;
constexpr int kBlock = 256;

using kest::test::setPlain;

// Something that happens at a sample: a MIDI message, or a parameter set between blocks
// (at the start of the block holding the sample).
struct Step
{
    int sample;
    // offset is the step's position within its block; MIDI steps place their event there, while
    // parameter steps ignore it and apply before the block runs.
    std::function<void (KestProcessor&, juce::MidiBuffer&, int offset)> act;
};

Step midiAt (int sample, juce::MidiMessage message)
{
    return { sample, [message] (KestProcessor&, juce::MidiBuffer& midi, int offset) { midi.addEvent (message, offset); } };
}

Step parameterAt (int sample, int parameter, float value)
{
    return { sample, [parameter, value] (KestProcessor& p, juce::MidiBuffer&, int) { setPlain (p, parameter, value); } };
}

// fxDestination defaults to 0, so every call writes all four fields of the route.
void route (KestProcessor& p, int index, float source, float destination, float depth, float fxDestination = 0.0f)
{
    setPlain (p, routeFieldParameter (index, RouteField::source), source);
    setPlain (p, routeFieldParameter (index, RouteField::destination), destination);
    setPlain (p, routeFieldParameter (index, RouteField::depth), depth);
    setPlain (p, routeFieldParameter (index, RouteField::fxDestination), fxDestination);
}

struct SilenceCase
{
    const char* name;
    std::function<void (KestProcessor&)> setUp;
    std::vector<Step> steps;
    int samples;
};

juce::MidiMessage keyOn (int note) { return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)); }
juce::MidiMessage keyOff (int note) { return juce::MidiMessage::noteOff (1, note); }

struct Render
{
    std::vector<float> left;
    std::vector<float> display;
    std::unique_ptr<KestProcessor> processor;
};

Render render (const SilenceCase& c, bool silentPath)
{
    Render r;
    r.processor = std::make_unique<KestProcessor>();
    auto& p = *r.processor;
    p.prepareToPlay (kSilentPathRate, kBlock);
    // The switch is set before setUp and before any block, so both renders start from the same
    // state.
    KestProcessorProbe::allowSilentPath (p, silentPath);
    c.setUp (p);

    juce::AudioBuffer<float> buffer (2, kBlock);
    // Steps must be listed in ascending sample order, because next only moves forward.
    auto next = c.steps.begin();

    // The length rounds up to whole blocks; for example, kSecond + 6000 = 54000 samples runs 211
    // blocks, which is 54016 samples.
    for (int start = 0; start < c.samples; start += kBlock)
    {
        juce::MidiBuffer midi;
        // A step at sample 4900 falls in the block starting at 4864 (19 × 256) and gets offset 36.
        for (; next != c.steps.end() && next->sample < start + kBlock; ++next)
            next->act (p, midi, next->sample - start);

        p.processBlock (buffer, midi);

        for (int i = 0; i < kBlock; ++i)
        {
            r.left.push_back (buffer.getSample (0, i));
            // The engines are mono until the unison spread: the right side says as much.
            r.left.push_back (buffer.getSample (1, i));
        }

        // Per block this records LFO 1, the sequencer, and then one value for each slot position.
        r.display.push_back (p.lfo1Value.load());
        r.display.push_back (p.sequencerValue.load());
        for (const auto& position : p.slotPositions)
            r.display.push_back (position.load());
    }

    return r;
}

// The clocks and histories a later block reads, one engine.
std::vector<double> engineState (const SynthEngine& e)
{
    // Every field is cast to double so a single vector comparison covers phases, counters and the
    // current gain.
    return { e.lfoPhases[0], e.lfoPhases[1], e.lfoPhases[2], e.seqPhase, e.songPosition,
             static_cast<double> (e.decimatorIndex), static_cast<double> (e.dcLastOutput),
             static_cast<double> (e.currentValues[param::gain]), static_cast<double> (e.framesReusedCount) };
}

// One second at 48000 Hz, which is 48000 samples.
const int kSecond = static_cast<int> (kSilentPathRate);

const SilenceCase silenceCases[] {
    { "a note after the release has died away",
      [] (KestProcessor&) {},
      { midiAt (100, keyOn (60)), midiAt (4900, keyOff (60)), midiAt (2 * kSecond + 333, keyOn (64)) },
      2 * kSecond + 9000 },

    { "free-running LFO and sequencer reach the next note on seven engines",
      [] (KestProcessor& p)
      {
          setPlain (p, param::unisonVoices, 2.0f);
          setPlain (p, param::unisonSpread, 0.6f);
          setPlain (p, param::release, 0.02f);
          route (p, 0, 1.0f, 15.0f, 0.3f);   // LFO 1 to A tune
          route (p, 1, 13.0f, 18.0f, 0.5f);  // sequencer to B level
      },
      { midiAt (10, keyOn (48)), midiAt (3000, keyOff (48)), midiAt (kSecond + 77, keyOn (55)), midiAt (kSecond + 4000, keyOff (55)),
        midiAt (2 * kSecond + 5, keyOn (67)) },
      2 * kSecond + 6000 },

    { "two engines sharing modulation frames through the silence",
      [] (KestProcessor& p)
      {
          setPlain (p, param::unisonVoices, 1.0f);
          setPlain (p, param::release, 0.02f);
          setPlain (p, param::filter1On, 1.0f);
          route (p, 0, 1.0f, 0.0f, 0.4f, 1.0f); // LFO 1 to filter 1 cutoff
      },
      { midiAt (0, keyOn (50)), midiAt (2000, keyOff (50)), midiAt (kSecond + 1500, keyOn (53)) },
      kSecond + 6000 },

    { "parameters gliding and a voice-mode change during the silence",
      [] (KestProcessor& p) { setPlain (p, param::release, 0.01f); },
      { midiAt (0, keyOn (57)), midiAt (1000, keyOff (57)), parameterAt (kSecond, param::gain, -3.0f),
        parameterAt (kSecond, param::unisonSpread, 0.9f), parameterAt (kSecond + 3000, param::voiceMode, 1.0f),
        midiAt (kSecond + 9000, keyOn (62)) },
      kSecond + 12000 },
};
} // namespace

TEST (SilentPath, SilenceThenNoteRendersAsSampleBySample)
{
    for (const auto& c : silenceCases)
    {
        SCOPED_TRACE (c.name);
        const auto reference = render (c, false);
        const auto skipping = render (c, true);

        EXPECT_EQ (KestProcessorProbe::silentSamplesSkipped (*reference.processor), 0u);
        // The skipping render must pass over more than kSecond / 4, or 12000 samples, to show the
        // silent path was actually taken.
        EXPECT_GT (KestProcessorProbe::silentSamplesSkipped (*skipping.processor), static_cast<std::uint64_t> (kSecond / 4));

        // Entries are interleaved, so index i is sample i / 2, left when i is even and right when
        // it is odd.
        const auto place = [] (std::size_t i) { return "sample " + std::to_string (i / 2) + (i % 2 == 0 ? " (left)" : " (right)"); };
        // A tolerance of 0.0 demands bit-for-bit equality.
        const auto audio = kest::test::findDifference (reference.left, skipping.left, 0.0);
        EXPECT_TRUE (audio.within()) << describeDifference (audio, place);

        const auto display = kest::test::findDifference (reference.display, skipping.display, 0.0);
        EXPECT_TRUE (display.within()) << describeDifference (display, [] (std::size_t i) { return "display value " + std::to_string (i); });

        const auto& a = *reference.processor;
        const auto& b = *skipping.processor;
        EXPECT_EQ (engineState (KestProcessorProbe::mainEngine (a)), engineState (KestProcessorProbe::mainEngine (b)));
        for (int k = 0; k + 1 < KestProcessorProbe::unisonEngines (a).activeCount; ++k)
            EXPECT_EQ (engineState (KestProcessorProbe::unisonEngines (a).copies[k]), engineState (KestProcessorProbe::unisonEngines (b).copies[k])) << "copy " << k;
        EXPECT_EQ (KestProcessorProbe::unisonEngines (a).smoothedSpread, KestProcessorProbe::unisonEngines (b).smoothedSpread);
    }
}

// While a delay tail rings, nothing is skipped: the effect chain still has output to give.
TEST (SilentPath, EffectTailKeepsRendering)
{
    // The delay is on and the note lasts 1000 samples; across one second the skip count must stay
    // at zero.
    const SilenceCase echo { "delay on",
                             [] (KestProcessor& p) { setPlain (p, param::delayOn, 1.0f); },
                             { midiAt (0, keyOn (60)), midiAt (1000, keyOff (60)) },
                             kSecond };
    const auto skipping = render (echo, true);
    EXPECT_EQ (KestProcessorProbe::silentSamplesSkipped (*skipping.processor), 0u);
}
