#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Points HOME at a fresh, empty temporary folder for its lifetime, so per-user files (the
// framework's application-data folder is $HOME/.config on Linux, whatever XDG_CONFIG_HOME says)
// are read and written there and never in the real home. Restores HOME and deletes the folder
// when it ends.
class ScopedHomeRedirect
{
public:
    ScopedHomeRedirect();
    ~ScopedHomeRedirect();

    // The fresh folder, deleted at the end of the scope.
    const juce::File& folder() const noexcept { return temporaryFolder; }

    // Where HOME points now.
    juce::File home() const;

    // Points HOME somewhere else for the rest of the scope, for example at a path that cannot be
    // created because a file stands in its way.
    void redirectTo (const juce::File& newHome);

    ScopedHomeRedirect (const ScopedHomeRedirect&) = delete;
    ScopedHomeRedirect& operator= (const ScopedHomeRedirect&) = delete;

private:
    std::optional<juce::String> previousHome;
    juce::File temporaryFolder;
};
