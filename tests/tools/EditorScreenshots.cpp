// Writes one picture of the editor per background theme, and one each of the modulation workshop,
// the settings page, the morph panel, the wavetable editor and the modulation wiring, for the README: a fresh processor, the editor at 100 %, accent set 0. scripts/screenshots.sh builds and runs it under a virtual
// display with a throwaway home folder, so the user's own theme file plays no part. The tests'
// quiet X error handler is linked in, since the virtual display has no window manager.

#include "editor/KestEditor.h"
#include "editor/look/Look.h"
#include "editor/panels/SettingsOverlay.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeTables.h"
#include "engine/ParameterIds.h"
#include "engine/routing/ModulationSource.h"
#include "engine/routing/RouteFields.h"
#include "sounddesign/morph/MorphPanel.h"
#include "sounddesign/wave/WaveView.h"
#include "sounddesign/wavetable/DrawingOverlay.h"
#include "sounddesign/workshop/ModulationWorkshop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
juce::String fileNameFor (int theme)
{
    const auto name = juce::String (themeNames[static_cast<size_t> (theme)].name).toLowerCase().replaceCharacter (' ', '-');
    return "editor-" + juce::String (theme) + "-" + name + ".png";
}

juce::Component* findById (juce::Component& root, const juce::String& id)
{
    if (root.getComponentID() == id)
        return &root;
    for (auto* child : root.getChildren())
        if (auto* found = findById (*child, id))
            return found;
    return nullptr;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}
// A scene's picture file in the first theme, e.g. "morph-0-original-dark.png".
juce::String sceneFileName (const juce::String& scene)
{
    return scene + "-0-" + fileNameFor (0).fromFirstOccurrenceOf ("editor-0-", false, false);
}

// A page painted onto the editor's picture in the editor's look, as the canvas shows it over the
// editor it dims.
juce::Image pictureWithPage (juce::Component& editor, juce::Component& page)
{
    ui::Look look;
    page.setLookAndFeel (&look);
    page.setBounds (editor.getLocalBounds());
    auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    {
        juce::Graphics g (picture);
        page.paintEntireComponent (g, true);
    }
    page.setLookAndFeel (nullptr);
    return picture;
}

// Writes the picture and names it on standard output; false when it could not be written.
bool savePicture (const juce::Image& picture, const juce::File& folder, const juce::String& scene)
{
    const auto file = folder.getChildFile (sceneFileName (scene));
    if (! writePng (picture, file))
        return false;
    std::cout << file.getFullPathName() << "\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    KestProcessor processor;
    processor.uiScale = 100;
    KestEditor editor (processor, {}, {});

    int status = 0;
    for (int theme = 0; theme < kThemeCount; ++theme)
    {
        saveUiTheme (theme, 0, false);
        const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        const auto file = folder.getChildFile (fileNameFor (theme));
        if (writePng (picture, file))
        {
            std::cout << file.getFullPathName() << "\n";
        }
        else
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            status = 1;
        }
    }

    // The filter and effects page as its button shows it inside the editor, in the first theme.
    saveUiTheme (0, 0, false);
    auto* pageButton = dynamic_cast<juce::Button*> (findById (editor, "filterFxButton"));
    if (auto* page = findById (editor, "filterFxPanel"); page != nullptr && pageButton != nullptr)
    {
        // Through the button, so the page is raised above the canvas as a click raises it.
        pageButton->onClick();
        const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        page->setVisible (false);

        if (! savePicture (picture, folder, "filter-fx"))
            status = 1;
    }
    else
    {
        std::cerr << "no filter and effects page\n";
        status = 1;
    }

    // The modulation workshop on LFO 1 over the editor it dims, in the first theme. It is
    // painted onto the editor's picture in the editor's look, as the canvas would show it.
    saveUiTheme (0, 0, false);
    {
        ModulationWorkshop workshop (processor, 0);
        if (! savePicture (pictureWithPage (editor, workshop), folder, "workshop-lfo1"))
            status = 1;
    }

    // The settings page over the editor it dims, in the first theme, painted the same way.
    {
        SettingsOverlay settings (processor);
        if (! savePicture (pictureWithPage (editor, settings), folder, "settings"))
            status = 1;
    }

    // The morph panel on oscillator A as it opens, over the editor it dims, in the first theme.
    {
        WaveView view (processor, 0);
        MorphPanel morph (view);
        if (! savePicture (pictureWithPage (editor, morph), folder, "morph"))
            status = 1;
    }

    // The wavetable editor on oscillator A as "Expand" opens it, over the editor it dims.
    {
        WaveView view (processor, 0);
        DrawingOverlay wavetableEditor (view);
        if (! savePicture (pictureWithPage (editor, wavetableEditor), folder, "wavetable-editor"))
            status = 1;
    }

    // The editor with its wiring shown, in the first theme: the sound's two routes given amounts
    // (one negative, in its own colour) and two more routes from the macros.
    {
        processor.setRouteParameter (routeFieldParameter (0, RouteField::depth), 0.45f);
        processor.setRouteParameter (routeFieldParameter (1, RouteField::depth), -0.3f);
        processor.connectModulation (static_cast<int> (ModulationSource::macro1), param::fm);
        processor.connectModulation (static_cast<int> (ModulationSource::macro2), param::bScan);

        // A new editor shows the routes' targets from its construction, without a refresh tick.
        KestEditor wired (processor, {}, {});
        auto* wiring = dynamic_cast<juce::Button*> (findById (wired, "showWiring"));
        if (wiring != nullptr)
        {
            wiring->setToggleState (true, juce::dontSendNotification);
            juce::NullCheckedInvocation::invoke (wiring->onClick);
        }
        const auto picture = wired.createComponentSnapshot (wired.getLocalBounds(), true, 1.0f);

        if (wiring == nullptr || ! savePicture (picture, folder, "wiring"))
            status = 1;
    }
    return status;
}
