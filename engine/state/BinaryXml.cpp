/*
 * Writes and reads the framework's binary XML wrapping. copyXmlToBinary streams the magic number,
 * a zero length, the single-line text and a zero byte, then patches the length in place.
 * getXmlFromBinary and screenedWrappedText both find the text through the header's length, clamped
 * to the bytes present. screenedWrappedText parses nothing and returns a view only after a strict
 * UTF-8 check.
 */
#include "engine/state/BinaryXml.h"

#include "engine/state/StrictUtf8.h"

#include <algorithm>

namespace kest
{
namespace
{
constexpr int kTerminatorBytes = 1;
} // namespace

void copyXmlToBinary (const juce::XmlElement& xml, juce::MemoryBlock& destination)
{
    {
        // The inner scope ends the stream before the length is patched, so getSize below sees only
        // the bytes written; false makes the stream replace the block's content instead of
        // appending to it.
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int) kXmlMagicNumber);
        // Placeholder for the text length, patched once the written size is known.
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    // The length field counts the text without its terminator.
    const auto textLength = (std::uint32_t) destination.getSize() - (std::uint32_t) (kXmlHeaderBytes + kTerminatorBytes);
    // Second 32-bit word of the header: 100 bytes in all leave 100 - 8 - 1 = 91 text bytes.
    static_cast<std::uint32_t*> (destination.getData())[1] = juce::ByteOrder::swapIfBigEndian (textLength);
}

std::unique_ptr<juce::XmlElement> getXmlFromBinary (const void* data, int sizeInBytes)
{
    if (sizeInBytes > kXmlHeaderBytes && juce::ByteOrder::littleEndianInt (data) == kXmlMagicNumber)
    {
        const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (textLength > 0)
            return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (data) + kXmlHeaderBytes,
                                                           juce::jmin (sizeInBytes - kXmlHeaderBytes, textLength)));
    }

    return {};
}

std::optional<std::string_view> screenedWrappedText (const void* data, int sizeInBytes) noexcept
{
    // The size test comes before any read of the header, so at least nine bytes exist when the
    // magic number is read.
    if (data == nullptr || sizeInBytes <= kXmlHeaderBytes || juce::ByteOrder::littleEndianInt (data) != kXmlMagicNumber)
        return std::nullopt;

    const auto textLength = static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (textLength <= 0)
        return std::nullopt;

    // A stored length larger than the buffer is cut to the bytes after the header, and a zero or
    // negative length has already returned nothing.
    const std::string_view text (static_cast<const char*> (data) + kXmlHeaderBytes,
                                 static_cast<std::size_t> (std::min (sizeInBytes - kXmlHeaderBytes, static_cast<int> (textLength))));

    if (! isStrictUtf8 (text.data(), text.size()))
        return std::nullopt;

    return text;
}
} // namespace kest
