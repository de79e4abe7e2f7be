/*
 * Maps each workshop slot to its parameter indices, captions, choice names, tool texts, starter
 * names and help text. workshopGroupOf picks a slot's group, and the lookups switch on it. Slots
 * are clamped by clampWorkshopSlot or inside lfoOf and envelopeOf, so a slot out of range falls
 * back to an edge row. getEditSettingList fixes the order of a source's settings, and
 * getPresetSettingList removes the shared retrigger settings from it, so presets hold values in
 * that same order.
 */
#include "sounddesign/workshop/WorkshopSources.h"

#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"

#include <algorithm>

namespace
{
// Step count of the sequencer; each per-step setting (gate, probability, tie) has this many
// consecutive parameter indices.
constexpr int kSequencerSteps = 32;

// The rows of one source's settings that differ between the three LFOs or the three envelopes.
struct LfoParameters
{
    int rate, clock, mode, phase;
};

constexpr std::array<LfoParameters, kWorkshopLfoCount> lfoParameters { {
    { param::lfoRate, param::lfo1Clock, param::lfo1Mode, param::lfo1Phase },
    { param::lfo2Rate, param::lfo2Clock, param::lfo2Mode, param::lfo2Phase },
    { param::lfo3Rate, param::lfo3Clock, param::lfo3Mode, param::lfo3Phase },
} };

// Slots 4, 5 and 6.
constexpr std::array<WorkshopEnvelopeParameters, 3> workshopEnvelopeParameters { {
    { param::modAttack, param::modDecay, param::modSustain, param::modRelease,
      param::env1AttackCurve, param::env1DecayCurve, param::env1ReleaseCurve,
      param::env1Loop, param::env1LoopStart, param::env1LoopEnd },
    { param::mod2Attack, param::mod2Decay, param::mod2Sustain, param::mod2Release,
      param::env2AttackCurve, param::env2DecayCurve, param::env2ReleaseCurve,
      param::env2Loop, param::env2LoopStart, param::env2LoopEnd },
    { param::attack, param::decay, param::sustain, param::release,
      param::ampAttackCurve, param::ampDecayCurve, param::ampReleaseCurve,
      -1, -1, -1 },
} };

// envelopeOf subtracts this, so slot 4 reads row 0. The clamp sends other slots to row 0 or 2:
// slot 9 reads the amp envelope's row.
constexpr int kFirstEnvelopeSlot = 4;


const LfoParameters& lfoOf (int slot) noexcept
{
    // The clamp keeps a non-LFO slot inside the table; slot 5 would read the third LFO's row.
    return lfoParameters[static_cast<size_t> (std::clamp (slot, 0, kWorkshopLfoCount - 1))];
}

juce::StringArray stepCountNames()
{
    juce::StringArray names;
    // Choice names "1" to "32", in order, for the steps setting.
    for (int steps = 1; steps <= kSequencerSteps; ++steps)
        names.add (juce::String (steps));
    return names;
}
} // namespace

// Rows in slot order: the first three are the LFOs, then the sequencer, then the three envelopes.
const std::array<WorkshopSourceRow, kWorkshopSlotCount> workshopSources { {
    { "LFO 1", 1, "LFO / MOTION EDITOR" },
    { "LFO 2", 5, "LFO / MOTION EDITOR" },
    { "LFO 3", 6, "LFO / MOTION EDITOR" },
    { "Sequencer", 13, "SEQUENCER / STEP EDITOR" },
    { "Mod envelope 1", 2, "MODULATION / ENVELOPE EDITOR" },
    { "Mod envelope 2", 14, "MODULATION / ENVELOPE EDITOR" },
    { "Amp envelope", 0, "AMPLITUDE / ENVELOPE EDITOR" },
} };

const juce::StringArray lfoClockNames { "Free Hz", "2 bars", "1 bar", "1/2", "1/4", "1/8 dotted", "1/8", "1/8 triplet", "1/16", "1/32" };

const juce::StringArray sequenceClockNames { "2 bars / step", "1 bar / step", "1/2 / step", "1/4 / step", "1/8 dotted",
                                             "1/8 / step", "1/8 triplet", "1/16 / step", "1/32 / step" };

const char* const lfoDrawingDescription =
    "Draw 32 samples, or convert to editable breakpoints. Tempo determines cycle length; phase and playback settings are retained.";
const char* const lfoBreakpointDescription =
    "Click to add/select; drag to move; right-click/Delete removes an interior point. Time / Value / Curve below; purple selects, amber plays.";

WorkshopGroup workshopGroupOf (int slot) noexcept
{
    if (isLfoSlot (slot))
        return WorkshopGroup::lfo;

    return slot == kWorkshopSequencerSlot ? WorkshopGroup::sequencer : WorkshopGroup::envelope;
}

const WorkshopEnvelopeParameters& envelopeOf (int slot) noexcept
{
    return workshopEnvelopeParameters[static_cast<size_t> (std::clamp (slot - kFirstEnvelopeSlot, 0, 2))];
}

int lfoModeParameter (int slot) noexcept { return lfoOf (slot).mode; }
int lfoClockParameter (int slot) noexcept { return lfoOf (slot).clock; }

// Adding the clamped step assumes consecutive indices per kind; step 40 maps to seqGate1 + 31.
int sequencerGateParameter (int step) noexcept { return param::seqGate1 + std::clamp (step, 0, kSequencerSteps - 1); }
int sequencerChanceParameter (int step) noexcept { return param::seqChance1 + std::clamp (step, 0, kSequencerSteps - 1); }
int sequencerTieParameter (int step) noexcept { return param::seqTie1 + std::clamp (step, 0, kSequencerSteps - 1); }

// Pairs loop start with loop end for the two mod envelopes. Any other parameter gives -1,
// including the amp envelope's, which has no loop.
int loopEndOfStart (int parameter) noexcept
{
    if (parameter == param::env1LoopStart)
        return param::env1LoopEnd;

    return parameter == param::env2LoopStart ? param::env2LoopEnd : -1;
}

int loopStartOfEnd (int parameter) noexcept
{
    if (parameter == param::env1LoopEnd)
        return param::env1LoopStart;

    return parameter == param::env2LoopEnd ? param::env2LoopStart : -1;
}

std::vector<int> getEditSettingList (int slot)
{
    slot = clampWorkshopSlot (slot);

    switch (workshopGroupOf (slot))
    {
        case WorkshopGroup::lfo:
        {
            const auto& lfo = lfoOf (slot);
            return { lfo.rate, lfo.clock, lfo.mode, lfo.phase, param::lfoRetrigger };
        }

        case WorkshopGroup::sequencer:
        {
            std::vector<int> list { param::seqSteps, param::seqClock, param::seqSmooth, param::seqQuant,
                                    param::seqMode, param::seqDirection, param::seqSwing };
            // The gate, chance and tie blocks follow the seven sequencer settings, giving 7 + 3 ×
            // 32 = 103 entries.
            for (const int first : { param::seqGate1, param::seqChance1, param::seqTie1 })
                for (int step = 0; step < kSequencerSteps; ++step)
                    list.push_back (first + step);
            return list;
        }

        case WorkshopGroup::envelope:
            break;
    }

    const auto& envelope = envelopeOf (slot);
    std::vector<int> list { envelope.attack, envelope.decay, envelope.sustain, envelope.release,
                            envelope.attackCurve, envelope.decayCurve, envelope.releaseCurve, param::envRetrigger };
    // The amp envelope's -1 loop fields are left out, so its list has 8 entries and each mod
    // envelope's has 11.
    if (envelope.loop >= 0)
        list.insert (list.end(), { envelope.loop, envelope.loopStart, envelope.loopEnd });
    return list;
}

std::vector<int> getPresetSettingList (int slot)
{
    auto list = getEditSettingList (slot);
    // The retrigger settings are shared by all LFOs or all envelopes, so presets leave them out.
    // That leaves LFO lists of 4, envelope lists of 10 or 7, and the sequencer's 103 unchanged.
    std::erase_if (list, [] (int p) { return p == param::lfoRetrigger || p == param::envRetrigger; });
    return list;
}

std::vector<WorkshopControlRow> getWorkshopControlRows (int slot, int selectedStep)
{
    slot = clampWorkshopSlot (slot);

    switch (workshopGroupOf (slot))
    {
        case WorkshopGroup::lfo:
        {
            const auto& lfo = lfoOf (slot);
            return {
                { "RATE / Hz", lfo.rate, {} },
                { "TEMPO", lfo.clock, lfoClockNames },
                { "PLAYBACK", lfo.mode, { "Note retrigger", "Free running", "Transport", "One shot" } },
                { "START PHASE", lfo.phase, {} },
                { "LEGATO / ALL LFOs", param::lfoRetrigger, { "Keep phase", "Restart phase" } },
            };
        }

        case WorkshopGroup::sequencer:
            return {
                { "STEPS", param::seqSteps, stepCountNames() },
                { "STEP LENGTH", param::seqClock, sequenceClockNames },
                { "DIRECTION", param::seqDirection, { "Forward", "Reverse", "Ping-pong", "Random" } },
                { "SWING / 0-0.75", param::seqSwing, {} },
                { "START", param::seqMode, { "Note retrigger", "Transport" } },
                { "PITCH", param::seqQuant, { "Continuous", "Semitones", "Minor scale" } },
                { "SMOOTH / seconds", param::seqSmooth, {} },
                { "STEP GATE / 0-1", sequencerGateParameter (selectedStep), {} },
                { "PROBABILITY / 0-1", sequencerChanceParameter (selectedStep), {} },
                { "TIE TO NEXT", sequencerTieParameter (selectedStep), { "Off", "Tie" } },
            };

        case WorkshopGroup::envelope:
            break;
    }

    const auto& envelope = envelopeOf (slot);
    std::vector<WorkshopControlRow> rows {
        { "ATTACK / seconds", envelope.attack, {} },
        { "DECAY / seconds", envelope.decay, {} },
        { "SUSTAIN / 0-1", envelope.sustain, {} },
        { "RELEASE / seconds", envelope.release, {} },
        { "ATTACK CURVE", envelope.attackCurve, {} },
        { "DECAY CURVE", envelope.decayCurve, {} },
        { "RELEASE CURVE", envelope.releaseCurve, {} },
        { "LEGATO / ALL ENVs", param::envRetrigger, { "Hold envelope", "Restart envelope" } },
    };
    if (envelope.loop >= 0)
    {
        rows.push_back ({ "LOOP / ATTACK + DECAY", envelope.loop, { "Off", "While held" } });
        rows.push_back ({ "LOOP START / 0-1", envelope.loopStart, {} });
        rows.push_back ({ "LOOP END / 0-1", envelope.loopEnd, {} });
    }
    return rows;
}

std::array<juce::String, kWorkshopToolCount> getToolTexts (int slot)
{
    switch (workshopGroupOf (clampWorkshopSlot (slot)))
    {
        case WorkshopGroup::lfo: return { "Invert", "Reverse", "Smooth", "Curve -", "Curve +", "Reset sine" };
        case WorkshopGroup::sequencer: return { "Invert", "Reverse", "Shift <", "Shift >", "Randomize", "Clear" };
        case WorkshopGroup::envelope: break;
    }
    // Envelopes have one tool; the empty texts fill the remaining button slots.
    return { "Linear curves", {}, {}, {}, {}, {} };
}

std::array<juce::String, kWorkshopStarterCount> getStarterNames (int slot)
{
    switch (workshopGroupOf (clampWorkshopSlot (slot)))
    {
        case WorkshopGroup::lfo: return { "Gentle triangle", "Stepped pulse", "Curved rise" };
        case WorkshopGroup::sequencer: return { "Eight-step wave", "Alternating pulse", "Rising staircase" };
        case WorkshopGroup::envelope: break;
    }
    // Starter names in order, for starter ids 1 to 3.
    return { "Soft contour", "Short pluck", "Looping swell" };
}

juce::String getSourceDescription (int slot)
{
    switch (workshopGroupOf (clampWorkshopSlot (slot)))
    {
        case WorkshopGroup::lfo: return lfoDrawingDescription;
        case WorkshopGroup::sequencer:
            return "Modulation, not MIDI notes. Draw values, gate and probability; click ties to hold into the next step. Ties restart at each cycle.";
        case WorkshopGroup::envelope: break;
    }
    return "Drag attack, decay/sustain or release nodes. Curve 0 is linear. Sustain hold is illustrated as 1 second; release starts on note-off.";
}
