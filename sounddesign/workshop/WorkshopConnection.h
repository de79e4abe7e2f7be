#pragma once

#include "editor/controls/Dial.h"
#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One route of the modulation matrix that feeds the workshop's source: its target, its amount,
// a mute and a remove button. Its edits are routing edits, steps of the editor's routing
// history rather than of the workshop's. Every action is guarded by the route's source,
// effective destination and shapeRevision as the last refresh read them: a route changed
// elsewhere since then is left alone. [message thread]
class WorkshopConnection final : public juce::Component
{
public:
    WorkshopConnection (KestProcessor& processor, int routeIndex);
    ~WorkshopConnection() override;

    void resized() override;

    // Re-reads the route and shows it; a row whose amount is being dragged keeps its state.
    void refresh();
    void endAmountEdit();

    bool isEditing() const noexcept { return editing; }

private:
    bool routeStillMatches() const;
    int depthParameter() const noexcept;
    float routeValue (int parameter) const noexcept;
    void startAmountEdit();
    void amountChanged();
    void toggleMute();
    void removeRoute();

    KestProcessor& processor;
    const int routeIndex;
    int shownSource = 0, shownDestination = 0, shownRevision = 0;
    // The destination the label and titles name; they are rewritten only when it changes.
    int labelledDestination = -1;
    juce::Label label;
    // A dial laid flat: an arrow-key step is an edit like a drag, so a routing step as well.
    ui::Dial amountSlider;
    juce::TextButton muteButton { "M" }, removeButton { "X" };
    bool updating = false;
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkshopConnection)
};
