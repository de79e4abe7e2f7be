/*
 * Maps between route target menu item ids and a route's stored destination fields, and gives each
 * item its text. An item id is its position plus one. Positions run in order through the main
 * destinations, the extra oscillators C to F with eight words each, the interaction targets, then
 * the filter/FX targets. routeTargetItemForFields checks fx, then interaction, then extra
 * oscillator, then main, so a set fx field takes precedence over the other three.
 */
#include "sounddesign/routing/RouteTargetItems.h"

#include "engine/ParameterTable.h"
#include "engine/routing/ModulationDestinations.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr std::array<const char*, kMainDestinationCount> mainTargetTexts {
    "A / position", "A / bend", "A / asymmetry", "A / sync", "A / fold", "A / phase",
    "B / position", "B / bend", "B / asymmetry", "B / sync", "B / fold", "B / phase",
    "Phase modulation", "Linear FM", "Ring mix", "A / pitch", "B / pitch", "A / level", "B / level",
    "Sub level", "Noise level", "LFO 1 rate", "LFO 2 rate", "LFO 3 rate"
};

constexpr std::array<const char*, 4> extraOscillatorLetters { "C", "D", "E", "F" };
constexpr int kWordsPerOscillator = 8;
constexpr std::array<const char*, kWordsPerOscillator> extraOscillatorWords {
    "position", "bend", "asymmetry", "sync", "fold", "phase", "pitch", "level"
};

constexpr std::array<const char*, kMaxInteractionDestination> interactionTargetTexts {
    "A / extra PM", "A / extra FM", "B / extra PM", "B / extra FM"
};

// A stored field value as the whole number it stands for, inside its range.
int fieldValue (float value, int maximum) noexcept
{
    // Non-finite values give 0. Others are clamped to -1..maximum+1 so the cast cannot overflow,
    // truncated, then clamped to 0..maximum: 3.7 with maximum 5 gives 3, and -0.5 gives 0.
    if (! std::isfinite (value))
        return 0;
    return std::clamp (static_cast<int> (std::clamp (value, -1.0f, static_cast<float> (maximum + 1))), 0, maximum);
}
} // namespace

std::optional<RouteTargetFields> routeTargetFieldsForItem (int itemId) noexcept
{
    const int position = itemId - 1;
    if (position < 0 || position >= kRouteTargetItemCount)
        return std::nullopt;

    return routeTargetFieldsFor (position);
}

int routeTargetItemForFields (float destination, float cfDestination, float interactionDestination, float fxDestination) noexcept
{
    // Any fx value above 0.5 picks at least the first filter/FX item, so 0.7, which truncates to
    // 0, still gives item kFirstFilterFxPosition + 1.
    if (fxDestination > 0.5f)
        return std::max (fieldValue (fxDestination, kMaxFxDestination), 1) + kFirstFilterFxPosition;

    if (const int interaction = fieldValue (interactionDestination, kMaxInteractionDestination); interaction != 0)
        return interaction + kFirstInteractionPosition;

    if (const int cf = fieldValue (cfDestination, kMaxCfDestination); cf != 0)
        return cf + kFirstExtraOscillatorPosition;

    // A main field of 0 gives item 1, so the result is never below 1.
    return fieldValue (destination, kMainDestinationCount - 1) + 1;
}

juce::String routeTargetItemText (int itemId)
{
    const int position = itemId - 1;
    if (position < 0 || position >= kRouteTargetItemCount)
        return {};

    if (position < kFirstExtraOscillatorPosition)
        return mainTargetTexts[static_cast<size_t> (position)];

    if (position < kFirstInteractionPosition)
    {
        const int offset = position - kFirstExtraOscillatorPosition;
        // Offset 10 gives letter index 1 and word index 2: "D / asymmetry".
        return juce::String (extraOscillatorLetters[static_cast<size_t> (offset / kWordsPerOscillator)]) + " / "
               + extraOscillatorWords[static_cast<size_t> (offset % kWordsPerOscillator)];
    }

    if (position < kFirstFilterFxPosition)
        return interactionTargetTexts[static_cast<size_t> (position - kFirstInteractionPosition)];

    // Filter/FX names come from the parameter table through modulationDestinations at the same
    // position.
    return parameterTable[static_cast<size_t> (modulationDestinations[static_cast<size_t> (position)])].name;
}
