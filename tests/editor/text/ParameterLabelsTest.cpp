/*
 * Checks the short labels and choice names the editor shows for parameters. Short labels are
 * expected upper-case, without the section name or unit. Each stepped parameter's choice list must
 * have one name per whole value in its range.
 */
#include "editor/text/ParameterLabels.h"
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

TEST (ParameterLabels, ShortLabelsDropSectionAndUnit)
{
    const std::pair<int, const char*> cases[] {
        { param::filter1On, "POWER" }, { param::filter2Type, "TYPE" }, { param::filter2Key, "KEY TRACK" },
        { param::filterRouting, "FILTER ROUTING" }, { param::distDrive, "DRIVE" }, { param::distTone, "TONE" },
        { param::modFxStereo, "STEREO PHASE" }, { param::delayTime, "TIME" }, { param::delayPing, "PING PONG" },
        { param::delayLow, "LOW CUT" }, { param::verbPre, "PRE-DELAY" }, { param::verbDamp, "DAMPING" },
        { param::verbDecay, "DECAY" }, { param::fxDst1, "MOD 1 FILTER FX DESTINATION" },
    };

    for (const auto& [index, label] : cases)
    {
        SCOPED_TRACE (parameterTable[(size_t) index].id);
        EXPECT_EQ (getShortParameterLabel (index), juce::String (label));
    }
}

TEST (ParameterLabels, ChoiceListsMatchTheirParametersRanges)
{
    // Starts at filter1On, so stepped parameters before the filter section are not checked here.
    for (int index = param::filter1On; index < kNumParameters; ++index)
    {
        if (! isSteppedParameter (index))
            continue;

        const auto& row = parameterTable[(size_t) index];
        SCOPED_TRACE (row.id);
        // Worked: a parameter running from 0 to 20 needs 21 names.
        EXPECT_EQ (getChoiceNames (index).size(), (int) (row.maxValue - row.minValue) + 1);
    }

    const auto destinations = getChoiceNames (param::fxDst12);
    // Index 0 of an effect destination list is the entry that keeps the earlier target.
    EXPECT_EQ (destinations[0], "Use previous target");
    EXPECT_EQ (destinations[1], "Filter 1 cutoff Hz");
    EXPECT_EQ (destinations[20], "Reverb mix");

    EXPECT_EQ (getChoiceNames (param::delayClock)[5], "1/8 dot");
    EXPECT_EQ (getChoiceNames (param::filter1Type)[5], "Notch");
    EXPECT_EQ (getChoiceNames (param::filterRouting)[1], "Parallel: (F1 + F2) / 2");
    EXPECT_EQ (getChoiceNames (param::distMode)[2], "Sine fold");
    EXPECT_EQ (getChoiceNames (param::verbOn), juce::StringArray ({ "Bypass", "Enabled" }));
}
