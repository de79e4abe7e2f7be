/*
 * Checks how parameter values become display text and how typed text is read back.
 * formatParameterValue picks a unit and precision by parameter. parseTypedParameterValue accepts
 * unit suffixes in either case and with leading spaces. The last test ties the two together: a
 * shown text typed back must show the same text again.
 */
#include "editor/text/ParameterValueText.h"
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
// One parameter value and the exact text expected for it.
struct TextCase
{
    int index;
    double value;
    const char* text;
};

// One case per formatting rule, in the order the rules are tried, plus the edges between them.
const TextCase kTextCases[] {
    { param::unisonDetune, 12.0, "12.0 ct" },
    { param::aLevel, 0.8, "80.0%" },
    { param::depth7, -0.25, "-25.0%" },
    { param::unisonSpread, 1.0, "100.0%" },
    { param::attack, 0.005, "5 ms" },
    { param::attack, 0.001, "1 ms" },
    { param::decay, 0.9995, "999.5 ms" },
    { param::glide, 1.0, "1.00 s" },
    { param::release, 2.5, "2.50 s" },
    { param::seqSmooth, 0.0, "0 ms" },
    { param::gain, -12.0, "-12.0 dB" },
    { param::gain, -0.01, "-0.0 dB" },
    { param::aTune, 7.0, "7.0 st" },
    { param::fTune, -24.0, "-24.0 st" },
    { param::lfoRate, 2.0, "2.00 Hz" },
    { param::lfo3Rate, 0.05, "0.05 Hz" },
    { param::aSync, 1.0, "1.00x" },
    { param::dSync, 3.3, "3.30x" },
    { param::aBend, 0.0, "0.00" },
    { param::pm, 1.236, "1.24" },
    { param::seqGate1, 0.5, "0.50" },
    { param::filter1Cutoff, 1000.0, "1000 Hz" },
    { param::filter2Cutoff, 12345.6, "12345.6 Hz" },
    { param::modFxRate, 0.5, "0.50 Hz" },
    { param::delayLow, 19.99, "19.99 Hz" },
    { param::delayLow, 20.0, "20 Hz" },
    { param::distDrive, 6.0, "6.0 dB" },
    { param::filter2Drive, 0.04, "0.0 dB" },
    { param::delayTime, 0.375, "0.375 s" },
    { param::verbDecay, 2.0, "2.000 s" },
    { param::verbPre, 20.0, "20 ms" },
    { param::delayMix, 0.25, "25%" },
    { param::modFxFeedback, -0.5, "-50%" },
    { param::filter1Key, 0.5, "50%" },
    { param::filter1Key, 0.333, "33.3%" }, // no decimals asked: the general form, trailing zeros dropped
};
} // namespace

// The cases pin the edges. 0.9995 s stays in milliseconds as 999.5 ms, while 1.0 s switches to
// 1.00 s. delayLow drops its decimals at 20 Hz, and -0.01 dB keeps its minus sign as -0.0 dB.
TEST (ParameterValueText, EachRuleGivesItsText)
{
    for (const auto& c : kTextCases)
    {
        // The value is printed to six decimals, so near-boundary inputs can be told apart in a
        // failure.
        SCOPED_TRACE (juce::String (parameterTable[(size_t) c.index].id) + " at " + juce::String (c.value, 6));
        EXPECT_EQ (formatParameterValue (c.index, c.value), juce::String (c.text));
    }
}

TEST (ParameterValueText, PercentDisplayCoversTheUnitRangesAndNothingFromTheFilters)
{
    int count = 0;
    for (int index = 0; index < kNumParameters; ++index)
    {
        if (! usesPercentDisplay (index))
            continue;

        ++count;
        SCOPED_TRACE (parameterTable[(size_t) index].id);
        // Every percent-display parameter sits before the filter section and is continuous.
        EXPECT_LT (index, param::filter1On);
        EXPECT_FALSE (isSteppedParameter (index));
    }

    // The count pins the set at 36 parameters.
    EXPECT_EQ (count, 36);
    EXPECT_TRUE (usesPercentDisplay (param::lfo2Phase));
    EXPECT_TRUE (usesPercentDisplay (param::mod2Sustain));
    EXPECT_FALSE (usesPercentDisplay (param::cBend));
    EXPECT_FALSE (usesPercentDisplay (param::delayMix)); // its text ends in "%" all the same
    EXPECT_FALSE (usesPercentDisplay (-1));
}

// Typed text is read in the control's display unit. A bare number on a percent control is read as
// a percentage, ms on a cutoff is ignored, and text that is not a number gives 0.
TEST (ParameterValueText, TypedTextsAreReadInTheUnitsTheControlShows)
{
    struct TypedCase
    {
        int index;
        const char* text;
        double value;
    };

    const TypedCase cases[] {
        { param::attack, "250 ms", 0.25 },
        { param::attack, "250MS", 0.25 },
        { param::attack, "0.25", 0.25 },
        { param::attack, "250", 250.0 }, // the control clamps this to the range's end
        { param::attack, "0.5 s", 0.5 },
        { param::aLevel, "50", 0.5 },
        { param::aLevel, "50%", 0.5 },
        { param::aLevel, "  80.0%", 0.8 },
        { param::delayMix, "25%", 0.25 },
        { param::modFxFeedback, "-50%", -0.5 },
        { param::filter1Cutoff, "5 ms", 5.0 }, // no time: stays in hertz
        { param::verbPre, "20 ms", 20.0 },
        { param::delayTime, "375 ms", 375.0 },
        { param::gain, "abc", 0.0 },
        { param::gain, "-6 dB", -6.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (parameterTable[(size_t) c.index].id) + " \"" + c.text + "\"");
        EXPECT_DOUBLE_EQ (parseTypedParameterValue (c.index, c.text), c.value);
    }
}

TEST (ParameterValueText, ConfirmingAShownTextKeepsIt)
{
    // A text typed back reads as a value that shows the same text again.
    for (int index = 0; index < kNumParameters; ++index)
    {
        // Stepped parameters show choice names, so they are left out.
        if (isSteppedParameter (index))
            continue;

        const auto& row = parameterTable[(size_t) index];
        for (const double proportion : { 0.0, 0.37, 1.0 })
        {
            // Worked: for a range from 0 to 2, the proportion 0.37 gives 0.74.
            const double value = row.minValue + proportion * (row.maxValue - row.minValue);
            const auto text = formatParameterValue (index, value);
            SCOPED_TRACE (juce::String (row.id) + " " + text);
            // Only the text must survive the round trip, not the exact value, since formatting
            // rounds.
            EXPECT_EQ (formatParameterValue (index, parseTypedParameterValue (index, text)), text);
        }
    }
}
