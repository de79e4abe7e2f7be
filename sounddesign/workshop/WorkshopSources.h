#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// The seven sources the modulation workshop edits, by modulation slot: LFO 1 to 3, the
// sequencer, modulation envelopes 1 and 2 and the amplitude envelope. Constant data and pure
// look-ups, no processor.
inline constexpr int kWorkshopSlotCount = 7;
inline constexpr int kWorkshopLfoCount = 3;
inline constexpr int kWorkshopSequencerSlot = 3;
inline constexpr int kWorkshopAmpEnvelopeSlot = 6;
inline constexpr int kWorkshopToolCount = 6;
inline constexpr int kWorkshopStarterCount = 3;
// A modulation envelope's loop start and end keep this much apart, so a loop never has zero
// length; a loop end saved at or below its start is saved this far beyond it, the same loop to
// the ear.
inline constexpr float kWorkshopLoopGap = 0.001f;
// Above this an LFO's playback mode parameter is 3, "One shot".
inline constexpr float kWorkshopOneShotThreshold = 2.5f;

enum class WorkshopGroup
{
    lfo,
    sequencer,
    envelope
};

struct WorkshopSourceRow
{
    const char* name;  // the source combo's item and the workshop's accessible title
    int routeSource;   // the ModulationSource its routes use; 0 when it cannot be routed
    const char* title; // the heading above the graph
};

extern const std::array<WorkshopSourceRow, kWorkshopSlotCount> workshopSources;

constexpr int clampWorkshopSlot (int slot) noexcept
{
    return slot < 0 ? 0 : (slot >= kWorkshopSlotCount ? kWorkshopSlotCount - 1 : slot);
}

constexpr bool isLfoSlot (int slot) noexcept { return slot >= 0 && slot < kWorkshopLfoCount; }

// LFOs and the sequencer own a 32-value shape table; the envelopes none.
constexpr bool hasShapeTable (int slot) noexcept { return slot >= 0 && slot <= kWorkshopSequencerSlot; }

WorkshopGroup workshopGroupOf (int slot) noexcept;

// The choices of "lfo1Clock" to "lfo3Clock" and of "seqClock", in value order.
extern const juce::StringArray lfoClockNames;
extern const juce::StringArray sequenceClockNames;

// The parameters the workshop edits for a source and records in its history, in order.
std::vector<int> getEditSettingList (int slot);

// The settings a modulation preset stores: the edit list without the legato setting, which all
// LFOs (or all envelopes) share and which therefore belongs to no single source.
std::vector<int> getPresetSettingList (int slot);

// The parameters of an envelope slot (4, 5 or 6; others are clamped into that range).
struct WorkshopEnvelopeParameters
{
    int attack, decay, sustain, release;
    int attackCurve, decayCurve, releaseCurve;
    int loop, loopStart, loopEnd; // -1: the amplitude envelope does not loop
};
const WorkshopEnvelopeParameters& envelopeOf (int slot) noexcept;

// The LFO playback mode parameter of an LFO slot; its value 3 plays the cycle once.
int lfoModeParameter (int slot) noexcept;
int lfoClockParameter (int slot) noexcept;

// The sequencer's per-step settings of step 0 to 31.
int sequencerGateParameter (int step) noexcept;
int sequencerChanceParameter (int step) noexcept;
int sequencerTieParameter (int step) noexcept;

// The matching limit of a modulation envelope's loop start or end, or -1 for any other parameter.
int loopEndOfStart (int parameter) noexcept;
int loopStartOfEnd (int parameter) noexcept;

// One setting control of the workshop: a slider when it has no choices, else a choice box
// whose item k stands for the value minimum + k - 1.
struct WorkshopControlRow
{
    juce::String caption;
    int parameter;
    juce::StringArray choices;
};

// The controls of a source in creation order; the sequencer's last three edit selectedStep.
std::vector<WorkshopControlRow> getWorkshopControlRows (int slot, int selectedStep);

// The six tool buttons' texts (the envelopes use only the first), the three starters and the
// description under the graph (the LFOs' depends on the mode and comes from elsewhere).
std::array<juce::String, kWorkshopToolCount> getToolTexts (int slot);
std::array<juce::String, kWorkshopStarterCount> getStarterNames (int slot);
juce::String getSourceDescription (int slot);

// The LFO description in each mode.
extern const char* const lfoDrawingDescription;
extern const char* const lfoBreakpointDescription;
