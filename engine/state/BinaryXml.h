#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace kest
{
// The framework's binary wrapping of a state's XML, as its audio processor writes and reads it
// (a magic number, the text length, the single-line UTF-8 text and a terminating zero), here
// so that the state writer needs no processor module.

// The magic number and the text length that open the wrapping, both 32-bit little-endian.
inline constexpr std::uint32_t kXmlMagicNumber = 0x21324356;
inline constexpr int kXmlHeaderBytes = 8;

// Replaces the destination's content with the wrapped XML.
void copyXmlToBinary (const juce::XmlElement& xml, juce::MemoryBlock& destination);

// The XML inside wrapped bytes, or null when they are not wrapped XML.
std::unique_ptr<juce::XmlElement> getXmlFromBinary (const void* data, int sizeInBytes);
} // namespace kest
