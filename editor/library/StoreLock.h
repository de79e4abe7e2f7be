#pragma once

#include <juce_core/juce_core.h>

// The named lock that every instance on the machine (plug-ins and the standalone program)
// takes before it writes a shared per-user store. Held from construction until destruction
// when it was obtained in time.
//
// On Linux the framework's lock is an fcntl lock on a file in /var/tmp (or /tmp): it excludes
// other processes only, never another holder in the same process, and the framework answers
// success without a lock when it cannot open that file at all.
class StoreLock
{
public:
    // How long a writer waits for another instance's write before it gives up.
    static constexpr int kWaitMilliseconds = 1000;

    // [message thread] Waits at most kWaitMilliseconds for the lock guarding the file or folder.
    StoreLock (const juce::String& prefix, const juce::File& guarded);
    ~StoreLock();

    bool isHeld() const noexcept { return held; }

    // The prefix followed by the signed decimal 64-bit hash of the full path: every instance
    // derives the same name for the same store.
    static juce::String nameFor (const juce::String& prefix, const juce::File& guarded);

    StoreLock (const StoreLock&) = delete;
    StoreLock& operator= (const StoreLock&) = delete;

private:
    juce::InterProcessLock lock;
    bool held = false;
};
