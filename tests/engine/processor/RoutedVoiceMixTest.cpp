#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "engine/routing/ModulationSource.h"
#include "engine/routing/RouteFields.h"
#include "support/ProcessorTestSupport.h"
#include "support/SignalDifference.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace
{
using kest::test::setPlain;

constexpr double kRoutedRate = 48000.0;
constexpr int kRoutedBlock = 100;
constexpr int kRoutedBlocks = 48;
constexpr float kRoutedTolerance = 1.0e-6f;

// Main destination positions of a route.
constexpr float kRouteToAScan = 0.0f;
constexpr float kRouteToATune = 15.0f;

void addMainRoute (KestProcessor& p, int route, ModulationSource source, float destination, float depth)
{
    const auto field = [&] (RouteField f) { return routeFieldParameter (route, f); };
    setPlain (p, field (RouteField::source), static_cast<float> (source));
    setPlain (p, field (RouteField::destination), destination);
    setPlain (p, field (RouteField::depth), depth);
}

// One held note whose A tune a fast LFO moves by a route; with idleScanRoute, a second route
// from the resting mod wheel reaches A's scan, which leaves the sound as it is but has the
// voice take its mix stage by stage.
std::vector<float> renderRoutedNote (bool idleScanRoute)
{
    auto p = std::make_unique<KestProcessor>();
    p->prepareToPlay (kRoutedRate, kRoutedBlock);
    setPlain (*p, param::lfoRate, 20.0f);
    addMainRoute (*p, 0, ModulationSource::lfo1, kRouteToATune, 1.0f);

    if (idleScanRoute)
        addMainRoute (*p, 1, ModulationSource::modWheel, kRouteToAScan, 1.0f);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, kRoutedBlock);

    for (int b = 0; b < kRoutedBlocks; ++b)
    {
        juce::MidiBuffer midi;

        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);

        p->processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kRoutedBlock);
    }

    return out;
}
} // namespace

// A single voice with routed values takes its mix whole, one voice after another; a route
// moves its values from one internal sample to the next, so each of them takes its
// frequencies and read plans afresh, as the staged mix does.
TEST (RoutedVoiceMixTest, ASingleRoutedVoiceFollowsItsRoutesEveryInternalSample)
{
    const auto whole = renderRoutedNote (false);
    const auto staged = renderRoutedNote (true);
    const auto difference = kest::test::findDifference (staged, whole, kRoutedTolerance);
    EXPECT_TRUE (difference.within()) << kest::test::describeDifference (difference, [] (std::size_t i)
                                                                         { return "sample " + std::to_string (i) + " (left)"; });
}

namespace
{
constexpr int kHeldNote = 60;                // key tracking 0: a key route adds exactly nothing

// Notes at key 60 whose A tune follows the mod wheel and whose A scan follows velocity, while
// the wheel moves and a second note arrives softer. With zeroKeyRoutes, a key-tracking route
// shares each destination, adding +0 after the first: every route is then taken again on every
// internal sample, which the sound must not tell apart.
std::vector<float> renderHeldSourceRoutes (bool zeroKeyRoutes)
{
    auto p = std::make_unique<KestProcessor>();
    p->prepareToPlay (kRoutedRate, kRoutedBlock);
    addMainRoute (*p, 0, ModulationSource::modWheel, kRouteToATune, 0.5f);
    addMainRoute (*p, 1, ModulationSource::velocity, kRouteToAScan, 0.7f);

    if (zeroKeyRoutes)
    {
        addMainRoute (*p, 2, ModulationSource::keyTracking, kRouteToATune, 1.0f);
        addMainRoute (*p, 3, ModulationSource::keyTracking, kRouteToAScan, 1.0f);
    }

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, kRoutedBlock);

    for (int b = 0; b < kRoutedBlocks; ++b)
    {
        juce::MidiBuffer midi;

        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, kHeldNote, 0.9f), 0);
        if (b == 10)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 30);
        if (b == 20)
            midi.addEvent (juce::MidiMessage::noteOn (2, kHeldNote, 0.3f), 50);
        if (b == 30)
            midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, 20), 10);

        p->processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kRoutedBlock);
    }

    return out;
}
} // namespace

// Routes from sources that stand between events may keep their results; the moment a wheel
// moves or a note arrives they must follow as routes taken every sample do.
TEST (RoutedVoiceMixTest, RoutesFromHeldSourcesFollowEveryChangeOfTheirSources)
{
    const auto everySample = renderHeldSourceRoutes (true);
    const auto held = renderHeldSourceRoutes (false);
    const auto difference = kest::test::findDifference (held, everySample, kRoutedTolerance);
    EXPECT_TRUE (difference.within()) << kest::test::describeDifference (difference, [] (std::size_t i)
                                                                         { return "sample " + std::to_string (i) + " (left)"; });
}
