#include "engine/processor/KestProcessor.h"

#include "engine/ParameterIds.h"
#include "engine/processor/ParameterLayout.h"
#include "engine/dsp/ParameterValues.h"
#include "engine/dsp/FxMaths.h"

#include <cmath>

namespace
{
constexpr double kFallbackSampleRate = 48000.0;
constexpr double kMinSampleRate = 8000.0;
constexpr double kMaxSampleRate = 768000.0;

constexpr double kDelayTailSeconds = 360.0;
constexpr double kReverbTailSeconds = 20.0;
constexpr double kDryTailSeconds = 4.5;

constexpr double kUnisonSpreadSmoothingSeconds = 0.005;
constexpr double kUnisonFadeSeconds = 0.003;

double usableSampleRate (double rate) noexcept
{
    // NaN fails both comparisons and so falls back too.
    if (! (rate >= kMinSampleRate && rate <= kMaxSampleRate))
        return kFallbackSampleRate;
    return rate;
}
} // namespace

KestProcessor::KestProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, nullptr, "Korvane", createParameterLayout())
{
    for (size_t i = 0; i < parameterSnapshot.size(); ++i)
        parameterSnapshot[i] = parameterTable[i].defaultValue;

    for (size_t i = 0; i < static_cast<size_t> (kNumParameters); ++i)
    {
        const auto* id = parameterTable[i].id;
        rawParameterValues[i] = parameterState.getRawParameterValue (id);
        parameterObjects[i] = parameterState.getParameter (id);
        midiMapping[i].exchange (-1);
    }

    for (int oscillator = 0; oscillator < kNumOscillators; ++oscillator)
        setBank (oscillator, makeDefaultBank());

    for (int slot = lfo1TableSlot; slot <= lfo3TableSlot; ++slot)
        setShapeTable (mainEngine.lfoTables[0], slot);
    const ShapeTable silence {};
    setShapeTable (silence.data(), sequencerTableSlot);

    for (int lfo = 0; lfo < kNumContours; ++lfo)
        setLfoBreakpoints (lfo, kest::Breakpoints {});

    setLatencySamples (kLatencySamples);
}

KestProcessor::~KestProcessor() = default;

const juce::String KestProcessor::getName() const { return "Korvane"; }

void KestProcessor::prepareToPlay (double sampleRate, int)
{
    const auto rate = usableSampleRate (sampleRate);

    resetRunningFigures (rate);

    takeParameterSnapshot();

    mainEngine.setVoiceLimits (maxPolyphony.load(), pitchBendRange.load());

    const std::span<const float, kNumParameters> snapshot (parameterSnapshot);
    auto& unison = unisonEngines;
    unison.spreadSmoothing = kest::dsp::onePoleCoefficient (rate, kUnisonSpreadSmoothingSeconds);
    const auto voices = parameterSnapshot[param::unisonVoices];
    unison.activeCount = UnisonSet::engineCountFor (voices);
    unison.smoothedSpread = parameterSnapshot[param::unisonSpread];
    unison.fadeRemaining = 0;
    std::fill (std::begin (unison.lastOutput), std::end (unison.lastOutput), 0.0f);
    std::fill (std::begin (unison.fadeFrom), std::end (unison.fadeFrom), 0.0f);
    unison.fadeLength = std::max (1, static_cast<int> (rate * kUnisonFadeSeconds));

    applyEngineParameters (unison, mainEngine, snapshot);

    // Inactive copies keep their rate: one that becomes active takes the main engine's whole state.
    mainEngine.setSampleRate (rate);
    for (int k = 1; k < unison.activeCount; ++k)
        unison.copies[k - 1].setSampleRate (rate);

    fxChain.prepare (rate, snapshot);

    for (auto& tail : tailActive)
        tail.exchange (false);

    seenPresetLoadCounter = presetLoadCounter.load();
    seenShapeRevision = shapeRevision.load();
    keyboardState.reset();
    shortMessages.ensureSize (kShortMessageBytes);
    setLatencySamples (kLatencySamples);
}

void KestProcessor::releaseResources()
{
    resetRunningFigures (0.0);
}

double KestProcessor::getTailLengthSeconds() const
{
    if (tailActive[0].load() || kest::dsp::isSwitchOn (rawParameterValues[param::delayOn]->load()))
        return kDelayTailSeconds;
    if (tailActive[1].load() || kest::dsp::isSwitchOn (rawParameterValues[param::verbOn]->load()))
        return kReverbTailSeconds;
    return kDryTailSeconds;
}

bool KestProcessor::acceptsMidi() const { return true; }
bool KestProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* KestProcessor::createEditor() { return createKestEditor (*this); }
bool KestProcessor::hasEditor() const { return true; }

int KestProcessor::getNumPrograms() { return 1; }
int KestProcessor::getCurrentProgram() { return 0; }
void KestProcessor::setCurrentProgram (int) {}
const juce::String KestProcessor::getProgramName (int) { return "Current"; }
void KestProcessor::changeProgramName (int, const juce::String&) {}

bool KestProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled()
                                                      : layouts.getMainOutputChannelSet();
    const bool noInput = layouts.inputBuses.isEmpty() || layouts.getMainInputChannelSet().size() == 0;
    return noInput && (output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono());
}

juce::String KestProcessor::getSystemInfoText() const
{
    return ::getSystemInfoText ({ runningSampleRate.load(), lastBlockSize.load(), wrapperType });
}

juce::String KestProcessor::importWavetableFromAudioFile (int oscillator, const juce::File& file, int samplesPerFrame)
{
    auto result = ::importWavetableFromAudioFile (file, samplesPerFrame);
    if (result.error.isEmpty())
        setBank (oscillator, std::move (result.bank));
    return result.error;
}
