#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

// Saved states assembled as text, from the format's description alone: nothing here goes
// through the state writer or the framework's memory-block encoder.
namespace kest::test
{
inline constexpr int kBankSampleCount = 16 * 1024;

// The memory-block text of the values' little-endian bytes, bit by bit.
std::string blockText (const std::vector<float>& values);

// The framework's binary wrapping: magic number, text length, text, a zero byte.
juce::MemoryBlock wrapXml (const std::string& text);

// Shortest text that reads back as the same float.
std::string numberText (float value);

// Distinct, recognisable contents within -1 to 1.
std::vector<float> bankPattern (int seed);
std::vector<float> tablePattern (int seed);

std::string paramChild (const std::string& id, const std::string& value);
std::string bankChild (int index, int frames, const std::vector<float>& samples);
std::string mappingChild (const std::string& parameter, const std::string& cc, const std::string& channel);

using PointTexts = std::array<std::string, 3>;
std::string contourChild (const std::string& index, const std::string& enabled, const std::vector<PointTexts>& points);

// One state: root attributes in order, then children in order.
struct StateDocument
{
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::string> children;

    void setAttribute (const std::string& name, const std::string& value);
    void removeAttribute (const std::string& name);

    // Removes every child whose text starts with the given opening, such as "<Bank index=\"1\"".
    void removeChildren (const std::string& opening);
    void replaceChild (const std::string& opening, const std::string& replacement);

    std::string xml() const;
    juce::MemoryBlock bytes() const;
};

// A complete state of a format version as that version's writer would have left it: the
// version, the tables it carries, banks 0 and 1 (and 2 to 5 from version 5), every parameter
// row of that version at its default value, and from version 10 three default contours.
StateDocument goldenState (int version);

// The parameter count of each format version, 1 to 11.
inline constexpr std::array<int, 11> versionParameterCounts { 44, 75, 94, 97, 133, 151, 163, 175, 282, 288, 343 };
} // namespace kest::test
