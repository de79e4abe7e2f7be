/*
 * Gives ui-theme.txt inside userDataFolder; the file need not exist.
 */
#include "support/EditorFixture.h"

#include "editor/UserDataFolder.h"

juce::File EditorFixture::themeFile() const
{
    return userDataFolder().getChildFile ("ui-theme.txt");
}
