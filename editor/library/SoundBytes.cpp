#include "editor/library/SoundBytes.h"

#include "editor/library/FileRoutines.h"
#include "engine/state/BinaryXml.h"
#include "engine/state/StateFormat.h"
#include "engine/state/StrictUtf8.h"
#include "library/SoundIdentity.h"

namespace
{
constexpr auto kHeaderBytes = static_cast<size_t> (kest::kXmlHeaderBytes);
} // namespace

// [message thread]
std::unique_ptr<juce::XmlElement> parseSoundBytes (const juce::MemoryBlock& bytes)
{
    const auto size = bytes.getSize();

    if (size <= kHeaderBytes || static_cast<juce::int64> (size) > kMaxSoundFileBytes)
        return {};

    // The framework's XML parser can read past the end of malformed UTF-8, so the text is
    // checked before the framework unwraps it.
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto declared = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (data + 4));

    if (declared <= 0)
        return {};

    const auto textBytes = std::min (size - kHeaderBytes, static_cast<size_t> (declared));

    if (! isStrictUtf8 (data + kHeaderBytes, textBytes))
        return {};

    auto xml = kest::getXmlFromBinary (bytes.getData(), static_cast<int> (size));

    if (xml == nullptr || ! xml->hasTagName (kest::stateformat::rootType))
        return {};

    return xml;
}

// [message thread]
juce::MemoryBlock soundBytesFromTree (const juce::ValueTree& tree)
{
    juce::MemoryBlock bytes;

    if (auto xml = tree.createXml())
        kest::copyXmlToBinary (*xml, bytes);

    return bytes;
}

// [message thread]
void setPresetIdentity (juce::ValueTree& tree, const UserPresetRecord& record)
{
    namespace id = kest::identity;
    tree.setProperty (id::factoryIndex, -1, nullptr);
    tree.setProperty (id::userPresetId, record.id, nullptr);
    tree.setProperty (id::userPresetName, record.name, nullptr);
    tree.setProperty (id::userPresetCategory, record.category, nullptr);
    tree.setProperty (id::userPresetNotes, record.notes, nullptr);
}
