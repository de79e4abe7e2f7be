/*
 * Feeds the preset browser's list box from libraryEntries. Factory entries come first, and their
 * number is held in factoryEntryCount; rebuildCategoryList then appends the user presets after
 * them. Each filter control rebuilds visibleEntries, a list of indices into libraryEntries, and
 * every list box callback reads rows through those indices. currentEntry is an index into
 * libraryEntries; it is carried across rebuilds by the preset's favorite key. rebuildingList stops
 * a selection made in code from loading a preset. followStores polls the user presets and
 * favorites once every kRefreshHz calls.
 */
#include "editor/KestEditor.h"

#include "editor/library/FavoriteRow.h"
#include "editor/library/PresetTags.h"
#include "editor/look/PanelPainting.h"
#include "editor/theme/ThemeState.h"
#include "library/FactoryCatalogue.h"

#include <algorithm>

namespace
{
// Row painting: the selection's tint and bar, the name line and the category line beneath it,
// both stopping short of the star.
constexpr float kSelectionAlpha = 0.1f;
constexpr float kSelectionCorner = 5.0f;
constexpr float kBarCorner = 1.0f;
constexpr int kTextLeft = 13;
// The name and category lines end 47 pixels short of the row's right edge.
constexpr int kTextRightInset = 47;
constexpr float kNameFontHeight = 12.0f;
constexpr float kCategoryFontHeight = 8.0f;

// Joined with a favorite key, this makes each star's component ID.
constexpr const char* kStarIdPrefix = "favorite-";
constexpr const char* kFavoritesNotSaved = "Could not save favorites. Check folder access.";

bool listedBefore (const juce::String& a, const juce::String& b)
{
    const auto ignoringCase = a.compareIgnoreCase (b);
    // Case is ignored first; a case-sensitive compare decides only between names that differ in
    // case alone. For example, "bass" sorts before "Keys", and "Bass" sorts before "bass" because
    // 'B' is below 'b'.
    return ignoringCase != 0 ? ignoringCase < 0 : a.compare (b) < 0;
}
} // namespace

void KestEditor::setUpLibraryList()
{
    // The first factoryEntryCount entries are the factory ones. rebuildCategoryList cuts the
    // vector back to this count before appending user presets.
    libraryEntries = factoryLibraryEntries();
    factoryEntryCount = static_cast<int> (libraryEntries.size());

    fillCategoryChoice();
    presetCategory.setSelectedId (categoryid::allCategories, juce::dontSendNotification);
    presetCategory.onChange = [this] { rebuildPresetList(); };

    presetTag.addItemList (getPresetTags(), kAllTagsId);
    presetTag.setSelectedId (kAllTagsId, juce::dontSendNotification);
    presetTag.onChange = [this] { rebuildPresetList(); };

    favoritesOnly.onClick = [this] { rebuildPresetList(); };
    randomPreset.onClick = [this] { loadRandomPreset(); };
    previousPreset.onClick = [this] { stepPreset (-1); };
    nextPreset.onClick = [this] { stepPreset (1); };

    presetSearch.onTextChange = [this] { rebuildPresetList(); };
    presetSearch.onReturnKey = [this]
    {
        // Return loads the first visible entry; with an empty list it does nothing.
        if (! visibleEntries.empty())
            loadLibraryEntry (visibleEntries.front());
    };
    // The text is cleared with notification, so onTextChange rebuilds the list.
    presetSearch.onEscapeKey = [this] { presetSearch.setText ({}, true); };
}

// The fixed items and the factory categories; the user categories follow.
void KestEditor::fillCategoryChoice()
{
    presetCategory.clear (juce::dontSendNotification);
    presetCategory.addItem ("Favorites", categoryid::favorites);
    presetCategory.addItem ("User presets", categoryid::userPresets);
    presetCategory.addSeparator();
    presetCategory.addItem ("All categories", categoryid::allCategories);

    // The count is clamped so factoryEnd never passes the vector's end.
    const auto factoryEnd = libraryEntries.begin() + std::min (factoryEntryCount, static_cast<int> (libraryEntries.size()));
    int nextId = categoryid::firstFactoryCategory;

    // A factory category gets an item only if some factory entry uses it. IDs run on from
    // firstFactoryCategory in factoryCategories order, so an unused category takes no ID.
    for (const auto* category : factoryCategories)
        if (std::any_of (libraryEntries.begin(), factoryEnd, [category] (const LibraryEntry& e) { return e.category == category; }))
            presetCategory.addItem (category, nextId++);
}

void KestEditor::rebuildCategoryList()
{
    // The current preset's key and the chosen item's text and ID are captured before
    // fillCategoryChoice clears the combo box and the entries are rebuilt.
    const auto hasCurrent = currentEntry >= 0 && currentEntry < static_cast<int> (libraryEntries.size());
    const auto currentKey = hasCurrent ? favoriteKey (libraryEntries[static_cast<size_t> (currentEntry)]) : juce::String();
    const auto chosenText = presetCategory.getText();
    const auto chosenId = presetCategory.getSelectedId();

    fillCategoryChoice();

    // This drops the previous user entries. Factory entries keep their indices.
    libraryEntries.resize (static_cast<size_t> (factoryEntryCount));
    juce::StringArray userCategories;

    for (const auto& record : userPresetLibrary.getRecords())
    {
        libraryEntries.push_back (userLibraryEntry (record));
        userCategories.addIfNotAlreadyThere (libraryEntries.back().category);
    }

    // The sort makes the IDs firstUserCategory + i follow the order shown.
    std::sort (userCategories.begin(), userCategories.end(), listedBefore);

    for (int i = 0; i < userCategories.size(); ++i)
        presetCategory.addItem (userCategories[i], categoryid::firstUserCategory + i);

    // A fixed or factory ID comes out the same after the refill, so it is kept. A user category is
    // found again by its text, because its ID shifts when another category is added before it:
    // "Pads" at firstUserCategory + 1 becomes + 2 once "Bass" is added. A category that has
    // vanished falls back to User presets.
    if (chosenId < categoryid::firstUserCategory)
    {
        presetCategory.setSelectedId (chosenId, juce::dontSendNotification);
    }
    else
    {
        const auto position = userCategories.indexOf (chosenText);
        presetCategory.setSelectedId (position >= 0 ? categoryid::firstUserCategory + position : categoryid::userPresets,
                                      juce::dontSendNotification);
    }

    if (currentKey.isNotEmpty())
    {
        const auto found = std::find_if (libraryEntries.begin(), libraryEntries.end(),
                                         [&currentKey] (const LibraryEntry& e) { return favoriteKey (e) == currentKey; });
        // If the preset no longer exists, currentEntry becomes -1. With no current key,
        // currentEntry is left as it was.
        currentEntry = found != libraryEntries.end() ? static_cast<int> (found - libraryEntries.begin()) : -1;
    }
}

LibraryFilter KestEditor::currentFilter() const
{
    LibraryFilter filter;
    filter.searchText = presetSearch.getText();
    filter.favoritesToggle = favoritesOnly.getToggleState();
    filter.categoryId = presetCategory.getSelectedId();
    filter.categoryText = presetCategory.getText();
    filter.tagId = presetTag.getSelectedId();
    return filter;
}

void KestEditor::rebuildPresetList()
{
    const auto filter = currentFilter();
    visibleEntries = filterLibrary (libraryEntries, filter, favoritesStore.getKeys());

    // Selecting the current row here must not load it again.
    rebuildingList = true;
    presetBrowser.updateContent();
    presetBrowser.deselectAllRows();

    // A current entry that the filter hides leaves no row selected.
    const auto current = std::find (visibleEntries.begin(), visibleEntries.end(), currentEntry);

    if (current != visibleEntries.end())
        presetBrowser.selectRow (static_cast<int> (current - visibleEntries.begin()));

    rebuildingList = false;

    // The label explains an empty result, and random loading is disabled while nothing is listed.
    emptyListLabel.setText (emptyListText (filter), juce::dontSendNotification);
    emptyListLabel.setVisible (visibleEntries.empty());
    randomPreset.setEnabled (! visibleEntries.empty());

    // The count is painted on the canvas; the list says it to assistive technology.
    presetBrowser.setDescription (presetCountText());
    presetBrowser.repaint();
    canvas.repaint();
}

void KestEditor::toggleFavorite (const LibraryEntry& entry, bool add)
{
    // If the store cannot save, a status message is shown and the list stays as it was.
    if (! favoritesStore.setFavorite (favoriteKey (entry), add))
    {
        statusMessage.setText (kFavoritesNotSaved, juce::dontSendNotification);
        return;
    }

    // Later, so the star that was clicked has finished handling its click before its row is
    // updated.
    juce::MessageManager::callAsync ([safe = SafePointer<KestEditor> (this)]
    {
        if (safe != nullptr)
            safe->rebuildPresetList();
    });
}

// [message thread] Every second: other instances may have saved presets or starred sounds.
void KestEditor::followStores()
{
    // The scans run only on every kRefreshHz-th call, and the counter is reset to zero each time
    // they run.
    if (++refreshTicks < kRefreshHz)
        return;

    refreshTicks = 0;
    const auto presetsChanged = userPresetLibrary.scanUserPresets();

    // Categories are rebuilt before the preset list, so visibleEntries indexes the new
    // libraryEntries.
    if (presetsChanged)
        rebuildCategoryList();

    // Favorites are reloaded on every scan, whether or not the presets changed.
    const auto favoritesChanged = favoritesStore.loadFavorites();

    if (presetsChanged || favoritesChanged)
        rebuildPresetList();
}

int KestEditor::getNumRows()
{
    return static_cast<int> (visibleEntries.size());
}

void KestEditor::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= getNumRows())
        return;

    // The list row is translated through visibleEntries into an index of libraryEntries.
    const auto& entry = libraryEntries[static_cast<size_t> (visibleEntries[static_cast<size_t> (row)])];

    if (selected)
    {
        g.setColour (palette::accent1.withAlpha (kSelectionAlpha));
        // The tint is inset 3 px at each side and 1 px at top and bottom. The bar is 3 px wide and
        // inset 9 px at top and bottom.
        g.fillRoundedRectangle (3.0f, 1.0f, static_cast<float> (width - 6), static_cast<float> (height - 2), kSelectionCorner);
        g.setColour (palette::accent1);
        g.fillRoundedRectangle (3.0f, 9.0f, 3.0f, static_cast<float> (height - 18), kBarCorner);
    }

    drawUiText (g, entry.name, kTextLeft, 5, width - kTextRightInset, 20, kNameFontHeight,
                selected ? palette::accent1 : palette::text, selected);
    drawUiText (g, entry.category.toUpperCase(), kTextLeft, 26, width - kTextRightInset, 12, kCategoryFontHeight,
                palette::textDim, false);
}

juce::Component* KestEditor::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // For a row outside the list, the row's old component is deleted and no component is returned.
    if (row < 0 || row >= getNumRows())
    {
        delete existing;
        return nullptr;
    }

    // A FavoriteRow from an earlier call is reused. Any other component is deleted and replaced.
    auto* rowComponent = dynamic_cast<FavoriteRow*> (existing);

    if (rowComponent == nullptr)
    {
        delete existing;
        rowComponent = new FavoriteRow();
    }

    // The entry is copied because the star's click captures it, so the click acts on this entry
    // even if libraryEntries is rebuilt first.
    const auto entry = libraryEntries[static_cast<size_t> (visibleEntries[static_cast<size_t> (row)])];
    const auto key = favoriteKey (entry);
    const auto isFavorite = favoritesStore.isFavorite (key);
    const auto action = (isFavorite ? "Remove from Favorites: " : "Add to Favorites: ") + entry.name;

    auto& star = rowComponent->star;
    star.setComponentID (kStarIdPrefix + key);
    star.setToggleState (isFavorite, juce::dontSendNotification);
    star.setTooltip (action);
    star.setTitle (action);
    // isFavorite is captured when the row is refreshed, and a click asks for the opposite state.
    // The rebuild that follows a toggle refreshes the row, so the next click sees the new state.
    star.onClick = [this, entry, isFavorite] { toggleFavorite (entry, ! isFavorite); };
    return rowComponent;
}

void KestEditor::selectedRowsChanged (int lastRowSelected)
{
    // Selections made while rebuildPresetList runs are ignored, so re-selecting the current row
    // does not load it again.
    if (rebuildingList || lastRowSelected < 0 || lastRowSelected >= getNumRows())
        return;

    loadLibraryEntry (visibleEntries[static_cast<size_t> (lastRowSelected)]);
}

juce::String KestEditor::getNameForRow (int row)
{
    if (row < 0 || row >= getNumRows())
        return {};

    const auto& entry = libraryEntries[static_cast<size_t> (visibleEntries[static_cast<size_t> (row)])];
    // The row's accessible name is "name, category".
    return entry.name + ", " + entry.category;
}
