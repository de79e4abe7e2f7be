#include "engine/state/BinaryXml.h"

#include <cstdint>

namespace kest
{
namespace
{
constexpr std::uint32_t kMagicXmlNumber = 0x21324356;
constexpr int kHeaderBytes = 8;   // magic number and text length, both 32-bit little-endian
constexpr int kTerminatorBytes = 1;
} // namespace

void copyXmlToBinary (const juce::XmlElement& xml, juce::MemoryBlock& destination)
{
    {
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int) kMagicXmlNumber);
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    // The length field counts the text without its terminator.
    const auto textLength = (std::uint32_t) destination.getSize() - (std::uint32_t) (kHeaderBytes + kTerminatorBytes);
    static_cast<std::uint32_t*> (destination.getData())[1] = juce::ByteOrder::swapIfBigEndian (textLength);
}

std::unique_ptr<juce::XmlElement> getXmlFromBinary (const void* data, int sizeInBytes)
{
    if (sizeInBytes > kHeaderBytes && juce::ByteOrder::littleEndianInt (data) == kMagicXmlNumber)
    {
        const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (textLength > 0)
            return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (data) + kHeaderBytes,
                                                           juce::jmin (sizeInBytes - kHeaderBytes, textLength)));
    }

    return {};
}
} // namespace kest
