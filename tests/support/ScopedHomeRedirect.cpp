/*
 * Saves HOME, creates a uniquely named temporary folder and points HOME at it. The destructor
 * restores HOME, or unsets it if there was none, then deletes the folder.
 */
#include "support/ScopedHomeRedirect.h"

#include <cstdlib>

ScopedHomeRedirect::ScopedHomeRedirect()
{
    // A null result means HOME was unset; the optional stays empty so the destructor unsets it
    // instead of setting it empty.
    if (const char* home = std::getenv ("HOME"))
        previousHome = juce::String::fromUTF8 (home);

    // A unique name: test processes run in parallel and must not share a home.
    temporaryFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("korvane-home-" + juce::Uuid().toString());
    temporaryFolder.createDirectory();
    redirectTo (temporaryFolder);
}

ScopedHomeRedirect::~ScopedHomeRedirect()
{
    if (previousHome.has_value())
        ::setenv ("HOME", previousHome->toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");

    // redirectTo never changes temporaryFolder, so the folder made here is still the one deleted.
    temporaryFolder.deleteRecursively();
}

juce::File ScopedHomeRedirect::home() const
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void ScopedHomeRedirect::redirectTo (const juce::File& newHome)
{
    ::setenv ("HOME", newHome.getFullPathName().toRawUTF8(), 1);
}
