/*
 * Holds the sixty core presets as compact rows and turns them into full preset records on demand.
 * Each row gives a category, a name, the banks of oscillators A and B, the LFO 1 shape and up to
 * ten overrides. corePresetRecords lays those overrides over the parameter defaults once, on its
 * first call, and returns the same result on every later call. The named constants in the
 * anonymous namespace let rows state route sources, LFO shapes and scan positions as words rather
 * than raw numbers. coreLevelOffsets holds one dB figure per row in the same order, so row p,
 * record p and offset p describe the same preset.
 */
#include "library/CorePresets.h"
#include "library/MainRouteDestinations.h"

namespace
{
using P = ParameterOverride;
using namespace param;
using namespace main_route;

// Sources for route 2, which otherwise follows the modulation envelope.
constexpr float modEnvelope = routeSourceValue (ModulationSource::modEnvelope1);
// Velocity as route 2's source, used by "Soft Tines", "Vowel Keys" and "Folding Piano": how hard
// the key is hit brightens the strike, instead of the modulation envelope's shape. These constants
// are constexpr, so they can appear in the constinit table below. A source value computed at run
// time would stop that table from compiling.
constexpr float velocity = routeSourceValue (ModulationSource::velocity);
// Pressure as route 2's source, used by "Reed Pressure" so that aftertouch drives A's phase
// distortion. The value is whatever routeSourceValue gives for the enum, so the rows keep the
// right source even if the source numbering changes.
constexpr float pressure = routeSourceValue (ModulationSource::pressure);

// LFO 1 table shapes.
constexpr std::int32_t sine = 0, triangle = 1, steps = 3, pulse = 4;

// Banks: 0 the default sine / triangle / saw / square, 1 hollow odd harmonics, 2 moving
// formants, 3 sparse partials, 4 bright saw-like spectra, 5 reedy odd-dominant spectra.
// The scan of the default bank: its four waves sit at 0, 1/3, 2/3 and 1.
constexpr float triangleWave = 0.33333334f, sawWave = 0.6666667f, squareWave = 1.0f;

// Semitones of a small detune (about ten cents) for beating pairs.
constexpr float slowBeat = 0.1f;
} // namespace

// Every row keeps to oscillators A and B, their interaction, the envelopes, LFO 1 and routes
// 1 and 2 (route 1 always on LFO 1), so each sound stays readable on the main page.
//
// Basses: a sine or hollow body with sub, shaped by the modulation envelope on attack.
// Moving basses: LFO 1 or the envelope sweeps scan, fold, asymmetry, sync or phase.
// Leads: sustained single voices with vibrato, sync flares or formant sweeps.
// Plucks and keys: zero-sustain envelopes whose modulation envelope or velocity brightens
// the strike; keys sustain a little and sit 3 to 6 dB lower in gain.
// Pads: slow attacks and releases, detuned or interval pairs and slow LFO movement.
// Experiments: stepped ring pitches, drifting FM and an FM bell.
//
// The seven rows marked "placeholder" are replaced whole by the catalogue revisions: they
// only hold their positions and are never heard.
constinit const std::array<CorePresetRow, kNumCorePresets> corePresetRows { {
    { "Bass", "Round Foundation", 0, 0, sine, { { aScan, 0.08f }, { sub, 0.18f }, { decay, 0.18f }, { sustain, 0.72f } } },
    { "Bass", "Rubber Thumb", 0, 0, sine, { { aScan, 0.3f }, { sub, 0.3f }, { decay, 0.3f }, { sustain, 0.6f }, { dst2, toATune }, { depth2, 0.04f }, { modDecay, 0.06f }, { dst1, toABend }, { depth1, 0.2f }, { lfoRate, 3.5f } } },
    { "Bass", "Folded Oak", 4, 0, sine, { { aScan, 0.25f }, { aFold, 1.6f }, { aAsym, 0.2f }, { sub, 0.25f }, { dst2, toAFold }, { depth2, 0.15f }, { modDecay, 0.35f }, { sustain, 0.85f }, { release, 0.18f } } },
    { "Bass", "Square Root", 1, 0, sine, { { aScan, 0.7f }, { aLevel, 1.0f }, { sub, 0.35f }, { decay, 0.9f }, { sustain, 0.0f }, { release, 0.12f }, { dst2, toAScan }, { depth2, 0.4f }, { modDecay, 0.12f } } },
    { "Bass", "Reed Pressure", 5, 0, sine, { { aScan, 0.3f }, { attack, 0.03f }, { sustain, 0.9f }, { release, 0.2f }, { dst1, toAScan }, { depth1, 0.2f }, { lfoRate, 0.6f }, { src2, pressure }, { dst2, toAPD }, { depth2, 0.3f } } },
    { "Bass", "Octave Engine", 0, 0, sine, { { aScan, sawWave }, { aLevel, 0.6f }, { bScan, sawWave }, { bLevel, 0.5f }, { bTune, -12.0f }, { pm, 0.15f }, { sub, 0.2f }, { sustain, 0.9f } } },
    { "Bass", "Iron Cable", 4, 0, sine, { { aScan, 0.5f }, { aSync, 2.5f }, { aAsym, 0.3f }, { sub, 0.2f }, { dst2, toASync }, { depth2, 0.15f }, { modDecay, 0.25f }, { sustain, 0.85f } } },
    { "Bass", "Low Voltage", 0, 0, sine, { { aScan, 0.15f }, { aLevel, 0.7f }, { sub, 0.4f }, { attack, 0.004f }, { sustain, 0.9f }, { release, 0.12f }, { dst1, toAAsym }, { depth1, 0.05f }, { lfoRate, 0.3f } } },
    { "Bass", "Hollow Anchor", 1, 1, sine, { { aScan, 0.7f }, { aPD, 0.25f }, { aLevel, 0.4f }, { bScan, 0.4f }, { bLevel, 0.25f }, { bTune, -12.0f }, { sub, 0.2f }, { sustain, 0.9f }, { release, 0.2f } } },
    { "Bass", "Snapped String", 4, 0, sine, { { aScan, 0.7f }, { sub, 0.2f }, { decay, 0.45f }, { sustain, 0.0f }, { release, 0.15f }, { dst2, toASync }, { depth2, 0.2f }, { modDecay, 0.05f } } },

    { "Bass / Motion", "Talking Coil", 2, 0, sine, { { aScan, 0.25f }, { pm, 0.2f }, { lfoRate, 1.4f }, { depth1, 0.3f }, { dst1, toAScan }, { src2, modEnvelope }, { dst2, toAPD }, { depth2, 0.24f } } },
    { "Bass / Motion", "Tidal Fold", 0, 0, triangle, { { aScan, 0.2f }, { aFold, 1.2f }, { sub, 0.2f }, { sustain, 0.9f }, { release, 0.25f }, { dst1, toAFold }, { depth1, 0.25f }, { lfoRate, 0.25f } } },
    { "Bass / Motion", "Sawtooth Walker", 4, 0, steps, { { aScan, 0.5f }, { aLevel, 0.7f }, { sub, 0.2f }, { decay, 0.4f }, { sustain, 0.85f }, { dst1, toAScan }, { depth1, 0.25f }, { lfoRate, 2.0f } } },
    { "Bass / Motion", "Tripwire", 0, 0, pulse, { { aScan, squareWave }, { aSync, 1.5f }, { aLevel, 0.4f }, { sub, 0.2f }, { decay, 0.2f }, { sustain, 0.9f }, { release, 0.08f }, { dst1, toASync }, { depth1, 0.15f }, { lfoRate, 4.0f } } },
    { "Bass / Motion", "Vowel Crusher", 2, 2, sine, { { aScan, 0.3f }, { aFold, 0.8f }, { bScan, 0.7f }, { bLevel, 0.5f }, { sustain, 0.85f }, { dst1, toAScan }, { depth1, 0.3f }, { lfoRate, 0.9f }, { dst2, toBScan }, { depth2, -0.3f } } },
    { "Bass / Motion", "Reverse Current", 0, 1, sine, { { route, 1.0f }, { aLevel, 0.0f }, { bLevel, 0.8f }, { bScan, 0.2f }, { pm, 0.8f }, { aTune, 12.0f }, { dst1, toBPD }, { depth1, 0.25f }, { lfoRate, 1.1f } } },
    { "Bass / Motion", "Grit Pendulum", 4, 0, triangle, { { aScan, 0.6f }, { aAsym, 0.2f }, { aFold, 0.6f }, { sub, 0.2f }, { sustain, 0.85f }, { dst1, toAAsym }, { depth1, 0.3f }, { lfoRate, 0.5f } } },
    { "Bass / Motion", "Ratchet Jaw", 1, 0, steps, { { aScan, 0.6f }, { aLevel, 0.45f }, { bTune, 12.0f }, { pm, 0.3f }, { sub, 0.2f }, { decay, 0.2f }, { sustain, 0.9f }, { dst1, toAPD }, { depth1, 0.35f }, { lfoRate, 6.0f } } },
    { "Bass / Motion", "Deep Breather", 0, 0, sine, { { aScan, 0.2f }, { sub, 0.3f }, { attack, 0.05f }, { sustain, 0.9f } } },      // placeholder
    { "Bass / Motion", "Copper Knock", 0, 0, sine, { { aScan, 0.4f }, { decay, 0.3f }, { sustain, 0.0f }, { release, 0.1f } } },    // placeholder

    { "Lead", "Narrow Beam", 1, 0, sine, { { aScan, 0.8f }, { aPD, 0.4f }, { attack, 0.01f }, { sustain, 0.9f }, { release, 0.2f }, { dst1, toATune }, { depth1, 0.003f }, { lfoRate, 5.5f } } },
    { "Lead", "Sync Flare", 0, 0, sine, { { aScan, sawWave }, { aSync, 1.5f }, { sustain, 0.85f }, { release, 0.25f }, { dst2, toASync }, { depth2, 0.35f }, { modDecay, 0.5f }, { modSustain, 0.2f } } },
    { "Lead", "Pocket Brass", 0, 0, sine, { { aScan, 0.6f }, { attack, 0.03f }, { sustain, 0.8f }, { release, 0.2f } } },             // placeholder
    { "Lead", "Singing Wire", 3, 0, sine, { { aScan, 0.4f }, { bTune, 12.0f }, { pm, 0.15f }, { attack, 0.04f }, { sustain, 0.9f }, { release, 0.35f }, { dst1, toATune }, { depth1, 0.004f }, { lfoRate, 5.0f } } },
    { "Lead", "Folded Ribbon", 0, 0, sine, { { aScan, 0.1f }, { aFold, 1.4f }, { sustain, 0.85f }, { release, 0.3f }, { dst1, toAFold }, { depth1, 0.1f }, { lfoRate, 0.8f }, { dst2, toAFold }, { depth2, 0.15f }, { modDecay, 0.6f } } },
    { "Lead", "Formant Call", 2, 0, sine, { { aScan, 0.5f }, { attack, 0.02f }, { sustain, 0.9f }, { release, 0.25f }, { dst1, toAScan }, { depth1, 0.25f }, { lfoRate, 1.8f }, { dst2, toAScan }, { depth2, 0.2f } } },
    { "Lead", "Fifth Signal", 0, 0, sine, { { aScan, 0.42f }, { bScan, 0.3f }, { bLevel, 0.3f }, { bTune, 7.0f }, { aLevel, 0.65f }, { gain, -23.0f }, { release, 0.2f } } },
    { "Lead", "Chrome Whistle", 0, 0, sine, { { aScan, 0.05f }, { aSync, 2.2f }, { attack, 0.03f }, { sustain, 0.9f }, { release, 0.3f }, { dst1, toATune }, { depth1, 0.003f }, { lfoRate, 6.0f } } },
    { "Lead", "Split Octave", 0, 0, sine, { { aScan, sawWave }, { bScan, sawWave }, { bLevel, 0.5f }, { bTune, 12.0f } } },           // placeholder
    { "Lead", "Two Way Beacon", 0, 0, triangle, { { route, 1.0f }, { aScan, 0.3f }, { aLevel, 0.3f }, { bScan, sawWave }, { bLevel, 0.7f }, { pm, 0.4f }, { dst1, toPM }, { depth1, 0.1f }, { lfoRate, 0.4f } } },

    { "Pluck", "Glass Seed", 3, 0, sine, { { aScan, 0.6f }, { attack, 0.001f }, { decay, 0.6f }, { sustain, 0.0f }, { release, 0.4f }, { dst2, toAScan }, { depth2, -0.3f }, { modDecay, 0.15f } } },
    { "Pluck", "Thumb Piano", 3, 0, sine, { { aScan, 0.3f }, { bTune, 19.0f }, { pm, 0.3f }, { decay, 0.9f }, { sustain, 0.0f }, { release, 0.5f }, { dst2, toPM }, { depth2, 0.1f }, { modDecay, 0.08f } } },
    { "Pluck", "Wire Harp", 4, 0, sine, { { aScan, 0.5f }, { aAsym, 0.15f }, { decay, 1.2f }, { sustain, 0.0f }, { release, 0.8f }, { dst2, toAScan }, { depth2, 0.3f }, { modDecay, 0.25f } } },
    { "Pluck", "Bamboo Tick", 5, 0, sine, { { aScan, 0.2f }, { bTune, 24.0f }, { pm, 0.5f }, { decay, 0.18f }, { sustain, 0.0f }, { release, 0.08f }, { dst2, toPM }, { depth2, 0.2f }, { modDecay, 0.02f } } },
    { "Pluck", "Prism Drop", 3, 4, sine, { { aScan, 0.5f }, { bScan, 0.8f }, { bLevel, 0.35f }, { bTune, 12.0f }, { decay, 0.5f }, { sustain, 0.0f }, { release, 0.35f }, { dst2, toATune }, { depth2, 0.01f }, { modDecay, 0.04f } } },
    { "Pluck", "Felt Bead", 0, 0, sine, { { aScan, 0.2f }, { decay, 0.5f }, { sustain, 0.0f }, { release, 0.3f } } },               // placeholder
    { "Pluck", "Needle Sync", 0, 0, sine, { { aScan, sawWave }, { aSync, 1.2f }, { decay, 0.35f }, { sustain, 0.0f }, { release, 0.2f }, { dst2, toASync }, { depth2, 0.4f }, { modDecay, 0.08f } } },
    { "Pluck", "Paper Spring", 0, 0, sine, { { aScan, triangleWave }, { aBend, 0.3f }, { decay, 0.3f }, { sustain, 0.0f }, { release, 0.15f }, { dst2, toABend }, { depth2, 0.4f }, { modDecay, 0.1f }, { dst1, toABend }, { depth1, 0.05f } } },
    { "Pluck", "Hollow Pebble", 1, 0, sine, { { aScan, 0.2f }, { sub, 0.1f }, { decay, 0.25f }, { sustain, 0.0f }, { release, 0.15f }, { dst2, toAScan }, { depth2, 0.3f }, { modDecay, 0.05f } } },
    { "Pluck", "Vowel Droplet", 2, 0, sine, { { aScan, 0.15f }, { decay, 0.4f }, { sustain, 0.0f }, { release, 0.2f }, { dst2, toAScan }, { depth2, 0.5f }, { modDecay, 0.12f } } },

    { "Keys", "Soft Tines", 3, 0, sine, { { aScan, 0.2f }, { pm, 0.12f }, { decay, 1.5f }, { sustain, 0.3f }, { release, 0.5f }, { src2, velocity }, { dst2, toPM }, { depth2, 0.08f }, { gain, -24.0f } } },
    { "Keys", "Fifth Register", 0, 0, sine, { { aScan, 0.3f }, { bLevel, 0.4f }, { bTune, 7.0f }, { gain, -24.0f } } },               // placeholder
    { "Keys", "Hollow Chords", 1, 1, sine, { { aScan, 0.4f }, { bScan, 0.5f }, { bLevel, 0.4f }, { bTune, 12.0f }, { decay, 0.8f }, { sustain, 0.6f }, { release, 0.4f }, { gain, -25.0f } } },
    { "Keys", "Metal Tines", 3, 0, sine, { { aScan, 0.3f }, { bTune, 14.0f }, { ring, 0.4f }, { decay, 1.2f }, { sustain, 0.2f }, { release, 0.6f }, { aLevel, 1.0f }, { dst2, toRing }, { depth2, 0.2f }, { gain, -23.0f } } },
    { "Keys", "Pulse Clavier", 0, 0, sine, { { aScan, squareWave }, { aPD, 0.5f }, { aLevel, 0.58f }, { decay, 0.4f }, { sustain, 0.25f }, { release, 0.1f }, { dst2, toAPD }, { depth2, 0.2f }, { modDecay, 0.1f }, { gain, -26.0f } } },
    { "Keys", "Porcelain", 3, 0, sine, { { aScan, 0.1f }, { bTune, 24.0f }, { pm, 0.2f }, { decay, 1.0f }, { sustain, 0.15f }, { release, 0.6f }, { dst2, toPM }, { depth2, 0.1f }, { modDecay, 0.15f }, { gain, -24.0f } } },
    { "Keys", "Vowel Keys", 2, 0, sine, { { aScan, 0.4f }, { decay, 0.9f }, { sustain, 0.4f }, { release, 0.35f }, { src2, velocity }, { dst2, toAScan }, { depth2, 0.3f }, { dst1, toAScan }, { depth1, 0.05f }, { gain, -25.0f } } },
    { "Keys", "Folding Piano", 0, 0, sine, { { aFold, 0.6f }, { decay, 1.1f }, { sustain, 0.2f }, { release, 0.4f }, { src2, velocity }, { dst2, toAFold }, { depth2, 0.25f }, { gain, -24.0f } } },

    { "Pad", "Slow Tide", 4, 4, sine, { { aScan, 0.3f }, { bScan, 0.35f }, { bLevel, 0.5f }, { bTune, slowBeat }, { attack, 1.2f }, { release, 2.0f }, { dst1, toAScan }, { depth1, 0.15f }, { lfoRate, 0.12f }, { gain, -25.0f } } },
    { "Pad", "Breathing Choir", 2, 2, sine, { { aScan, 0.35f }, { bScan, 0.55f }, { bLevel, 0.5f }, { bTune, -0.12f }, { attack, 0.8f }, { release, 1.5f }, { dst1, toAScan }, { depth1, 0.15f }, { lfoRate, 0.25f }, { gain, -25.0f } } },
    { "Pad", "Glass Horizon", 3, 0, sine, { { aScan, 0.5f }, { bTune, 12.0f }, { pm, 0.1f }, { attack, 0.9f }, { release, 2.2f }, { dst1, toPM }, { depth1, 0.03f }, { lfoRate, 0.2f }, { gain, -24.0f } } },
    { "Pad", "Reed Cloud", 5, 5, sine, { { aScan, 0.35f }, { bScan, 0.45f }, { bLevel, 0.5f }, { bTune, 0.08f }, { attack, 0.6f }, { release, 1.6f }, { dst1, toBScan }, { depth1, 0.1f }, { lfoRate, 0.3f }, { gain, -25.0f } } },
    { "Pad", "Far Harmonics", 0, 0, sine, { { aScan, 0.5f }, { attack, 0.8f }, { release, 1.5f }, { gain, -25.0f } } },              // placeholder
    { "Pad", "Fifth Veil", 4, 4, sine, { { aScan, 0.25f }, { bScan, 0.25f }, { bLevel, 0.45f }, { bTune, 7.0f }, { attack, 1.0f }, { release, 2.0f }, { dst1, toAScan }, { depth1, 0.1f }, { lfoRate, 0.15f }, { gain, -25.0f } } },
    { "Pad", "Amber Drift", 5, 0, triangle, { { aScan, 0.3f }, { bScan, sawWave }, { bLevel, 0.35f }, { bTune, 0.15f }, { attack, 0.7f }, { release, 1.8f }, { dst1, toAPD }, { depth1, 0.15f }, { lfoRate, 0.1f }, { gain, -25.0f } } },
    { "Pad", "Distant Prism", 3, 4, sine, { { aScan, 0.6f }, { bScan, 0.2f }, { bLevel, 0.3f }, { bTune, 19.0f }, { attack, 1.5f }, { release, 2.5f }, { dst1, toAScan }, { depth1, 0.2f }, { lfoRate, 0.08f }, { gain, -26.0f } } },

    { "Experimental", "Clockwork Jaw", 2, 4, steps, { { aScan, 0.4f }, { pm, 0.6f }, { aSync, 2.0f }, { lfoRate, 5.0f }, { dst1, toASync }, { depth1, 0.2f }, { dst2, toPM }, { depth2, 0.35f }, { gain, -23.0f } } },
    { "Experimental", "Broken Compass", 0, 3, steps, { { aScan, 0.5f }, { bTune, 6.0f }, { ring, 0.6f }, { sustain, 0.8f }, { dst1, toBTune }, { depth1, 0.05f }, { lfoRate, 1.5f }, { gain, -23.0f } } },
    { "Experimental", "Phase Creature", 0, 0, sine, { { aScan, triangleWave }, { bTune, -5.0f }, { fm, 1.2f }, { dst1, toFM }, { depth1, 0.1f }, { lfoRate, 0.7f }, { dst2, toAPD }, { depth2, 0.4f }, { modDecay, 0.8f }, { gain, -24.0f } } },
    { "Experimental", "Fractured Bell", 3, 0, sine, { { aScan, 0.7f }, { bTune, 21.7f }, { fm, 2.0f }, { decay, 2.5f }, { sustain, 0.0f }, { release, 1.5f }, { dst2, toFM }, { depth2, 0.25f }, { modDecay, 0.6f }, { gain, -25.0f } } },
} };

// Returns the same sixty records on every call. They are built from corePresetRows the first time
// the function runs. A function-local static is initialised once, even if two threads make that
// first call together. The reference stays valid until the program ends. The records carry only
// the gain a row sets itself, as the keys and pads do. The dB figures in coreLevelOffsets are not
// applied here; the catalogue build adds them afterwards.
const std::array<FactoryPreset, kNumCorePresets>& corePresetRecords()
{
    // The lambda runs immediately, so records is const from the moment it exists and no caller can
    // see a half-filled array.
    static const std::array<FactoryPreset, kNumCorePresets> records = []
    {
        // Each record starts default-constructed, and the loop sets only the texts, the banks, the
        // LFO 1 shape and the values. Every other field, such as the LFO 2 and 3 shapes, the
        // description and the custom and step tables, keeps what FactoryPreset's default
        // construction gives it.
        std::array<FactoryPreset, kNumCorePresets> made;

        // Both arrays have kNumCorePresets entries, so the loop pairs row p with record p and
        // cannot run past either array. The header maps position p to factory index p + 6, so row
        // 0, "Round Foundation", becomes factory index 6.
        for (std::size_t p = 0; p < kNumCorePresets; ++p)
        {
            // A reference into the constinit table. That table is fully initialised before any
            // code runs, so building the records at first use never reads an unfilled row,
            // whenever the first call happens.
            const auto& row = corePresetRows[p];
            auto& record = made[p];
            // The row's category is a group label such as "Bass / Motion". The header notes that
            // the build later swaps it for the catalogue category, so the text stored here is not
            // final.
            record.category = row.category;
            record.name = row.name;
            // Bank numbers follow the list at the top of the file. For "Vowel Crusher", 2 and 2
            // put both oscillators on the moving-formant bank. For "Round Foundation", 0 and 0
            // keep the default sine, triangle, saw and square bank.
            record.bankTypeA = row.bankTypeA;
            record.bankTypeB = row.bankTypeB;
            // The LFO 1 shape, which the rows choose from sine 0, triangle 1, steps 3 and pulse 4.
            // Every row's route 1 is driven by LFO 1, so this shape decides the contour of that
            // route's movement, for example the stepped scan of "Sawtooth Walker".
            record.tableType1 = row.tableType1;
            // The span covers only the overrides the row actually lists, from one up to
            // kMaxCoreOverrides. makePresetParameters lays them over the defaults. For "Round
            // Foundation" the span holds four pairs, so only A's scan, the sub level, decay and
            // sustain differ from the defaults. A row with ten pairs, such as "Rubber Thumb",
            // fills the bounded list to its limit.
            record.values = makePresetParameters (std::span<const ParameterOverride> (row.overrides.begin(), row.overrides.size()));
        }

        // The array is returned by value and directly initialises the static records.
        return made;
    }();

    // Every call after the first only returns this reference, so reading the records repeatedly
    // costs no rebuild.
    return records;
}

// Measured with the catalogue's loudness tool: each record's level brought to the mean
// loudness of the calibrated presets of its catalogue category (the experiments, a category
// without calibrated presets, to the mean of all of them). The figures of the first five, of
// "Reverse Current", "Pulse Clavier" and "Fractured Bell" are fixed by the catalogue.
const std::array<float, kNumCorePresets> coreLevelOffsets {
    5.0347f, 8.0731f, 7.6135f, 2.3133f, 1.5385f, 7.0858f, 6.6658f, 6.7532f, 7.5358f, 12.2563f,
    12.8226f, 2.9716f, 5.7416f, 3.7416f, 5.5109f, 1.3101f, 3.9216f, 3.2116f, 5.6218f, 9.5063f,
    1.724f, 3.7628f, 3.8269f, 4.4328f, 4.4028f, 6.7128f, 11.2349f, 3.8428f, 4.8529f, 6.0728f,
    6.8438f, 6.8127f, 6.899f, 5.0229f, 6.979f, 7.3227f, 8.1209f, 8.1297f, 5.649f, 10.6538f,
    12.6327f, 9.9755f, 6.2327f, 14.9548f, 16.1261f, 13.1027f, 15.596f, 13.8127f, 9.6546f, 11.2946f,
    8.9646f, 5.5846f, 11.901f, 9.4946f, 6.5446f, 10.9446f, 10.7905f, 15.2401f, 9.2105f, 11.3441f,
};
