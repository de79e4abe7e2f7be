/*
 * Checks the plain-text system report built from a sample rate, a last block size and a plugin
 * wrapper type. The report must be exactly ten lines, each ended by a line feed, with fixed
 * labels. The tests pin the format line for each wrapper and how the rate and block lines read
 * when the audio state is zero, negative, fractional or large.
 */
#include "engine/processor/SystemInfo.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
// The text is split on line feeds with no quote characters, so a trailing line feed leaves an
// empty last entry; eleven entries therefore mean ten lines.
juce::StringArray linesOf (const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens (text, "\n", "");
    return lines;
}

TEST (SystemInfo, TenLinesEachEndedByALineFeed)
{
    const auto text = getSystemInfoText ({ 48000.0, 512, juce::AudioProcessor::wrapperType_VST3 });
    const auto lines = linesOf (text);

    ASSERT_TRUE (text.endsWith ("\n"));
    ASSERT_EQ (lines.size(), 11); // ten lines and the empty rest after the last line feed
    EXPECT_TRUE (lines[10].isEmpty());

    EXPECT_EQ (lines[0], "Korvane 0.19.0");
    EXPECT_TRUE (std::regex_match (lines[1].toStdString(), std::regex ("Source build: [0-9a-f]{16}"))) << lines[1];
    // The date is expected as a three-letter month, a day with no leading zero, a four-digit year
    // and a time in hh:mm:ss.
    EXPECT_TRUE (std::regex_match (lines[2].toStdString(), std::regex ("Compiled: [A-Z][a-z]{2} [1-9][0-9]? [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}"))) << lines[2];
    EXPECT_EQ (lines[3], "Format: VST3");
    EXPECT_EQ (lines[4], "Architecture: 64-bit");
    EXPECT_EQ (lines[5], juce::String ("Host (framework detection): ") + juce::PluginHostType().getHostDescription());
    // The host version is never filled in; the line asks the reader to add it by hand.
    EXPECT_EQ (lines[6], "Host version: unavailable; please include it in your report");
    EXPECT_EQ (lines[7], "OS: " + juce::SystemStats::getOperatingSystemName());
    EXPECT_EQ (lines[8], "Sample rate: 48000 Hz");
    EXPECT_EQ (lines[9], "Last processed block: 512 samples");
}

TEST (SystemInfo, AudioStateLinesShowRateAndBlockOnlyOnceKnown)
{
    struct Case
    {
        double rate;
        int block;
        const char* rateLine;
        const char* blockLine;
    };

    // A rate of 0 or below reads "not running" and a block of 0 or below reads "not yet
    // available", and each is judged on its own, as the 48000 Hz, 0 case shows.
    constexpr Case cases[] {
        { 0.0, 0, "Sample rate: not running", "Last processed block: not yet available" },
        { 48000.0, 0, "Sample rate: 48000 Hz", "Last processed block: not yet available" },
        { 44100.5, 1, "Sample rate: 44100.5 Hz", "Last processed block: 1 samples" },
        { 96000.0, 4096, "Sample rate: 96000 Hz", "Last processed block: 4096 samples" },
        { 768000.0, 64, "Sample rate: 768000 Hz", "Last processed block: 64 samples" },
        { 22050.25, 64, "Sample rate: 22050.2 Hz", "Last processed block: 64 samples" }, // six digits at most
        { -1.0, -1, "Sample rate: not running", "Last processed block: not yet available" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.block);
        // Only the rate and block lines are compared, with the standalone wrapper fixed.
        const auto lines = linesOf (getSystemInfoText ({ c.rate, c.block, juce::AudioProcessor::wrapperType_Standalone }));
        ASSERT_EQ (lines.size(), 11);
        EXPECT_EQ (lines[8], c.rateLine);
        EXPECT_EQ (lines[9], c.blockLine);
    }
}

TEST (SystemInfo, FormatLineNamesTheWrapper)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        const char* line;
    };

    constexpr Case cases[] {
        { juce::AudioProcessor::wrapperType_Standalone, "Format: Standalone" },
        { juce::AudioProcessor::wrapperType_VST3, "Format: VST3" },
        { juce::AudioProcessor::wrapperType_Undefined, "Format: Undefined" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (linesOf (getSystemInfoText ({ 0.0, 0, c.wrapper }))[3], c.line);
}
} // namespace
