/*
 * Checks the MIDI-learn context menu built for a parameter and what the editor does when one of
 * its items is chosen. The menu holds a header, one sub-menu per modulation route driving the
 * parameter, then the learn commands. describe() flattens a built PopupMenu into text lines, so
 * whole menus compare as vectors, and routeItems() builds the expected sub-menu lines from
 * MidiLearnMenu::itemId. Route items act only while the route still matches the record taken at
 * build time; changed routes, unlisted routes and unknown ids are ignored. The last test opens the
 * menu for real with Shift+F10 on a focused dial.
 */
#include "editor/MidiLearnMenu.h"
#include "editor/routing/RoutingFixture.h"
#include "engine/Bank.h"
#include "engine/routing/ModulationDestinations.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;
using Action = MidiLearnMenu::RouteAction;

// The menu labels kLfo2Source, kVelocity and kEnv2 as LFO 2, Velocity and Env 2.
constexpr int kLfo2Source = 5, kVelocity = 3, kEnv2 = 14, kModWheel = 9;

// One line per item: "ID text", "(off)" when disabled; a sub-menu as "> text" with its items
// indented beneath it.
Lines describe (const juce::PopupMenu& menu, const std::string& indent = {})
{
    Lines lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        const auto text = item.text.toStdString();
        if (item.isSeparator)
            lines.push_back (indent + "---");
        else if (item.isSectionHeader)
            lines.push_back (indent + "# " + text);
        else if (item.subMenu != nullptr)
        {
            lines.push_back (indent + "> " + text);
            // Recurses with two more spaces of indent and splices the inner lines right after the
            // sub-menu's own line.
            const auto inner = describe (*item.subMenu, indent + "  ");
            lines.insert (lines.end(), inner.begin(), inner.end());
        }
        else
            lines.push_back (indent + std::to_string (item.itemID) + " " + text + (item.isEnabled ? "" : " (off)"));
    }
    return lines;
}

// Copies a and appends b, so expected menus can be written as sums of line groups.
Lines operator+ (Lines a, const Lines& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

std::string header (int parameter)
{
    // The section header every menu starts with, taken from the parameter's name in
    // parameterTable.
    return std::string ("# ") + parameterTable[static_cast<size_t> (parameter)].name;
}

// The commands of a parameter without an assignment while nothing is mapped or learning.
const Lines plainCommands { "1 MIDI Learn", "2 Cancel MIDI Learn (off)", "3 Remove MIDI assignment (off)", "---",
                            "4 Remove all MIDI assignments (off)" };

// A route's sub-menu items, as its label's line is followed by them.
Lines routeItems (int route, bool muted)
{
    // Route items carry ids from MidiLearnMenu::itemId and the same two-space indent that describe
    // gives sub-menu items.
    const auto id = [route] (Action a) { return "  " + std::to_string (MidiLearnMenu::itemId (route, a)) + " "; };
    // Only the mute item's text depends on the route's state.
    return { id (Action::setAmount) + "Set amount...", id (Action::toggleMute) + (muted ? "Unmute connection" : "Mute connection"),
             id (Action::remove) + "Remove connection", id (Action::showOnlySource) + "Show only this source" };
}

class MidiLearnMenuTest : public RoutingFixture
{
protected:
    // Writes all of a route's fields, as a host would: the main destination by its position,
    // and an effect destination (1 to 20) above it when fx is set.
    void setRoute (int route, int source, int mainPosition, float depth, bool muted = false, int fx = 0)
    {
        const auto set = [&] (RouteField field, float v) { setPlain (routeFieldParameter (route, field), v); };
        set (RouteField::destination, static_cast<float> (mainPosition));
        // The cfDestination and interactionDestination fields are zeroed so only the main and
        // effect destinations decide where the route lands.
        set (RouteField::cfDestination, 0.0f);
        set (RouteField::interactionDestination, 0.0f);
        set (RouteField::fxDestination, static_cast<float> (fx));
        set (RouteField::depth, depth);
        set (RouteField::mute, muted ? 1.0f : 0.0f);
        // The source goes last; a source of 0 keeps a route off every menu, which the clearing
        // loop in the tests relies on.
        set (RouteField::source, static_cast<float> (source));
    }

    std::array<float, kRouteFieldCount> fields (int route) const
    {
        // A snapshot of every field of one route, compared whole to show that a route was left
        // untouched.
        std::array<float, kRouteFieldCount> values {};
        for (int f = 0; f < kRouteFieldCount; ++f)
            values[static_cast<size_t> (f)] = routeValue (route, static_cast<RouteField> (f));
        return values;
    }

    void choose (const MidiLearnMenu& menu, int route, Action action)
    {
        // Hands the item id to the editor as if the user had picked it from this menu.
        KestEditorTestAccess::chooseMidiLearnMenuItem (*editor, menu, MidiLearnMenu::itemId (route, action));
    }
};

constexpr int kMainScan = 0; // aScan's position among the main destinations
} // namespace

TEST_F (MidiLearnMenuTest, CommandsFollowTheAssignmentAndAPendingLearn)
{
    struct Case
    {
        const char* name;
        std::function<void (KestProcessor&)> setUp;
        Lines commands;
    };
    // 330 is 2 × 128 + 74, shown as CC 74 on channel 2 in a disabled first line with id 10, and
    // Learn then offers to replace it.
    const Case cases[] {
        { "nothing assigned or learning", [] (KestProcessor&) {}, plainCommands },
        { "another parameter mapped and learning",
          [] (KestProcessor& p)
          {
              // Mapping and learning attack enables Cancel and Remove all, while aScan's own
              // Remove stays off.
              p.midiMapping[param::attack].store (7);
              p.midiLearnTarget.store (param::attack);
          },
          { "1 MIDI Learn", "2 Cancel MIDI Learn", "3 Remove MIDI assignment (off)", "---", "4 Remove all MIDI assignments" } },
        { "mapped to CC 74 on channel 2", [] (KestProcessor& p) { p.midiMapping[param::aScan].store (330); },
          { "10 Assigned: CC 74 / channel 2 (off)", "1 MIDI Learn (replace assignment)", "2 Cancel MIDI Learn (off)",
            "3 Remove MIDI assignment", "---", "4 Remove all MIDI assignments" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts with no mappings, so earlier cases leave nothing behind.
        processor.clearMidiMappings();
        c.setUp (processor);
        const auto built = buildMidiLearnMenu (processor, param::aScan);
        EXPECT_EQ (built.parameterIndex, param::aScan);
        EXPECT_EQ (describe (built.menu), Lines { header (param::aScan) } + c.commands);
        EXPECT_TRUE (built.routes.empty());
    }

    // An index out of range gives no parameter, reported as -1.
    EXPECT_EQ (buildMidiLearnMenu (processor, kNumParameters).parameterIndex, -1);
}

TEST_F (MidiLearnMenuTest, EveryRouteDrivingTheParameterGetsASubMenuInRouteOrder)
{
    const int filterFx = 1; // the first effect destination: filter 1's cutoff
    // Guards the premise that effect destination 1 is filter 1's cutoff.
    ASSERT_EQ (modulationDestinations[kFirstFilterFxPosition], param::filter1Cutoff);

    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        int parameter;
        Lines routes;
    };
    // Labels number routes from 1, so route 2 shows as "3:"; depths print with one decimal, so
    // 0.25 is 25.0% and -0.0002 is -0.02%, which rounds to 0.0% and loses its sign.
    const Case cases[] {
        { "route 3 from LFO 2 at a quarter", [&] { setRoute (2, kLfo2Source, kMainScan, 0.25f); }, param::aScan,
          Lines { "> 3: LFO 2 / 25.0%" } + routeItems (2, false) },
        { "muted, at minus a half", [&] { setRoute (2, kLfo2Source, kMainScan, -0.5f, true); }, param::aScan,
          Lines { "> 3: LFO 2 / -50.0% [muted]" } + routeItems (2, true) },
        { "two routes, then a route elsewhere",
          [&]
          {
              // Sub-menus follow route order, not setup order: route 1 ("2:") comes before route 6
              // ("7:"), and route 3 is left out because it targets the next main destination.
              setRoute (6, kEnv2, kMainScan, 1.0f);
              setRoute (1, kVelocity, kMainScan, -0.125f);
              setRoute (3, kModWheel, kMainScan + 1, 0.5f);
          },
          param::aScan, Lines { "> 2: Velocity / -12.5%" } + routeItems (1, false) + Lines { "> 7: Env 2 / 100.0%" } + routeItems (6, false) },
        { "an effect destination outranks the main one: listed under the effect",
          [&] { setRoute (4, kLfo2Source, kMainScan, 0.5f, false, filterFx); }, param::filter1Cutoff,
          Lines { "> 5: LFO 2 / 50.0%" } + routeItems (4, false) },
        { "... and not under its main destination", [&] { setRoute (4, kLfo2Source, kMainScan, 0.5f, false, filterFx); }, param::aScan, {} },
        { "a depth that rounds to nothing has no sign", [&] { setRoute (0, kLfo2Source, kMainScan, -0.0002f); }, param::aScan,
          Lines { "> 1: LFO 2 / 0.0%" } + routeItems (0, false) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A zero source on every route clears what the previous case set.
        for (int r = 0; r < kRouteCount; ++r)
            setPlain (routeFieldParameter (r, RouteField::source), 0.0f);
        c.setUp();

        const auto built = buildMidiLearnMenu (processor, c.parameter);
        // A separator sits between the route sub-menus and the commands only when some route is
        // listed.
        const Lines separator = c.routes.empty() ? Lines {} : Lines { "---" };
        EXPECT_EQ (describe (built.menu), Lines { header (c.parameter) } + c.routes + separator + plainCommands);
        // One route record per listed sub-menu, counted by the lines that start with '>'.
        EXPECT_EQ (static_cast<int> (built.routes.size()), static_cast<int> (std::count_if (c.routes.begin(), c.routes.end(),
                                                                                              [] (const auto& l) { return l[0] == '>'; })));
    }
}

TEST_F (MidiLearnMenuTest, ARouteIsRecordedAsItWasWhenTheMenuWasBuilt)
{
    setRoute (2, kLfo2Source, kMainScan, -0.5f, true);
    const auto built = buildMidiLearnMenu (processor, param::aScan);

    ASSERT_EQ (built.routes.size(), 1u);
    const auto& record = built.routes[0];
    EXPECT_EQ (record.route, 2);
    EXPECT_EQ (record.source, kLfo2Source);
    EXPECT_EQ (record.destination, param::aScan);
    EXPECT_EQ (record.revision, processor.shapeRevision.load());
    EXPECT_TRUE (record.muted);
}

// Each route item is tried on a route that was left alone and on routes changed after the menu
// was built: a changed route keeps every field, and no panel or filter follows the stale choice.
TEST_F (MidiLearnMenuTest, RouteItemsActOnlyWhileTheRouteIsAsListed)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool stale;
    };
    const Case cases[] {
        { "unchanged", [] {}, false },
        { "another source since", [&] { setPlain (routeFieldParameter (2, RouteField::source), kModWheel); }, true },
        { "re-targeted to an effect since", [&] { setPlain (routeFieldParameter (2, RouteField::fxDestination), 1.0f); }, true },
        { "a publication (or a loaded sound) since", [&] { processor.setBank (0, makeEmptyBank()); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Hides any amount panel a previous case opened, so the visibility checks below reflect
        // this case only.
        if (auto* open = KestEditorTestAccess::routeAmountPanel (*editor))
            open->setVisible (false);
        setRoute (2, kLfo2Source, kMainScan, 0.25f);
        // Resets the source filter to id 1 so the stale cases can show that the choice left it
        // there.
        component<juce::ComboBox> ("wireSourceFilter").setSelectedId (1, juce::sendNotificationSync);
        const auto built = buildMidiLearnMenu (processor, param::aScan);
        // Runs after the menu is built, so in a stale case the menu describes a route that no
        // longer matches.
        c.change();
        const auto changed = fields (2);

        // Order matters: set amount opens the panel and show-only sets the filter, the mute is
        // read before remove, and remove runs last because it zeroes the route's source.
        choose (built, 2, Action::setAmount);
        choose (built, 2, Action::showOnlySource);
        choose (built, 2, Action::toggleMute);
        const bool mutedByMenu = routeValue (2, RouteField::mute) > 0.5f;
        // routeMute3 is the button of route 2, numbered from 1 like the menu labels.
        const bool muteButtonOn = component<juce::TextButton> ("routeMute3").getToggleState();
        choose (built, 2, Action::remove);

        if (c.stale)
        {
            EXPECT_EQ (fields (2), changed);
            EXPECT_EQ (component<juce::ComboBox> ("wireSourceFilter").getSelectedId(), 1);
            auto* panel = KestEditorTestAccess::routeAmountPanel (*editor);
            EXPECT_TRUE (panel == nullptr || ! panel->isVisible());
        }
        else
        {
            EXPECT_TRUE (mutedByMenu);
            EXPECT_TRUE (muteButtonOn) << "the route's mute button follows at once";
            EXPECT_EQ (routeValue (2, RouteField::source), 0.0f);
            // The filter's ids run one above the source value, so LFO 2 selects id kLfo2Source +
            // 1.
            EXPECT_EQ (component<juce::ComboBox> ("wireSourceFilter").getSelectedId(), kLfo2Source + 1);
            EXPECT_TRUE (component<juce::TextButton> ("showWiring").getToggleState());
            auto* panel = KestEditorTestAccess::routeAmountPanel (*editor);
            EXPECT_TRUE (panel != nullptr && panel->isVisible());
        }
    }
}

TEST_F (MidiLearnMenuTest, AnItemOfARouteTheMenuDidNotListDoesNothing)
{
    setRoute (2, kLfo2Source, kMainScan, 0.25f);
    setRoute (4, kVelocity, kMainScan + 1, 0.25f);
    const auto built = buildMidiLearnMenu (processor, param::aScan);
    const auto before = fields (4);

    // Route 4 is unlisted because it targets another main destination, the assignment line is
    // absent because nothing is mapped, and kRouteCount is past the last route; none of these may
    // change anything.
    for (const int result : { MidiLearnMenu::itemId (4, Action::remove), MidiLearnMenu::itemId (4, Action::toggleMute),
                              static_cast<int> (MidiLearnMenu::assignmentLine), MidiLearnMenu::itemId (kRouteCount, Action::remove) })
        KestEditorTestAccess::chooseMidiLearnMenuItem (*editor, built, result);

    EXPECT_EQ (fields (4), before);
    EXPECT_EQ (routeValue (2, RouteField::source), static_cast<float> (kLfo2Source));
}

TEST_F (MidiLearnMenuTest, ShiftF10OnAFocusedDialOpensItsMenu)
{
    setRoute (2, kLfo2Source, kMainScan, 0.25f);
    processor.midiMapping[param::aScan].store (330);
    // Put on the desktop and shown so the dial can take keyboard focus and the menu has a window
    // to open from.
    editor->addToDesktop (0);
    editor->setVisible (true);

    // Finds an open popup menu among the desktop's windows by the name "menu".
    const auto findMenuWindow = []() -> juce::Component*
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* window = juce::Desktop::getInstance().getComponent (i); window->getName() == "menu")
                return window;
        return nullptr;
    };
    ASSERT_EQ (findMenuWindow(), nullptr);

    auto& dial = component<ParameterControl> ("aScan").getDial();
    dial.grabKeyboardFocus();
    // keyPressed must report the key as handled; the menu then opens on the message loop, which is
    // pumped next.
    EXPECT_TRUE (dial.keyPressed (juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    auto* window = findMenuWindow();
    ASSERT_NE (window, nullptr);
    juce::StringArray shown;
    // Collects the accessible title of each child of the menu window, to compare in order with the
    // built menu's item texts.
    for (auto* item : window->getChildren())
        if (auto* handler = item->getAccessibilityHandler())
            shown.add (handler->getTitle());

    juce::StringArray expected;
    const auto built = buildMidiLearnMenu (processor, param::aScan);
    for (juce::PopupMenu::MenuItemIterator it (built.menu); it.next();)
        expected.add (it.getItem().text);
    EXPECT_EQ (shown, expected);
    EXPECT_TRUE (shown.contains ("3: LFO 2 / 25.0%"));

    // Dismissing also goes through the message loop, so the loop runs again before checking that
    // the window is gone.
    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (findMenuWindow(), nullptr);
    editor->removeFromDesktop();
}
