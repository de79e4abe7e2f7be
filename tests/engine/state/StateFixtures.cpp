/*
 * Builds saved-state bytes by hand for the state tests. Float vectors become memory-block text,
 * and StateDocument concatenates attribute and child texts into a Korvane root element. wrapXml
 * then adds the binary header and the zero terminator. goldenState combines these into a full
 * state for one format version, with a fixed attribute order, child order and per-version counts.
 * Tests edit its attributes by name and its children by opening prefix before calling bytes().
 * Nothing is escaped along the way, so a test can place raw or malformed text exactly where it
 * wants it.
 */
#include "StateFixtures.h"

#include "engine/ParameterTable.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace kest::test
{
std::string blockText (const std::vector<float>& values)
{
    // Each float adds its four bytes, least significant first, so 32 floats give 128 bytes and a
    // full bank of 16384 floats gives 65536 bytes.
    std::vector<std::uint8_t> bytes;
    for (const float value : values)
    {
        const auto bits = std::bit_cast<std::uint32_t> (value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back (static_cast<std::uint8_t> (bits >> shift));
    }

    static constexpr const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const std::size_t bitCount = bytes.size() * 8;
    // The text starts with the byte count and a dot, for example "128." for a table of 32 floats.
    std::string text = std::to_string (bytes.size()) + ".";

    // The group count is rounded up: 1024 bits give 171 characters, and the last of them holds
    // only four real bits.
    for (std::size_t j = 0; j < (bitCount + 5) / 6; ++j)
    {
        int value = 0;
        for (std::size_t b = 0; b < 6; ++b)
        {
            const auto k = 6 * j + b;
            // Bit k comes from byte k/8 at position k%8, lowest bit first, and lands at bit b of
            // the six-bit group; bits past the end count as zero, which pads the final group.
            if (k < bitCount && ((bytes[k / 8] >> (k % 8)) & 1) != 0)
                value |= 1 << b;
        }
        text += alphabet[value];
    }

    return text;
}

juce::MemoryBlock wrapXml (const std::string& text)
{
    juce::MemoryBlock block;
    const auto length = static_cast<std::uint32_t> (text.size());
    // Four fixed bytes come first, then the text length as a little-endian 32-bit count that does
    // not include the trailing zero byte.
    const std::uint8_t header[] = { 0x56, 0x43, 0x32, 0x21,
                                    static_cast<std::uint8_t> (length), static_cast<std::uint8_t> (length >> 8),
                                    static_cast<std::uint8_t> (length >> 16), static_cast<std::uint8_t> (length >> 24) };
    block.append (header, sizeof (header));
    block.append (text.data(), text.size());
    const char zero = 0;
    block.append (&zero, 1);
    return block;
}

std::string numberText (float value)
{
    char text[32] {};
    // std::to_chars without a format gives the shortest text that parses back to the same float,
    // and 32 bytes is more than any float needs.
    const auto result = std::to_chars (std::begin (text), std::end (text), value);
    return std::string (text, result.ptr);
}

std::vector<float> bankPattern (int seed)
{
    std::vector<float> samples (kBankSampleCount);
    for (int n = 0; n < kBankSampleCount; ++n)
        samples[static_cast<size_t> (n)] = static_cast<float> ((n * 37 + seed * 101) % 2001 - 1000) / 1000.0f;
    return samples;
}

std::vector<float> tablePattern (int seed)
{
    std::vector<float> values (32);
    for (int i = 0; i < 32; ++i)
        values[static_cast<size_t> (i)] = static_cast<float> ((i + seed) % 32 - 16) / 16.0f;
    return values;
}

std::string paramChild (const std::string& id, const std::string& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

std::string bankChild (int index, int frames, const std::vector<float>& samples)
{
    return "<Bank index=\"" + std::to_string (index) + "\" frames=\"" + std::to_string (frames)
           + "\" samples=\"" + blockText (samples) + "\"/>";
}

std::string mappingChild (const std::string& parameter, const std::string& cc, const std::string& channel)
{
    return "<MidiMapping parameter=\"" + parameter + "\" cc=\"" + cc + "\" channel=\"" + channel + "\"/>";
}

std::string contourChild (const std::string& index, const std::string& enabled, const std::vector<PointTexts>& points)
{
    std::string text = "<Breakpoints enabled=\"" + enabled + "\" index=\"" + index + "\">";
    for (const auto& point : points)
        text += "<Point x=\"" + point[0] + "\" y=\"" + point[1] + "\" curve=\"" + point[2] + "\"/>";
    return text + "</Breakpoints>";
}

void StateDocument::setAttribute (const std::string& name, const std::string& value)
{
    for (auto& attribute : attributes)
    {
        // An existing name keeps its position and takes the new value; a new name is appended, and
        // this order is the order xml() writes.
        if (attribute.first == name)
        {
            attribute.second = value;
            return;
        }
    }

    attributes.emplace_back (name, value);
}

void StateDocument::removeAttribute (const std::string& name)
{
    // Every attribute with this name is removed, including duplicates pushed in directly.
    std::erase_if (attributes, [&name] (const auto& attribute) { return attribute.first == name; });
}

void StateDocument::removeChildren (const std::string& opening)
{
    // Matching is by text prefix, so an opening should end with the closing quote, as in "<PARAM
    // id=\"gain\"", or it would also match longer ids that start the same way.
    std::erase_if (children, [&opening] (const std::string& child) { return child.starts_with (opening); });
}

void StateDocument::replaceChild (const std::string& opening, const std::string& replacement)
{
    // Every child with the prefix is replaced, not only the first one.
    for (auto& child : children)
        if (child.starts_with (opening))
            child = replacement;
}

std::string StateDocument::xml() const
{
    // Attribute values and child texts go in exactly as given, with no escaping.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Korvane";
    for (const auto& [name, value] : attributes)
        text += " " + name + "=\"" + value + "\"";

    // A root with no children is written self-closing.
    if (children.empty())
        return text + "/>";

    text += ">";
    for (const auto& child : children)
        text += child;
    return text + "</Korvane>";
}

juce::MemoryBlock StateDocument::bytes() const
{
    return wrapXml (xml());
}

StateDocument goldenState (int version)
{
    StateDocument document;
    document.setAttribute ("version", std::to_string (version));

    const char* tables[] = { "lfo", "lfo2", "lfo3", "lfo4" };
    // Version 1 carries one table, version 2 carries three, and version 3 on carry all four, which
    // matches the rows checked in StateMigrationTest.
    const int tableCount = version >= 3 ? 4 : (version >= 2 ? 3 : 1);
    for (int slot = 0; slot < tableCount; ++slot)
        document.setAttribute (tables[slot], blockText (tablePattern (slot)));

    // Only versions 1 to 11 are valid; any other version indexes outside the count array.
    const int parameterCount = versionParameterCounts[static_cast<size_t> (version - 1)];
    for (int row = 0; row < parameterCount; ++row)
    {
        const auto& spec = parameterTable[static_cast<size_t> (row)];
        // Rows are written in table order, each at its default value in its shortest text.
        document.children.push_back (paramChild (spec.id, numberText (spec.defaultValue)));
    }

    // From version 10 on, three disabled contours with indices 0 to 2 are added, each a flat line
    // from x 0 to x 1.
    if (version >= 10)
        for (const char* index : { "0", "1", "2" })
            document.children.push_back (contourChild (index, "0", { { "0", "0", "0" }, { "1", "0", "0" } }));

    // Each bank has four frames and a pattern seeded by its own index.
    const int bankCount = version >= 5 ? 6 : 2;
    for (int index = 0; index < bankCount; ++index)
        document.children.push_back (bankChild (index, 4, bankPattern (index)));

    return document;
}
} // namespace kest::test
