// The workshop's "Save..." and "Load..." of modulation preset files, and the one path through
// which a preset (a file's or a starter's) replaces the edited source as one undo step.

#include "sounddesign/workshop/ModulationWorkshop.h"

#include "sounddesign/workshop/ModulationPresetFile.h"

namespace
{
const char* const kStaleDialog = "The sound changed while the dialog was open. Open Save or Load again.";
const char* const kTooLarge = "Preset is too large.";
const char* const kInvalid = "Invalid or incompatible modulation preset. The sound was not changed.";

// Reads at most one byte more than a preset may have, so a huge file is never read whole.
// Answers false when the file cannot be read; a too large file gives more than the limit.
bool readBounded (const juce::File& file, juce::MemoryBlock& out)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return false;

    stream.readIntoMemoryBlock (out, kMaxModulationPresetBytes + 1);
    return true;
}
} // namespace

void ModulationWorkshop::showPresetWarning (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Modulation preset", message);
}

ModulationWorkshop::PresetDialogState ModulationWorkshop::preparePresetDialog (bool save)
{
    commitEdit();
    // A folder that cannot be made shows as a failure of the save itself.
    getModulationPresetFolder().createDirectory();

    PresetDialogState state;
    state.save = save;
    state.revision = processor.shapeRevision.load();
    state.source = editedSource;
    // What is saved is the source as it was when the dialog opened.
    state.tree = createModulationPreset (capturePresetSnapshot(), editedSource);
    state.extension = getModulationPresetExtension (editedSource);
    return state;
}

void ModulationWorkshop::openPresetDialog (bool save)
{
    const auto state = preparePresetDialog (save);
    const auto folder = getModulationPresetFolder();

    workshopFileChooser = std::make_unique<juce::FileChooser> (
        save ? "Save named modulation preset (existing names are protected)" : "Load modulation preset",
        save ? folder.getChildFile ("Untitled" + state.extension) : folder, "*" + state.extension, true);

    // The framework's own overwrite question is not asked: saving never replaces a file.
    const int chooserFlags = juce::FileBrowserComponent::canSelectFiles
                      | (save ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode);
    juce::Component::SafePointer<ModulationWorkshop> self (this);
    workshopFileChooser->launchAsync (chooserFlags, [self, state] (const juce::FileChooser& chooser)
                                      {
                                          if (self != nullptr)
                                              self->handlePresetChooserResult (chooser.getResult(), state);
                                      });
}

void ModulationWorkshop::handlePresetChooserResult (const juce::File& chosen, const PresetDialogState& state)
{
    if (chosen == juce::File())
        return;

    juce::String message;

    if (editedSource != state.source || processor.shapeRevision.load() != state.revision)
    {
        message = kStaleDialog;
    }
    else if (state.save)
    {
        message = saveModulationPresetFile (chosen.withFileExtension (state.extension), state.tree);
    }
    else
    {
        juce::MemoryBlock bytes;
        if (! readBounded (chosen, bytes))
            message = kInvalid;
        else if ((juce::int64) bytes.getSize() > kMaxModulationPresetBytes)
            message = kTooLarge;
        else
        {
            const auto xml = juce::parseXML (bytes.toString());
            if (xml == nullptr || ! applyPresetTree (juce::ValueTree::fromXml (*xml)))
                message = kInvalid;
        }
    }

    if (message.isNotEmpty() && showPresetMessage)
        showPresetMessage (message);
}

bool ModulationWorkshop::applyPresetTree (const juce::ValueTree& tree)
{
    WorkshopSnapshot preset;
    if (! parseModulationPreset (tree, editedSource, preset))
        return false;

    commitEdit();
    lastPaintIndex = -1;
    dragTarget = -1;
    paintLane = -1;
    beginEdit();

    const auto list = getPresetSettingList (editedSource);
    for (size_t i = 0; i < list.size() && i < preset.values.size(); ++i)
    {
        transactions.touchParameter (list[i]);
        auto* parameter = processor.parameterObjects[static_cast<size_t> (list[i])];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (preset.values[i]));
    }

    if (isLfoSlot (editedSource))
        setBreakpoints (preset.breakpoints);

    // Published as it is, without deriving the contour from it again as a drawn edit would.
    if (hasShapeTable (editedSource) && transactions.isOpen())
    {
        processor.setShapeTable (preset.drawing.data(), editedSource);
        transactions.notePublished();
    }

    commitEdit();
    updateBreakpointControls();
    return true;
}
