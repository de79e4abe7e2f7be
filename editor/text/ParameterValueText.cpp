/*
 * Turns parameter values into display text, and typed text back into values. formatParameterValue
 * tests the index against kinds in a fixed order: detune, the percent list, times, gain,
 * oscillator kinds and LFO rates. Any other index below filter1On gets a bare number, and the rest
 * go to formatFilterOrEffectValue, which falls back to a whole percentage. showsPercentText
 * formats a parameter's default value to learn whether its text is a percentage.
 * parseTypedParameterValue uses that answer to scale a typed number back.
 */
#include "editor/text/ParameterValueText.h"

#include "editor/text/ParameterKinds.h"
#include "engine/ParameterTable.h"

#include <algorithm>
#include <array>

namespace
{
constexpr int kFirstFilterOrEffectParameter = param::filter1On;
constexpr double kPercentPerUnit = 100.0;
constexpr double kMillisecondsPerSecond = 1000.0;
// Below this a frequency shows hundredths, so the slowest modulation rates stay readable.
constexpr double kWholeHertzFrom = 20.0;

// usesPercentDisplay checks membership here; the array size must equal the number of entries.
constexpr std::array<int, 36> kPercentParameters {
    param::aScan, param::aLevel, param::bScan, param::bLevel,
    param::cScan, param::cLevel, param::dScan, param::dLevel,
    param::eScan, param::eLevel, param::fScan, param::fLevel,
    param::ring, param::sub, param::noise,
    param::sustain, param::modSustain, param::mod2Sustain,
    param::depth1, param::depth2, param::depth3, param::depth4, param::depth5, param::depth6,
    param::depth7, param::depth8, param::depth9, param::depth10, param::depth11, param::depth12,
    param::macro1, param::macro2,
    param::lfo1Phase, param::lfo2Phase, param::lfo3Phase,
    param::unisonSpread
};

constexpr std::array<int, 6> kHertzParameters {
    param::filter1Cutoff, param::filter2Cutoff, param::distTone, param::modFxRate,
    param::delayLow, param::delayHigh
};

constexpr std::array<int, 3> kDriveParameters { param::filter1Drive, param::filter2Drive, param::distDrive };
constexpr std::array<int, 2> kSecondsParameters { param::delayTime, param::verbDecay };

template <size_t size>
bool containsIndex (const std::array<int, size>& list, int index) noexcept
{
    return std::find (list.begin(), list.end(), index) != list.end();
}

juce::String number (double value, int decimals)
{
    return juce::String (value, decimals);
}

// Exactly 1.0 goes to seconds: 0.25 gives "250 ms", 1.5 gives "1.50 s".
juce::String formatTime (double seconds)
{
    if (seconds < 1.0)
        return number (seconds * kMillisecondsPerSecond, 0) + " ms";

    return number (seconds, 2) + " s";
}

juce::String formatFilterOrEffectValue (int index, double value)
{
    if (containsIndex (kHertzParameters, index))
        return number (value, value < kWholeHertzFrom ? 2 : 0) + " Hz";

    if (containsIndex (kDriveParameters, index))
        return number (value, 1) + " dB";

    if (containsIndex (kSecondsParameters, index))
        return number (value, 3) + " s";

    if (index == param::verbPre)
        return number (value, 0) + " ms";

    // Any filter or effect parameter not listed above reads as a whole percentage: 0.3 gives
    // "30%".
    return number (value * kPercentPerUnit, 0) + "%";
}
} // namespace

bool usesPercentDisplay (int index) noexcept
{
    return containsIndex (kPercentParameters, index);
}

// The first matching test wins, so the oscillator levels, which are in the percent list, show "%"
// with one decimal before their oscillator kind is checked.
juce::String formatParameterValue (int index, double value)
{
    if (index == param::unisonDetune)
        return number (value, 1) + " ct";

    if (usesPercentDisplay (index))
        return number (value * kPercentPerUnit, 1) + "%";

    if (isTimeParameter (index))
        return formatTime (value);

    if (index == param::gain)
        return number (value, 1) + " dB";

    const int kind = getOscillatorParameterKind (index);

    if (kind == kOscillatorSemitones)
        return number (value, 1) + " st";

    if (containsIndex (lfoRateParameters, index))
        return number (value, 2) + " Hz";

    if (kind == kOscillatorHardSync)
        return number (value, 2) + "x";

    // Unmatched indices below the filters show a bare value with two decimals, for example 0.5
    // gives "0.50".
    if (index < kFirstFilterOrEffectParameter)
        return number (value, 2);

    return formatFilterOrEffectValue (index, value);
}

// This answer tells the parser to divide by 100. For filter and effect parameters it asks the
// formatter and looks for a trailing "%", so no second list has to be kept in step.
bool showsPercentText (int index)
{
    if (usesPercentDisplay (index))
        return true;

    // Which text a filter or effect parameter shows depends on the parameter alone.
    return index >= kFirstFilterOrEffectParameter && index < kNumParameters
        && formatParameterValue (index, parameterTable[(size_t) index].defaultValue).endsWithChar ('%');
}

// For example, "45%" on a percentage parameter gives 45 / 100 = 0.45, and "250 ms" on a time
// parameter gives 0.25. Plain "2" on a time parameter stays 2 seconds.
double parseTypedParameterValue (int index, const juce::String& text)
{
    const double typed = text.getDoubleValue();

    if (showsPercentText (index))
        return typed / kPercentPerUnit;

    if (isTimeParameter (index) && text.containsIgnoreCase ("ms"))
        return typed / kMillisecondsPerSecond;

    return typed;
}
