/*
 * Walks every non-integer parameter and checks that its control style follows its family.
 * Oscillator parameters take accent 1 before bScan and accent 2 from it on, and lie horizontal
 * only for the scan kind. Route depths are uncaptioned, accent 4 and horizontal. Any other
 * parameter from filter1On on shows its short label in accent 1 as a rotary. The rest are held
 * only to having a caption.
 */
#include "editor/ParameterControlStyle.h"

#include "editor/text/ParameterKinds.h"
#include "editor/text/ParameterLabels.h"
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

// The rules that hold for whole families, over every continuous parameter.
TEST (ParameterControlStyle, FamiliesShareTheirLook)
{
    for (int index = 0; index < kNumParameters; ++index)
    {
        if (isIntegerParameter (index))
            continue;
        SCOPED_TRACE (parameterTable[static_cast<size_t> (index)].id);
        const auto style = getParameterControlStyle (index);
        const int kind = getOscillatorParameterKind (index);

        if (kind != kNotAnOscillatorParameter)
        {
            EXPECT_EQ (style.accent, index < param::bScan ? 1 : 2);
            EXPECT_EQ (style.horizontal, kind == kOscillatorScan);
        }
        else if (isRouteDepthParameter (index))
        {
            EXPECT_TRUE (style.caption.isEmpty());
            EXPECT_EQ (style.accent, 4);
            EXPECT_TRUE (style.horizontal);
        }
        else if (index >= param::filter1On)
        {
            EXPECT_EQ (style.caption, getShortParameterLabel (index));
            EXPECT_EQ (style.accent, 1);
            EXPECT_FALSE (style.horizontal);
        }

        EXPECT_TRUE (style.caption.isNotEmpty() || isRouteDepthParameter (index));
    }
}
