#include "editor/KestEditor.h"
#include "engine/processor/KestProcessor.h"
#include "plugin/StandaloneQuitSignals.h"

// The framework's wrappers make the processor through this function, on the message thread.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    quitOnTerminationSignals();
    return new KestProcessor();
}

// The processor opens its editor through this function, so that the processor layer needs
// nothing of the editor's. The processor always hands the editor the per-user default files.
juce::AudioProcessorEditor* createKestEditor (KestProcessor& owner)
{
    return new KestEditor (owner, {}, {});
}
