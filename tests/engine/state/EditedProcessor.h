/*
 * A shared helper that moves every part of the saved state away from its start. It sets
 * parameters, settings, MIDI mappings, a bank, an LFO shape table, a contour and the user preset
 * name. A fixed seed makes the same edits on every call, so state tests can compare saved bytes
 * and values exactly.
 */
#pragma once

#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"

#include <random>
#include <utility>

namespace kest::test
{
// Moves every part of the saved state away from its default: parameters, settings, mappings,
// a bank, a shape table, a contour and a sound-identity text that needs escaping.
inline void editEverything (KestProcessor& processor)
{
    // Fixed seed: every run and every call produce the same values.
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::uniform_real_distribution<float> bipolar (-1.0f, 1.0f);

    // Every parameter gets a random normalised value through its host-facing object.
    for (auto* parameter : processor.parameterObjects)
        parameter->setValueNotifyingHost (unit (random));

    processor.uiScale = 90;
    processor.maxPolyphony = 4;
    processor.pitchBendRange = 12;
    processor.midiMapping[0] = 1 * 128 + 0;
    processor.midiMapping[param::gain] = 1 * 128 + 7;
    processor.midiMapping[300] = 16 * 128 + 119;

    auto bank = makeEmptyBank();
    bank->frameCount = 7;
    for (auto& frame : bank->samples)
        for (auto& sample : frame)
            sample = bipolar (random);
    // Two samples just outside -1..1, next to random ones inside it.
    bank->samples[15][1023] = 1.01f;
    bank->samples[0][0] = -1.01f;
    // Builds the bank's mip levels from the edited samples before publishing.
    buildMipLevels (*bank, false);
    processor.setBank (2, std::move (bank));

    ShapeTable table {};
    for (auto& value : table)
        value = bipolar (random);
    // Sets the table's two ends to the extremes.
    table[0] = 1.0f;
    table[31] = -1.0f;
    processor.setShapeTable (table.data(), lfo2TableSlot);

    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = 5;
    contour.points[0] = { 0.0f, bipolar (random), 0.3f };
    // Points 1 and 2 share x 0.1; point 1 uses the hold curve.
    contour.points[1] = { 0.1f, bipolar (random), kest::Breakpoints::kHoldCurve };
    contour.points[2] = { 0.1f, bipolar (random), -1.0f };
    contour.points[3] = { 0.7071068f, 1.0f, bipolar (random) };
    contour.points[4] = { 1.0f, -1.0f, 1.0f };
    processor.setLfoBreakpoints (1, contour);

    // The non-ASCII letter, ampersand, angle brackets and quotes all need escaping in the saved
    // XML.
    processor.parameterState.state.setProperty ("userPresetName", juce::String::fromUTF8 ("Z\xc3\xbcrich & <b> \"q\""), nullptr);
}
} // namespace kest::test
