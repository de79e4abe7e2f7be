/*
 * Decides which library rows the list shows and what an empty list says. An entry must pass every
 * active test in turn: favourites, user presets only, exact category, tag, then a case-insensitive
 * search over name, category and tags. The answer holds indices into entries, in their order.
 */
#include "editor/library/LibraryFilter.h"

#include "editor/library/PresetTags.h"

namespace
{
bool filtersByCategory (int categoryId)
{
    // The three special choices are not category names, so they never filter by the category text.
    return categoryId != categoryid::allCategories && categoryId != categoryid::favorites
           && categoryId != categoryid::userPresets;
}
} // namespace

std::vector<int> filterLibrary (const std::vector<LibraryEntry>& entries, const LibraryFilter& filter,
                                const juce::StringArray& favoriteKeys)
{
    const auto search = filter.trimmedSearch();
    const auto favoritesOnly = filter.favoritesOnly();
    const auto userOnly = filter.categoryId == categoryid::userPresets;
    // An empty category here lets every category through.
    const auto category = filtersByCategory (filter.categoryId) ? filter.categoryText : juce::String();

    std::vector<int> visible;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];

        if (favoritesOnly && ! favoriteKeys.contains (favoriteKey (entry)))
            continue;
        if (userOnly && entry.userPresetId.isEmpty())
            continue;
        if (category.isNotEmpty() && entry.category != category)
            continue;
        if (! presetMatchesTag (entry.category, entry.name, entry.tags, filter.tagId))
            continue;
        // For example, the search "bass" keeps a row whose name lacks it but whose tags contain
        // "Bass".
        if (search.isNotEmpty() && ! entry.name.containsIgnoreCase (search) && ! entry.category.containsIgnoreCase (search)
            && ! entry.tags.containsIgnoreCase (search))
            continue;

        visible.push_back (static_cast<int> (i));
    }

    return visible;
}

juce::String emptyListText (const LibraryFilter& filter)
{
    const auto noSearch = filter.trimmedSearch().isEmpty();

    // The hints apply only without a search; with search text, an empty list always reads as no
    // match.
    if (filter.favoritesOnly() && noSearch)
        return "Star presets to add favorites";

    if (filter.categoryId == categoryid::userPresets && noSearch)
        return "Use Save patch to add your own sounds";

    return "No matching presets";
}
