#include "engine/processor/SystemInfo.h"

#include <locale>
#include <sstream>

// The build passes the first 16 hex digits of the source revision; a tree built without
// version control reports zeros.
#ifndef KORVANE_SOURCE_BUILD
 #define KORVANE_SOURCE_BUILD "0000000000000000"
#endif

namespace
{
constexpr int kSourceBuildDigits = 16;

constexpr bool isSourceBuildIdentifier (const char* text)
{
    int count = 0;

    for (; text[count] != '\0'; ++count)
        if (! ((text[count] >= '0' && text[count] <= '9') || (text[count] >= 'a' && text[count] <= 'f')))
            return false;

    return count == kSourceBuildDigits;
}

static_assert (isSourceBuildIdentifier (KORVANE_SOURCE_BUILD), "KORVANE_SOURCE_BUILD must be 16 lower-case hex digits");

// __DATE__ pads a single-digit day with a second space; the report separates the month,
// day and year by one space each.
juce::String buildDate()
{
    return juce::String (__DATE__).replace ("  ", " ");
}

// A standard stream's default format: up to six significant digits, no trailing zeros.
// The classic locale keeps a host's grouping or decimal comma out of the report.
juce::String formatSampleRate (double rate)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << rate;
    return juce::String (stream.str());
}
} // namespace

juce::String getSystemInfoText (const SystemInfoInputs& inputs)
{
    const juce::String sampleRate = inputs.runningSampleRate > 0.0
                                        ? formatSampleRate (inputs.runningSampleRate) + " Hz"
                                        : juce::String ("not running");

    const juce::String lastBlock = inputs.lastBlockSize > 0
                                       ? juce::String (inputs.lastBlockSize) + " samples"
                                       : juce::String ("not yet available");

    juce::String text;
    text << JucePlugin_Name " " JucePlugin_VersionString "\n"
         << "Source build: " KORVANE_SOURCE_BUILD "\n"
         << "Compiled: " << buildDate() << " " __TIME__ "\n"
         << "Format: " << juce::AudioProcessor::getWrapperTypeDescription (inputs.wrapperType) << "\n"
         << "Architecture: 64-bit\n"
         << "Host (framework detection): " << juce::PluginHostType().getHostDescription() << "\n"
         << "Host version: unavailable; please include it in your report\n"
         << "OS: " << juce::SystemStats::getOperatingSystemName() << "\n"
         << "Sample rate: " << sampleRate << "\n"
         << "Last processed block: " << lastBlock << "\n";
    return text;
}
