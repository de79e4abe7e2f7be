/*
 * Builds a modulation preset in memory for one source and one starter, without touching the
 * processor. Every setting of the source's preset list first gets its parameter's default, in list
 * order, so position i of the values belongs to list[i]. For starters 1 to 3, the starter's own
 * values are then written into those positions. LFOs get a copied breakpoint contour and a drawing
 * sampled from it. The sequencer gets a computed 32-step table, and envelopes get their stages,
 * linear curves and, where the slot can loop, a loop.
 */
#include "sounddesign/workshop/WorkshopStarters.h"

#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"
#include "sounddesign/workshop/ContourConversions.h"
#include "sounddesign/workshop/WorkshopSources.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kStarterCount = 3;
// The size of each starter's fixed point array; count says how many points are used, and the copy
// below stops at count.
constexpr int kMaxStarterPoints = 5;

struct StarterContour
{
    int count;
    kest::Breakpoints::Point points[kMaxStarterPoints];
};

constexpr float kHold = kest::Breakpoints::kHoldCurve;

// Gentle triangle, Stepped pulse (four held steps), Curved rise.
constexpr StarterContour kLfoStarters[kStarterCount] = {
    { 3, { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } } },
    { 5, { { 0.0f, 1.0f, kHold }, { 0.25f, -1.0f, kHold }, { 0.5f, 0.6f, kHold }, { 0.75f, -0.6f, kHold }, { 1.0f, 1.0f, 0.0f } } },
    { 3, { { 0.0f, -1.0f, 0.7f }, { 0.5f, 1.0f, -0.7f }, { 1.0f, -1.0f, 0.0f } } },
};

// The "1/4" clock of the LFOs, and the sequencer's eight steps of "1/8 / step".
constexpr float kLfoStarterClock = 4.0f;
constexpr float kSequencerStarterSteps = 8.0f, kSequencerStarterClock = 5.0f;

struct EnvelopeStarter
{
    float attack, decay, sustain;
    bool loops;
};

// Soft contour, Short pluck, Looping swell; all release in kStarterRelease with linear curves.
constexpr EnvelopeStarter kEnvelopeStarters[kStarterCount] = {
    { 0.25f, 0.5f, 0.6f, false },
    { 0.002f, 0.15f, 0.1f, false },
    { 0.25f, 0.5f, 0.6f, true },
};
// Loop start 0.1 and end 0.9 sit 0.8 apart, far more than kWorkshopLoopGap, so they are written
// directly with no gap check.
constexpr float kStarterRelease = 0.3f, kStarterLoopStart = 0.1f, kStarterLoopEnd = 0.9f;

// Returns step j of sequencer starter 1, 2 or 3. Starter 1 is a sine of period eight steps: j = 2
// gives 1, j = 4 gives 0 and j = 6 gives -1. Starter 2 alternates 0.8 and -0.5. Starter 3 is a
// ramp where j = 3 gives 3 / 7 * 2 - 1, about -0.14, and j = 8 starts again at -1.
float sequencerStarterStep (int starter, int j)
{
    switch (starter)
    {
        case 1: return (float) std::sin (j * juce::MathConstants<double>::pi / 4.0);
        case 2: return j % 2 == 0 ? 0.8f : -0.5f;
        default: return (float) (j % 8) / 7.0f * 2.0f - 1.0f; // eight levels from -1 to 1, four times
    }
}
} // namespace

WorkshopSnapshot makeStarterSnapshot (int source, int starter)
{
    // A slot out of range becomes 0 or 6, so the list and the group below always exist.
    source = clampWorkshopSlot (source);
    const auto list = getPresetSettingList (source);

    WorkshopSnapshot snapshot;
    for (const int parameter : list)
        snapshot.values.push_back (parameterTable[static_cast<size_t> (parameter)].defaultValue);

    // Any other starter, 0 included, returns the default settings alone.
    if (starter < 1 || starter > kStarterCount)
        return snapshot;

    // Writes a value at the parameter's position in the preset list. A parameter the list lacks is
    // skipped silently.
    const auto set = [&] (int parameter, float value)
    {
        const auto found = std::find (list.begin(), list.end(), parameter);
        if (found != list.end())
            snapshot.values[static_cast<size_t> (found - list.begin())] = value;
    };
    // Maps starters 1 to 3 onto the table rows 0 to 2.
    const auto index = static_cast<size_t> (starter - 1);

    switch (workshopGroupOf (source))
    {
        case WorkshopGroup::lfo:
        {
            const auto& shape = kLfoStarters[index];
            // Value-initialised first, so points past count and every other field hold nothing
            // left over from the snapshot.
            snapshot.breakpoints = {};
            snapshot.breakpoints.enabled = true;
            snapshot.breakpoints.count = shape.count;
            std::copy (shape.points, shape.points + shape.count, snapshot.breakpoints.points);
            // The drawing is derived from the contour, so the two agree when the preset is
            // applied.
            snapshot.drawing = sampleBreakpoints (snapshot.breakpoints);
            set (lfoClockParameter (source), kLfoStarterClock);
            break;
        }

        case WorkshopGroup::sequencer:
            set (param::seqSteps, kSequencerStarterSteps);
            set (param::seqClock, kSequencerStarterClock);
            // Fills every entry of the table, each within -1 to 1.
            for (int j = 0; j < kShapeTableSize; ++j)
                snapshot.drawing[static_cast<size_t> (j)] = sequencerStarterStep (starter, j);
            break;

        case WorkshopGroup::envelope:
        {
            const auto& shape = kEnvelopeStarters[index];
            const auto& parameters = envelopeOf (source);
            set (parameters.attack, shape.attack);
            set (parameters.decay, shape.decay);
            set (parameters.sustain, shape.sustain);
            set (parameters.release, kStarterRelease);
            for (const int curve : { parameters.attackCurve, parameters.decayCurve, parameters.releaseCurve })
                set (curve, 0.0f);
            // The amplitude envelope has no loop, so its looping starter is the soft one.
            if (shape.loops && parameters.loop >= 0)
            {
                // Only the third starter on envelope slots 4 and 5 reaches here.
                set (parameters.loop, 1.0f);
                set (parameters.loopStart, kStarterLoopStart);
                set (parameters.loopEnd, kStarterLoopEnd);
            }
            break;
        }
    }

    return snapshot;
}
