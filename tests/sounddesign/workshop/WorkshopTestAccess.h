/*
 * Gives tests access to the workshop's private labels, combos, selection, controls and history,
 * which carry no component ID, and lets them run its timer callback synchronously.
 */
#pragma once

#include "sounddesign/workshop/ModulationWorkshop.h"
#include "sounddesign/workshop/ModulationWorkshopGraph.h"

// The workshop's parts that carry no component ID, and its timer's tick, for tests.
struct ModulationWorkshopTestAccess
{
    // Runs one timer pass at once, so tests need not wait on a real timer.
    static void tick (ModulationWorkshop& w) { w.timerCallback(); }
    static juce::Label& title (ModulationWorkshop& w) { return w.titleLabel; }
    static juce::Label& description (ModulationWorkshop& w) { return w.descriptionLabel; }
    static juce::Label& connectionsHeader (ModulationWorkshop& w) { return w.connectionsHeader; }
    static juce::ComboBox& curveCombo (ModulationWorkshop& w) { return w.curveCombo; }
    static juce::ComboBox& snapCombo (ModulationWorkshop& w) { return w.snapCombo; }
    static juce::Component& connectionsContent (ModulationWorkshop& w) { return w.connectionsContent; }
    // Returned by reference, so tests can set the selected point directly.
    static int& selectedPoint (ModulationWorkshop& w) { return w.selectedPoint; }
    static int selectedStep (ModulationWorkshop& w) { return w.selectedStep; }
    static int controlCount (ModulationWorkshop& w) { return static_cast<int> (w.controls.size()); }
    static WorkshopControl& control (ModulationWorkshop& w, int i) { return *w.controls[static_cast<size_t> (i)]; }
    static WorkshopTransactions& transactions (ModulationWorkshop& w) { return w.transactions; }
};
