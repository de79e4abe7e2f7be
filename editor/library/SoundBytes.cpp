/*
 * Converts between stored sound bytes and the processor's state tree, and stamps a user identity
 * onto a tree. parseSoundBytes checks the size, unwraps the bytes, parses the text and checks the
 * root. soundBytesFromTree goes the other way.
 */
#include "editor/library/SoundBytes.h"

#include "editor/library/FileRoutines.h"
#include "engine/state/BinaryXml.h"
#include "engine/state/StateFormat.h"
#include "library/SoundIdentity.h"

// [message thread]
std::unique_ptr<juce::XmlElement> parseSoundBytes (const juce::MemoryBlock& bytes)
{
    // Size is checked before unwrapping, so an oversized block is never decoded.
    if (static_cast<juce::int64> (bytes.getSize()) > kMaxSoundFileBytes)
        return {};

    const auto text = kest::screenedWrappedText (bytes.getData(), static_cast<int> (bytes.getSize()));

    if (! text.has_value())
        return {};

    // The unwrapped bytes are read as UTF-8; the root check then turns away well-formed XML that
    // is not a state.
    auto xml = juce::parseXML (juce::String::fromUTF8 (text->data(), static_cast<int> (text->size())));

    if (xml == nullptr || ! xml->hasTagName (kest::stateformat::rootType))
        return {};

    return xml;
}

// [message thread]
juce::MemoryBlock soundBytesFromTree (const juce::ValueTree& tree)
{
    juce::MemoryBlock bytes;

    // When createXml gives null, bytes stays empty, which callers treat as failure.
    if (auto xml = tree.createXml())
        kest::copyXmlToBinary (*xml, bytes);

    return bytes;
}

// [message thread]
void setPresetIdentity (juce::ValueTree& tree, const UserPresetRecord& record)
{
    namespace id = kest::identity;
    // All five identity properties are overwritten, so none from an earlier preset survives in the
    // tree.
    tree.setProperty (id::factoryIndex, -1, nullptr);
    tree.setProperty (id::userPresetId, record.id, nullptr);
    tree.setProperty (id::userPresetName, record.name, nullptr);
    tree.setProperty (id::userPresetCategory, record.category, nullptr);
    tree.setProperty (id::userPresetNotes, record.notes, nullptr);
}
