/*
 * Exercises two test helpers. One looks up components by ID, outermost matches first, optionally
 * filtered by type. The other, ScopedHomeRedirect, points the application data folder at a new
 * empty folder for as long as it lives.
 */
#include "editor/controls/Dial.h"
#include "support/ScopedHomeRedirect.h"
#include "support/gui/ComponentLookup.h"

#include <gtest/gtest.h>

// Matches are ordered by depth, not by branch. control and dial, at depths 1 and 2 in the later
// branch, come before deepCaption at depth 3 in the earlier branch. The typed forms return the
// first match of that type. The root itself is also a candidate.
TEST (ComponentLookup, FindsTheOutermostMatchFirstAndReachesTypedOnesBelow)
{
    // A parameter control and its dial share the parameter's ID; a deeper match in an earlier
    // branch must still come after a shallower one in a later branch.
    juce::Component root, panel, deepHolder, control;
    ui::Dial dial;
    juce::Label deepCaption;

    root.addChildComponent (panel);
    panel.addChildComponent (deepHolder);
    deepHolder.addChildComponent (deepCaption);
    root.addChildComponent (control);
    control.addChildComponent (dial);

    deepCaption.setComponentID ("filter1Cutoff");
    control.setComponentID ("filter1Cutoff");
    dial.setComponentID ("filter1Cutoff");

    const auto all = findComponentsById (root, "filter1Cutoff");
    ASSERT_EQ (all.size(), 3u);
    EXPECT_EQ (all[0], &control);
    EXPECT_EQ (all[1], &dial);
    EXPECT_EQ (all[2], &deepCaption);

    EXPECT_EQ (findComponentById (root, "filter1Cutoff"), &control);
    EXPECT_EQ (findComponentById<ui::Dial> (root, "filter1Cutoff"), &dial);
    EXPECT_EQ (findComponentById<juce::Label> (root, "filter1Cutoff"), &deepCaption);
    EXPECT_EQ (findComponentById (root, "absent"), nullptr);

    root.setComponentID ("editor");
    EXPECT_EQ (findComponentById (root, "editor"), &root);
}

TEST (ScopedHomeRedirect, MovesTheApplicationDataFolderAndRestoresIt)
{
    const auto before = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    juce::File folder;
    {
        const ScopedHomeRedirect home;
        folder = home.folder();
        EXPECT_TRUE (folder.isDirectory());
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory), folder.getChildFile (".config"));

        const ScopedHomeRedirect other;
        EXPECT_NE (other.folder(), folder) << "every redirect gets its own folder";
    }
    // Once the nested redirect has unwound, leaving the outer scope deletes its folder and
    // restores the previous location.
    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory), before);
}
