/*
 * Wraps the inter-process lock: one bounded attempt when constructed, released on destruction only
 * if it was obtained.
 */
#include "editor/library/StoreLock.h"

StoreLock::StoreLock (const juce::String& prefix, const juce::File& guarded)
    : lock (nameFor (prefix, guarded))
{
    held = lock.enter (kWaitMilliseconds);
}

StoreLock::~StoreLock()
{
    if (held)
        lock.exit();
}

juce::String StoreLock::nameFor (const juce::String& prefix, const juce::File& guarded)
{
    return prefix + juce::String (guarded.getFullPathName().hashCode64());
}
