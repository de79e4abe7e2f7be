/*
 * Works out what the editor shows for a sound's state tree, and builds keys and texts from its
 * identity. A sound with a user name is shown by its stored name and category and matched to a
 * user row by identifier. Otherwise the factory index picks a row, with the old names for states
 * saved before editions. An index outside the factory rows is shown as kUserPatchName in both name
 * and category.
 */
#include "editor/library/PatchIdentity.h"

#include "editor/library/LegacyPatchNames.h"
#include "library/SoundIdentity.h"

#include <algorithm>

namespace
{
namespace id = kest::identity;

constexpr const char* kSeparator = "|";
} // namespace

// [message thread]
ShownSound identifySound (const juce::ValueTree& tree, const std::vector<LibraryEntry>& entries, int factoryEntryCount)
{
    ShownSound shown;

    if (isUserSound (tree))
    {
        const auto presetId = tree[id::userPresetId].toString();
        shown.name = tree[id::userPresetName].toString().substring (0, UserPresetRecord::kMaxNameLength);
        shown.category = kUserCategoryPrefix + tree[id::userPresetCategory].toString().substring (0, UserPresetRecord::kMaxCategoryLength);

        // User rows follow the factory rows, so the search starts at factoryEntryCount, clamped at
        // 0. With no matching identifier, shown.entry stays as constructed.
        for (size_t i = static_cast<size_t> (std::max (factoryEntryCount, 0)); i < entries.size(); ++i)
            if (entries[i].userPresetId == presetId)
            {
                shown.entry = static_cast<int> (i);
                break;
            }

        return shown;
    }

    // A tree without a factory index reads as 0, the first built-in program.
    const int index = tree.getProperty (id::factoryIndex, 0);

    if (index < 0 || index >= factoryEntryCount || index >= static_cast<int> (entries.size()))
    {
        shown.name = kUserPatchName;
        shown.category = kUserPatchName;
        return shown;
    }

    const int revision = tree.getProperty (id::factoryRevision, 0);
    const auto legacyName = legacyPatchName (index);

    // For example, index 70 saved with revision 0 shows "Alien Conveyor" in kLegacyPatchCategory
    // and links no row. The same index with a revision shows the current catalogue row.
    if (revision == 0 && legacyName.isNotEmpty())
    {
        shown.name = legacyName;
        shown.category = kLegacyPatchCategory;
        return shown;
    }

    const auto& entry = entries[static_cast<size_t> (index)];
    shown.entry = index;
    shown.name = entry.name;
    shown.category = entry.category;
    return shown;
}

juce::String patchIdentityText (const juce::ValueTree& tree)
{
    // Joins index, identifier, name, category and notes with "|". A missing index reads as 0 and
    // other missing fields as empty text.
    return tree.getProperty (id::factoryIndex, 0).toString() + kSeparator
           + tree[id::userPresetId].toString() + kSeparator + tree[id::userPresetName].toString() + kSeparator
           + tree[id::userPresetCategory].toString() + kSeparator + tree[id::userPresetNotes].toString();
}

PatchIdentityProperties patchIdentityProperties (const juce::ValueTree& tree)
{
    return { tree[id::factoryIndex], tree[id::userPresetId], tree[id::userPresetName], tree[id::userPresetCategory],
             tree[id::userPresetNotes] };
}

bool sameIdentityProperties (const PatchIdentityProperties& a, const PatchIdentityProperties& b) noexcept
{
    // equalsWithSameType also counts a change of type, so 5 as a number and "5" as text differ.
    return std::equal (a.begin(), a.end(), b.begin(), [] (const juce::var& x, const juce::var& y) { return x.equalsWithSameType (y); });
}

bool isUserSound (const juce::ValueTree& tree)
{
    // Only the name decides; an identifier alone does not make a user sound.
    return tree[id::userPresetName].toString().isNotEmpty();
}

juce::String patchTitleText (const juce::String& name, bool edited)
{
    return edited ? name + "  *" : name;
}

juce::String patchCategoryLine (const juce::String& category, bool edited, bool userSound)
{
    const auto upper = category.toUpperCase();

    // Edited wins over the local or factory tag. For example, "Bass" while edited gives "BASS  /
    // EDITED".
    if (edited)
        return upper + "  /  EDITED";

    if (userSound || category == kUserPatchName)
        return upper + "  /  LOCAL";

    return upper + "  /  FACTORY";
}
