/*
 * Keeps the list of user presets in a shared folder and adds new ones. scanUserPresets lists the
 * preset files and re-reads only those whose time or size changed. saveUserPreset validates the
 * text and the sound, takes the store lock, and rescans. It then picks a free name and file,
 * strips editor-only state and writes. readPresetSound loads one preset back by identifier,
 * checking the identifier stored inside.
 */
#include "editor/library/UserPresetLibrary.h"

#include "editor/UserDataFolder.h"
#include "editor/library/FileRoutines.h"
#include "editor/library/SoundBytes.h"
#include "editor/library/StoreLock.h"
#include "engine/state/StateFormat.h"
#include "library/SoundIdentity.h"

#include <algorithm>

namespace
{
constexpr const char* kPresetExtension = ".kest";
constexpr int kIdLength = 32;

const juce::String kBadName = "Enter a name of 1-80 characters.";
const juce::String kBadCategory = "Category must be at most 40 characters.";
const juce::String kBadNotes = "Notes must be at most 4096 characters.";
const juce::String kBadSound = "Invalid sound data.";
const juce::String kBusy = "The library is busy. Please try again.";
const juce::String kNoFolder = "Cannot create the user preset folder.";
const juce::String kTooLarge = "Sound file is too large.";
const juce::String kWriteFailed = "Could not save the preset. Your existing sounds are unchanged.";

bool isPresetId (const juce::String& id)
{
    // Exactly 32 characters from lower-case hex digits, so upper-case or dashed forms are refused.
    return id.length() == kIdLength && id.containsOnly ("0123456789abcdef");
}

bool holdsLineBreakOrTab (const juce::String& text)
{
    return text.containsAnyOf ("\r\n\t");
}

bool isValid (const UserPresetRecord& record)
{
    using L = UserPresetRecord;
    // The identifier inside must equal the file name, so a preset file copied or renamed under
    // another name is left out. Name and category must not be blank.
    return isPresetId (record.id)
        && record.id == record.file.getFileNameWithoutExtension()
        && record.name.trim().isNotEmpty() && record.name.length() <= L::kMaxNameLength
        && record.category.trim().isNotEmpty() && record.category.length() <= L::kMaxCategoryLength
        && record.notes.length() <= L::kMaxNotesLength;
}

bool listedBefore (const UserPresetRecord& a, const UserPresetRecord& b)
{
    // Names compare ignoring case and ties fall to the identifier, so equal names still get a
    // fixed order.
    const auto byName = a.name.compareIgnoreCase (b.name);
    return byName != 0 ? byName < 0 : a.id < b.id;
}

bool sameListing (const UserPresetRecord& a, const UserPresetRecord& b)
{
    // Time and size are included, so a rewritten file counts as a change even when its text fields
    // are the same.
    return a.id == b.id && a.name == b.name && a.category == b.category && a.notes == b.notes
        && a.modificationTime == b.modificationTime && a.fileSize == b.fileSize;
}

// A version 4 identifier without its separators: 32 lower-case hexadecimal digits.
juce::String newPresetId()
{
    return juce::Uuid().toString().toLowerCase();
}
} // namespace

// A default-constructed File is the empty folder that selects the default.
UserPresetLibrary::UserPresetLibrary (const juce::File& overrideFolder)
    : folder (overrideFolder == juce::File() ? defaultFolder() : overrideFolder)
{
    scanUserPresets();
}

juce::File UserPresetLibrary::defaultFolder()
{
    return userDataFolder().getChildFile ("User Presets");
}

UserPresetLibrary::CachedRead UserPresetLibrary::readPresetFile (const juce::File& file, juce::int64 modificationTime,
                                                                 juce::int64 fileSize) const
{
    CachedRead result;
    result.record.file = file;
    result.record.modificationTime = modificationTime;
    result.record.fileSize = fileSize;

    juce::MemoryBlock bytes;

    // Empty or oversized files are not read; the result still comes back with valid false, so it
    // is cached and skipped until it changes.
    if (fileSize < 1 || fileSize > kMaxSoundFileBytes || ! readFileLimited (file, bytes))
        return result;

    const auto xml = parseSoundBytes (bytes);

    if (xml == nullptr)
        return result;

    const auto tree = juce::ValueTree::fromXml (*xml);
    namespace id = kest::identity;
    // Missing properties read as empty strings, which isValid rejects.
    result.record.id = tree[id::userPresetId].toString();
    result.record.name = tree[id::userPresetName].toString();
    result.record.category = tree[id::userPresetCategory].toString();
    result.record.notes = tree[id::userPresetNotes].toString();
    result.valid = isValid (result.record);
    return result;
}

bool UserPresetLibrary::scanUserPresets()
{
    std::vector<UserPresetRecord> newRecords;
    std::map<juce::String, CachedRead> newCache;

    // A missing folder simply lists nothing; subfolders are not searched.
    const auto files = folder.isDirectory()
        ? folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + kPresetExtension)
        : juce::Array<juce::File>();

    for (const auto& file : files)
    {
        const auto path = file.getFullPathName();
        const auto modificationTime = file.getLastModificationTime().toMilliseconds();
        const auto fileSize = file.getSize();

        const auto cached = cache.find (path);
        // A cached read is reused only when path, time and size all match.
        const bool unchanged = cached != cache.end()
            && cached->second.record.modificationTime == modificationTime
            && cached->second.record.fileSize == fileSize;

        auto read = unchanged ? cached->second : readPresetFile (file, modificationTime, fileSize);

        if (read.valid)
            newRecords.push_back (read.record);

        // newCache gets only files present now, so entries for deleted files drop out.
        newCache[path] = std::move (read);
    }

    std::sort (newRecords.begin(), newRecords.end(), listedBefore);

    // The four-iterator form also compares lengths, so an added or removed preset counts as a
    // change.
    const bool changed = ! std::equal (newRecords.begin(), newRecords.end(), records.begin(), records.end(), sameListing);
    records = std::move (newRecords);
    cache = std::move (newCache);
    return changed;
}

juce::String UserPresetLibrary::uniqueName (const juce::String& requested) const
{
    const auto taken = [this] (const juce::String& candidate)
    {
        return std::any_of (records.begin(), records.end(),
                            [&] (const UserPresetRecord& r) { return r.name.equalsIgnoreCase (candidate); });
    };

    auto candidate = requested;

    // Example: "Lead" and "Lead (2)" taken gives "Lead (3)". Each try is built from the request,
    // cut so name plus suffix stays within 80: an 80-character name keeps its first 76 before "
    // (2)".
    for (int k = 2; taken (candidate); ++k)
    {
        const auto suffix = " (" + juce::String (k) + ")";
        candidate = requested.substring (0, UserPresetRecord::kMaxNameLength - suffix.length()) + suffix;
    }

    return candidate;
}

juce::File UserPresetLibrary::unusedPresetFile (juce::String& id) const
{
    for (;;)
    {
        // Written through the reference on each try, so the caller ends with the identifier of the
        // returned file.
        id = newPresetId();
        const auto file = folder.getChildFile (id + kPresetExtension);

        if (! file.exists())
            return file;
    }
}

juce::String UserPresetLibrary::saveUserPreset (const juce::MemoryBlock& stateBytes, juce::String name,
                                                juce::String category, juce::String notes, UserPresetRecord& saved)
{
    // Limits apply to the trimmed text; notes may hold line breaks and tabs, name and category may
    // not.
    name = name.trim();
    category = category.trim();
    notes = notes.trim();

    if (name.isEmpty() || name.length() > UserPresetRecord::kMaxNameLength || holdsLineBreakOrTab (name))
        return kBadName;

    // An empty category takes the default before the length check, which the default passes.
    if (category.isEmpty())
        category = UserPresetRecord::kDefaultCategory;

    if (category.length() > UserPresetRecord::kMaxCategoryLength || holdsLineBreakOrTab (category))
        return kBadCategory;

    if (notes.length() > UserPresetRecord::kMaxNotesLength)
        return kBadNotes;

    // Parsed before the lock is taken, so bad bytes fail without waiting on other instances.
    const auto xml = parseSoundBytes (stateBytes);

    if (xml == nullptr)
        return kBadSound;

    // Held from before the re-scan until the file is written, so two instances saving at once
    // see each other's names and identifiers.
    const StoreLock lock (kLockPrefix, folder);

    if (! lock.isHeld())
        return kBusy;

    if (! folder.createDirectory().wasOk())
        return kNoFolder;

    // Rescanned under the lock, so the name and identifier chosen next account for files others
    // just wrote.
    scanUserPresets();

    UserPresetRecord record;
    record.name = uniqueName (name);
    record.category = category;
    record.notes = notes;
    record.file = unusedPresetFile (record.id);

    auto tree = juce::ValueTree::fromXml (*xml);
    tree.removeProperty (kest::stateformat::uiScaleAttribute, nullptr);

    // Walking from the last child down keeps the indices still to visit valid after each removal.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (kest::stateformat::mappingType))
            tree.removeChild (i, nullptr);

    setPresetIdentity (tree, record);
    const auto bytes = soundBytesFromTree (tree);

    // Checked again after stamping, since the identity, notes included, adds to the size.
    if (bytes.isEmpty() || static_cast<juce::int64> (bytes.getSize()) > kMaxSoundFileBytes)
        return kTooLarge;

    // The target file did not exist, so a failed write leaves existing presets untouched.
    if (! writeFileBytes (record.file, bytes))
        return kWriteFailed;

    // saved is filled only on success; the rescan lists the new preset.
    saved = record;
    scanUserPresets();
    return {};
}

bool UserPresetLibrary::readPresetSound (const juce::String& id, juce::MemoryBlock& bytes) const
{
    // Cleared first so every false return leaves bytes empty.
    bytes.reset();

    // The identifier is checked before a path is built from it, so only 32-hex names are opened.
    if (! isPresetId (id) || ! readFileLimited (folder.getChildFile (id + kPresetExtension), bytes))
        return false;

    const auto xml = parseSoundBytes (bytes);

    // A mismatch means the file now holds another preset; its bytes are dropped.
    if (xml == nullptr || xml->getStringAttribute (kest::identity::userPresetId) != id)
    {
        bytes.reset();
        return false;
    }

    return true;
}
