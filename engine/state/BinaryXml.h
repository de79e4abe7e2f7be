#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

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

// The text inside bytes from outside (a host's state, a preset file), found as getXmlFromBinary
// finds it, or nothing when the bytes are not wrapped or the text is not well-formed UTF-8: the
// framework's XML parser can read past the end of malformed UTF-8, so such bytes are read only
// through this, before anything copies or parses the text.
std::optional<std::string_view> screenedWrappedText (const void* data, int sizeInBytes) noexcept;
} // namespace kest
