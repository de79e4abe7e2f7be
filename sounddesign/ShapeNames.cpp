/*
 * Copies the motion or oscillator name table into a new StringArray in the same order, so each
 * index still loads its shape.
 */
#include "sounddesign/ShapeNames.h"

#include "engine/generators/ShapeGenerators.h"

juce::StringArray getShapeNames (bool motionSet)
{
    const auto& names = motionSet ? motionShapeNames : oscillatorShapeNames;
    juce::StringArray result;
    for (const auto* name : names)
        result.add (name);
    return result;
}
