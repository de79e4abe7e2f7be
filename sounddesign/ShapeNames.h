#pragma once

#include <juce_core/juce_core.h>

// The names of the preset shapes in the shape menus, in menu order: the index of a name is the
// shape number it loads. The motion set draws LFO and sequencer shapes, the other wave frames.
// [message thread]
juce::StringArray getShapeNames (bool motionSet);
