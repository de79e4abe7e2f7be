#include "engine/processor/KestProcessor.h"

// The editor factory of the test executables that drive the processor without our views (the
// concurrency tests): the framework's generic editor stands in for ours, so that they link the
// layers up to the factory loader and no view code. [message thread]
juce::AudioProcessorEditor* createKestEditor (KestProcessor& owner)
{
    return new juce::GenericAudioProcessorEditor (owner);
}
