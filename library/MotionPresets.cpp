/*
 * Completes the twelve interaction presets already in the factory list and appends the twenty-four
 * motion presets after them. addMotionPresets does the work in three passes. First it gives each
 * interaction record LFO contours built by makeMotionContour from motionContourShapes, the
 * performance routes from writePerformanceRoutes and a new description. Then it builds each
 * motionPresetRows entry into a new record through makePresetParameters, adding the same routes
 * and the envelope 1 loop bounds. Last it walks motionLevels to set each gain by factory index,
 * which must wait until the motion records exist.
 */
#include "library/MotionPresets.h"

#include "library/SharedBreakpoints.h"

namespace
{
// A segment with this curve holds its value until the next point: the stepped shapes.
constexpr float kHold = kest::Breakpoints::kHoldCurve;

// Modulation sources and main route destinations by number, as the route parameters hold them.
constexpr float kSourceModWheel = routeSourceValue (ModulationSource::modWheel);
constexpr float kSourcePressure = routeSourceValue (ModulationSource::pressure);
constexpr float kSourceMacro1 = routeSourceValue (ModulationSource::macro1);
constexpr float kSourceMacro2 = routeSourceValue (ModulationSource::macro2);
// Each destination is stored as its position in the route model rather than as the parameter
// index, so the conversion is done once here.
constexpr float kDestinationAScan = routeDestinationValue (param::aScan);
constexpr float kDestinationABend = routeDestinationValue (param::aBend);
constexpr float kDestinationAWavefold = routeDestinationValue (param::aFold);
constexpr float kDestinationPhaseModulation = routeDestinationValue (param::pm);

// The performance controls every interaction and motion preset answers the same way, on
// routes 9 to 12 so that the sound's own routes 1 to 8 stay free. Only source, destination
// and depth are written: the extra destinations and mutes of these routes are already 0.
struct PerformanceRoute
{
    // Parameter indices of the route's three fields; the three values below are what
    // writePerformanceRoutes stores at them.
    param::Index source;
    param::Index destination;
    param::Index depth;
    float sourceValue;
    float destinationValue;
    float depthValue;
};

// Route 9 sends Macro 1 to A's scan at depth 0.2, route 10 Macro 2 to A's fold at 0.13, route 11
// the wheel to phase modulation at 0.08 and route 12 pressure to A's bend at 0.12.
constexpr std::array<PerformanceRoute, 4> performanceRoutes { {
    { param::src9, param::dst9, param::depth9, kSourceMacro1, kDestinationAScan, 0.2f },
    { param::src10, param::dst10, param::depth10, kSourceMacro2, kDestinationAWavefold, 0.13f },
    { param::src11, param::dst11, param::depth11, kSourceModWheel, kDestinationPhaseModulation, 0.08f },
    { param::src12, param::dst12, param::depth12, kSourcePressure, kDestinationABend, 0.12f },
} };

// The metal voices among the interaction presets ("KEST - Iron Throat" to "KEST - Alien
// Foundry") keep envelope 2 cycling through its decay while a note is held.
constexpr std::size_t kFirstLoopingInteraction = 4;
// Interaction indices 4 to 7 of the loop in addMotionPresets, that is list positions 354 to 357
// and factory indices 360 to 363.
constexpr std::size_t kNumLoopingInteractions = 4;

// Written by index over the interaction record's existing values, so these six settings replace
// whatever envelope 2 held before.
constexpr std::array<ParameterOverride, 6> loopingEnvelope2 { {
    { param::mod2Attack, 0.17f },
    { param::mod2Decay, 0.43f },
    { param::mod2Sustain, 0.25f },
    { param::env2Loop, 1.0f },
    { param::env2LoopStart, 0.12f },
    { param::env2LoopEnd, 0.88f },
} };

// Envelope 1's loop bounds on every motion preset; only the rows that set "env1Loop" loop.
constexpr float kMotionEnv1LoopStart = 0.1f;
// Written to all 24 motion records; five rows set env1Loop: Breathing Reed, Elastic Engine, Slow
// Lantern, Double Knock and Folding Steps.
constexpr float kMotionEnv1LoopEnd = 0.9f;

// One text shared by all twelve interaction presets, replacing each record's own description; it
// names the four controls of performanceRoutes.
constexpr const char* kInteractionDescription =
    "Refreshed interaction: editable LFO 1/2 contours. Macro 1 scans A; Macro 2 adds fold; wheel adds phase "
    "modulation; pressure bends A. Metal voices also loop Env 2. Hold a low note.";

// One text shared by all 24 motion rows.
constexpr const char* kMotionDescription =
    "Editable LFO 1 motion. Macro 1: table scan. Macro 2: fold. Wheel: phase modulation. Pressure: bend. Pads "
    "bloom on held chords; plucks suit short notes; rhythmic sounds follow host tempo.";

// Absolute output levels in dB of the interaction and motion presets; the catalogue's
// calibration later replaces those it has an entry of its own for.
struct MotionLevel
{
    // Looked up through listPositionOfFactoryIndex, so the table holds no list positions of its
    // own.
    std::int32_t factoryIndex;
    float gainDb;
};

// One entry per record, 36 in all: factory indices 356 to 367 are the interaction presets and 368
// to 391 are motion rows 0 to 23, so row r's level sits at entry 12 + r. Each value replaces the
// gain the record held, for motion rows the -20 dB from makePresetParameters.
constexpr std::array<MotionLevel, kNumInteractionPresets + kNumMotionPresets> motionLevels { {
    { 356, -16.0833f },
    { 357, -16.6081f },
    { 358, -15.1803f },
    { 359, -15.0051f },
    { 360, -14.0571f },
    { 361, -16.1877f },
    { 362, -15.5566f },
    { 363, -16.2496f },
    { 364, -15.6841f },
    { 365, -16.0957f },
    { 366, -15.3476f },
    { 367, -16.3955f },
    { 368, -17.4095f },
    { 369, -13.1762f },
    { 370, -16.4193f },
    { 371, -18.7206f },
    { 372, -15.931f },
    { 373, -16.996f },
    { 374, -15.3981f },
    { 375, -16.6152f },
    { 376, -16.6958f },
    { 377, -13.2032f },
    { 378, -16.8638f },
    { 379, -18.2167f },
    { 380, -16.2841f },
    { 381, -14.6527f },
    { 382, -15.9244f },
    { 383, -16.2787f },
    { 384, -16.4055f },
    { 385, -17.6188f },
    { 386, -16.1145f },
    { 387, -15.1034f },
    { 388, -14.7909f },
    { 389, -16.7254f },
    { 390, -14.1161f },
    { 391, -17.2346f },
} };

// Four routes with three writes each, twelve in all, over whatever the record held there; the
// fields of routes 1 to 8 are left untouched.
void writePerformanceRoutes (PresetParameters& values) noexcept
{
    for (const auto& route : performanceRoutes)
    {
        values[route.source] = route.sourceValue;
        values[route.destination] = route.destinationValue;
        values[route.depth] = route.depthValue;
    }
}
} // namespace

// Each shape lists count points with x rising from 0 to 1, the third value being the segment curve
// as kHold shows. The first and last points share a level (shape 0 starts and ends at -0.8), so
// the end meets the start. Shapes 1 and 5 hold every segment and so step; the others curve. Each
// count must equal its listed points and stay within kMaxPoints.
const std::array<MotionContourShape, kNumMotionContourShapes> motionContourShapes { {
    { 4, { { { 0.0f, -0.8f, 0.65f }, { 0.32f, 1.0f, -0.55f }, { 0.7f, -0.3f, 0.4f }, { 1.0f, -0.8f, 0.0f } } } },
    { 7, { { { 0.0f, 1.0f, kHold }, { 0.12f, -0.8f, kHold }, { 0.38f, 0.45f, kHold }, { 0.5f, -0.5f, kHold }, { 0.75f, 0.8f, kHold }, { 0.88f, -0.8f, kHold }, { 1.0f, 1.0f, 0.0f } } } },
    { 5, { { { 0.0f, -1.0f, -0.6f }, { 0.15f, 0.85f, 0.6f }, { 0.42f, -0.6f, -0.4f }, { 0.62f, 0.35f, 0.7f }, { 1.0f, -1.0f, 0.0f } } } },
    { 3, { { { 0.0f, -0.7f, 0.8f }, { 0.72f, 1.0f, -0.8f }, { 1.0f, -0.7f, 0.0f } } } },
    { 5, { { { 0.0f, 0.0f, -0.3f }, { 0.2f, 0.7f, 0.4f }, { 0.53f, -0.8f, -0.7f }, { 0.8f, 0.4f, 0.5f }, { 1.0f, 0.0f, 0.0f } } } },
    { 5, { { { 0.0f, -1.0f, kHold }, { 0.25f, -0.35f, kHold }, { 0.5f, 0.35f, kHold }, { 0.75f, 1.0f, kHold }, { 1.0f, -1.0f, 0.0f } } } },
} };

// Each row gives category, name, bank A, bank B, contour shape 0 to 5 and at most 16 overrides;
// Double Knock has the most, 14. The performance routes and envelope 1 loop bounds are added in
// addMotionPresets rather than here.
constinit const std::array<MotionPresetRow, kNumMotionPresets> motionPresetRows { {
    { "Motion / Bass", "MOTION - Rubber Current", 0, 0, 0, { { param::aScan, 0.28f }, { param::aBend, 0.3f }, { param::aPD, 0.22f }, { param::sub, 0.18f }, { param::sustain, 0.8f }, { param::modDecay, 0.21f }, { param::depth1, 0.28f }, { param::dst2, 1.0f }, { param::depth2, 0.14f }, { param::lfo1Clock, 4.0f } } },
    { "Motion / Bass", "MOTION - Ratchet Floor", 7, 0, 1, { { param::aScan, 0.35f }, { param::aFold, 0.4f }, { param::aLevel, 0.58f }, { param::sub, 0.2f }, { param::sustain, 0.85f }, { param::depth1, 0.2f }, { param::lfo1Clock, 3.0f } } },
    { "Motion / Bass", "MOTION - Breathing Reed", 10, 0, 3, { { param::aScan, 0.4f }, { param::aBend, -0.25f }, { param::sub, 0.14f }, { param::modAttack, 0.3f }, { param::modDecay, 0.6f }, { param::depth1, 0.22f }, { param::dst2, 4.0f }, { param::depth2, 0.14f }, { param::lfo1Clock, 2.0f }, { param::env1Loop, 1.0f } } },
    { "Motion / Bass", "MOTION - Offset Reese", 0, 0, 4, { { param::aScan, 0.6667f }, { param::aFold, 0.35f }, { param::sub, 0.12f }, { param::lfoRate, 0.23f }, { param::depth1, 0.08f }, { param::unisonVoices, 1.0f }, { param::unisonDetune, 14.0f }, { param::unisonSpread, 0.25f } } },
    { "Motion / Bass", "MOTION - Glass Jaw", 11, 0, 2, { { param::aScan, 0.28f }, { param::aFold, 0.6f }, { param::bTune, 12.0f }, { param::pm, 0.32f }, { param::sub, 0.12f }, { param::modDecay, 0.12f }, { param::depth1, 0.23f }, { param::dst2, 12.0f }, { param::depth2, 0.12f }, { param::lfo1Clock, 4.0f } } },
    { "Motion / Bass", "MOTION - Low Tide", 4, 0, 0, { { param::aScan, 0.15f }, { param::aBend, -0.3f }, { param::sub, 0.3f }, { param::attack, 0.025f }, { param::sustain, 1.0f }, { param::release, 0.24f }, { param::lfoRate, 0.16f }, { param::depth1, 0.1f } } },
    { "Motion / Bass", "MOTION - Talking Copper", 6, 0, 4, { { param::aScan, 0.42f }, { param::aPD, 0.2f }, { param::bTune, 12.0f }, { param::fm, 0.45f }, { param::sub, 0.1f }, { param::depth1, 0.36f }, { param::dst2, 13.0f }, { param::depth2, 0.08f }, { param::lfo1Clock, 3.0f } } },
    { "Motion / Bass", "MOTION - Elastic Engine", 9, 0, 2, { { param::aScan, 0.32f }, { param::aBend, 0.2f }, { param::aFold, 0.7f }, { param::sub, 0.16f }, { param::modAttack, 0.09f }, { param::modDecay, 0.34f }, { param::depth1, 0.25f }, { param::dst2, 5.0f }, { param::depth2, 0.16f }, { param::lfo1Clock, 4.0f }, { param::env1Loop, 1.0f } } },
    { "Motion / Leads", "MOTION - Neon Ribbon", 0, 0, 3, { { param::aScan, 0.62f }, { param::aPD, 0.3f }, { param::attack, 0.025f }, { param::sustain, 0.9f }, { param::release, 0.28f }, { param::lfoRate, 0.19f }, { param::depth1, 0.12f }, { param::unisonVoices, 1.0f }, { param::unisonDetune, 8.0f }, { param::unisonSpread, 0.35f } } },
    { "Motion / Leads", "MOTION - Bent Signal", 7, 0, 2, { { param::aScan, 0.3f }, { param::aBend, 0.25f }, { param::aSync, 1.6f }, { param::sustain, 0.7f }, { param::modDecay, 0.18f }, { param::depth1, 0.22f }, { param::dst2, 3.0f }, { param::depth2, 0.08f }, { param::lfo1Clock, 3.0f } } },
    { "Motion / Leads", "MOTION - Prism Wire", 3, 0, 4, { { param::aScan, 0.4f }, { param::bTune, 19.0f }, { param::pm, 0.22f }, { param::attack, 0.01f }, { param::sustain, 0.75f }, { param::release, 0.35f }, { param::lfoRate, 0.37f }, { param::depth1, 0.27f } } },
    { "Motion / Leads", "MOTION - Arcade Breath", 8, 0, 5, { { param::aScan, 0.3f }, { param::aFold, 0.2f }, { param::release, 0.18f }, { param::modDecay, 0.26f }, { param::depth1, 0.3f }, { param::dst2, 4.0f }, { param::depth2, 0.09f }, { param::lfo1Clock, 2.0f } } },
    { "Motion / Plucks", "MOTION - Porcelain Drop", 3, 0, 4, { { param::aScan, 0.18f }, { param::bTune, 12.0f }, { param::pm, 0.12f }, { param::decay, 0.32f }, { param::sustain, 0.0f }, { param::release, 0.2f }, { param::modDecay, 0.09f }, { param::lfoRate, 0.31f }, { param::depth1, 0.12f }, { param::dst2, 12.0f }, { param::depth2, 0.14f } } },
    { "Motion / Plucks", "MOTION - Carbon Thumb", 9, 0, 2, { { param::aScan, 0.24f }, { param::aBend, 0.2f }, { param::aFold, 0.5f }, { param::decay, 0.23f }, { param::sustain, 0.08f }, { param::release, 0.12f }, { param::modDecay, 0.08f }, { param::depth1, 0.1f }, { param::dst2, 4.0f }, { param::depth2, 0.14f }, { param::lfo1Clock, 4.0f } } },
    { "Motion / Plucks", "MOTION - Tin Raindrops", 11, 2, 0, { { param::aScan, 0.22f }, { param::bTune, 7.0f }, { param::fm, 0.65f }, { param::decay, 0.6f }, { param::sustain, 0.0f }, { param::release, 0.3f }, { param::modDecay, 0.16f }, { param::lfoRate, 0.27f }, { param::depth1, 0.12f }, { param::dst2, 13.0f }, { param::depth2, 0.12f } } },
    { "Motion / Plucks", "MOTION - Velvet Mallet", 4, 0, 3, { { param::aScan, 0.1f }, { param::sub, 0.08f }, { param::attack, 0.009f }, { param::decay, 0.42f }, { param::sustain, 0.0f }, { param::release, 0.18f }, { param::modDecay, 0.11f }, { param::lfoRate, 0.15f }, { param::depth1, 0.08f }, { param::dst2, 0.0f }, { param::depth2, 0.2f } } },
    { "Motion / Pads", "MOTION - Tidal Glass", 12, 3, 0, { { param::aScan, 0.3f }, { param::bScan, 0.2f }, { param::bLevel, 0.18f }, { param::attack, 0.8f }, { param::decay, 1.2f }, { param::sustain, 0.85f }, { param::release, 1.6f }, { param::lfoRate, 0.09f }, { param::depth1, 0.22f }, { param::unisonVoices, 1.0f }, { param::unisonDetune, 7.0f }, { param::unisonSpread, 0.7f } } },
    { "Motion / Pads", "MOTION - Slow Lantern", 5, 0, 3, { { param::aScan, 0.35f }, { param::attack, 1.2f }, { param::decay, 0.8f }, { param::sustain, 0.85f }, { param::release, 2.1f }, { param::modAttack, 0.9f }, { param::modDecay, 1.6f }, { param::lfoRate, 0.06f }, { param::depth1, 0.25f }, { param::dst2, 5.0f }, { param::depth2, 0.12f }, { param::env1Loop, 1.0f } } },
    { "Motion / Pads", "MOTION - Frozen Choir", 6, 10, 4, { { param::aScan, 0.25f }, { param::bScan, 0.35f }, { param::bTune, 12.0f }, { param::bLevel, 0.14f }, { param::pm, 0.08f }, { param::attack, 0.65f }, { param::sustain, 0.8f }, { param::release, 1.4f }, { param::lfoRate, 0.11f }, { param::depth1, 0.2f } } },
    { "Motion / Pads", "MOTION - Orbit Silk", 15, 0, 4, { { param::aScan, 0.42f }, { param::aPD, -0.15f }, { param::attack, 0.45f }, { param::sustain, 0.9f }, { param::release, 1.8f }, { param::lfoRate, 0.13f }, { param::depth1, 0.25f }, { param::unisonVoices, 1.0f }, { param::unisonDetune, 11.0f }, { param::unisonSpread, 0.6f } } },
    { "Motion / Rhythmic", "MOTION - Broken Escalator", 8, 0, 5, { { param::aScan, 0.38f }, { param::aFold, 0.3f }, { param::aLevel, 0.48f }, { param::sustain, 0.85f }, { param::depth1, 0.35f }, { param::src2, 1.0f }, { param::dst2, 17.0f }, { param::depth2, 0.28f }, { param::lfo1Clock, 2.0f } } },
    { "Motion / Rhythmic", "MOTION - Double Knock", 7, 0, 1, { { param::aScan, 0.28f }, { param::aFold, 1.1f }, { param::sub, 0.12f }, { param::modAttack, 0.08f }, { param::modDecay, 0.28f }, { param::depth1, 0.26f }, { param::src2, 1.0f }, { param::dst2, 4.0f }, { param::depth2, 0.17f }, { param::src3, 2.0f }, { param::dst3, 1.0f }, { param::depth3, 0.12f }, { param::lfo1Clock, 3.0f }, { param::env1Loop, 1.0f } } },
    { "Motion / Rhythmic", "MOTION - Clockwork Bloom", 12, 0, 2, { { param::aScan, 0.4f }, { param::aLevel, 0.5f }, { param::bTune, 12.0f }, { param::pm, 0.15f }, { param::attack, 0.08f }, { param::release, 0.5f }, { param::depth1, 0.3f }, { param::src2, 1.0f }, { param::dst2, 17.0f }, { param::depth2, 0.22f }, { param::lfo1Clock, 2.0f } } },
    { "Motion / Rhythmic", "MOTION - Folding Steps", 13, 0, 1, { { param::aScan, 0.3f }, { param::aFold, 0.35f }, { param::sub, 0.1f }, { param::modAttack, 0.16f }, { param::modDecay, 0.34f }, { param::depth1, 0.2f }, { param::dst2, 4.0f }, { param::depth2, 0.18f }, { param::lfo1Clock, 4.0f }, { param::env1Loop, 1.0f } } },
} };

kest::Breakpoints makeMotionContour (int shape) noexcept
{
    // Debug builds stop on a bad shape, while release builds clamp it, so 9 yields shape 5 and -1
    // yields shape 0.
    jassert (shape >= 0 && shape < kNumMotionContourShapes);
    const auto& source = motionContourShapes[static_cast<std::size_t> (std::clamp (shape, 0, kNumMotionContourShapes - 1))];

    // Only the first count points, at most 7, are copied into the enabled contour.
    return enabledContour ({ source.points.data(), static_cast<std::size_t> (source.count) });
}

void addMotionPresets (FactoryPresetList& presets)
{
    // The interaction presets are reached by fixed position, so a list of any other size would
    // have them elsewhere and nothing may be written.
    jassert (presets.size() == kPresetsBeforeMotion);
    if (presets.size() != kPresetsBeforeMotion)
        return;

    for (std::size_t i = 0; i < kNumInteractionPresets; ++i)
    {
        auto& preset = presets[kFirstInteractionPreset + i];
        // LFO 1 takes shape i mod 6 and LFO 2 the shape three further on, so the two never match:
        // i = 7 gives shapes 1 and 4, and i = 10 gives shapes 4 and 1.
        const auto shape = static_cast<int> (i) % kNumMotionContourShapes;

        // Each record gets newly made shared contours, replacing any it held; slot 0 carries LFO 1
        // and slot 1 carries LFO 2.
        preset.contours[0] = copyBreakpointsShared (makeMotionContour (shape));
        preset.contours[1] = copyBreakpointsShared (makeMotionContour ((shape + 3) % kNumMotionContourShapes));
        writePerformanceRoutes (preset.values);

        // Only i from 4 to 7 takes the looping envelope 2, written after the routes and over the
        // record's own envelope settings.
        if (i >= kFirstLoopingInteraction && i < kFirstLoopingInteraction + kNumLoopingInteractions)
            for (const auto& pair : loopingEnvelope2)
                preset.values[static_cast<std::size_t> (pair.index)] = pair.value;

        preset.description = kInteractionDescription;
    }

    // With the 24 slots reserved first, the appends below reallocate at most once.
    presets.reserve (presets.size() + motionPresetRows.size());

    for (const auto& row : motionPresetRows)
    {
        // Every field not set here keeps the record's default: LFO 1 on table 0, LFO 2 and 3
        // by factory index, no step table, custom tables, extra banks or further contours.
        FactoryPreset preset;
        preset.category = row.category;
        preset.name = row.name;
        preset.bankTypeA = row.bankTypeA;
        preset.bankTypeB = row.bankTypeB;
        // Starts from the defaults with gain at -20 dB, then applies the row's overrides.
        preset.values = makePresetParameters (row.overrides);
        // Written after the overrides, so routes 9 to 12 end the same on every row; the rows' own
        // routes are 1 to 3.
        writePerformanceRoutes (preset.values);
        preset.values[param::env1LoopStart] = kMotionEnv1LoopStart;
        preset.values[param::env1LoopEnd] = kMotionEnv1LoopEnd;
        preset.description = kMotionDescription;
        // Only LFO 1 gets a contour; slot 1 keeps the record's default.
        preset.contours[0] = copyBreakpointsShared (makeMotionContour (row.contourShape));

        // The record is copied into the list; its contour pointer is copied too, so both share one
        // contour.
        presets.push_back (preset);
    }

    // Runs after the appends because factory indices 368 to 391 name records that exist only now.
    for (const auto& level : motionLevels)
        presets[static_cast<std::size_t> (listPositionOfFactoryIndex (level.factoryIndex))].values[param::gain] = level.gainDb;
}
