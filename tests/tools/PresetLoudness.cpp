// Measures the loudness of every factory preset as the library loads it, for the level
// calibration of the catalogue. Run by hand (it is no test and takes a minute or two):
//
//     korvane_preset_loudness > loudness.tsv
//
// Each preset is loaded into a fresh processor by the factory loader and plays three notes one after another, each held
// for 2.5 s and released for 0.5 s at velocity 100: notes 36, 40 and 43 for basses and
// sequences, 57, 60 and 64 for everything else. Loudness is the gated integrated loudness of
// the three notes together (K-weighting at 48 kHz, 400 ms blocks every 100 ms, absolute gate
// -70 LUFS, relative gate -10 LU).
//
// One line per record: list position, factory index, catalogue category, whether the
// calibration has a level for it, its "gain" and the measured loudness. A summary follows:
// per category the mean loudness of the calibrated records, and for every uncalibrated record
// the gain change that brings it to that mean.

#include "engine/ParameterTable.h"
#include "engine/processor/KestProcessor.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryLoader.h"
#include "library/FactoryOutputGain.h"
#include "library/FactoryPresets.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 480;
constexpr int kHoldBlocks = 250;    // 2.5 s
constexpr int kReleaseBlocks = 50;  // 0.5 s
constexpr float kVelocity = 100.0f / 127.0f;

// One biquad of the K-weighting at 48 kHz (a shelf for the head, then a high-pass).
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double process (double x) noexcept
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad headShelf() { return { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 }; }
Biquad highPass() { return { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 }; }

// Mean squares of the K-weighted signal per 100 ms step, summed over both channels.
struct Weighting
{
    std::array<Biquad, 2> shelf { headShelf(), headShelf() };
    std::array<Biquad, 2> pass { highPass(), highPass() };
    std::vector<double> stepEnergy;
    double energy = 0.0;
    int count = 0;

    void add (float left, float right) noexcept
    {
        const double l = pass[0].process (shelf[0].process (left));
        const double r = pass[1].process (shelf[1].process (right));
        energy += l * l + r * r;

        if (++count == static_cast<int> (kSampleRate / 10))
        {
            stepEnergy.push_back (energy / count);
            energy = 0.0;
            count = 0;
        }
    }
};

double loudnessOf (double meanSquare) { return -0.691 + 10.0 * std::log10 (std::max (meanSquare, 1.0e-30)); }

// Gated integrated loudness over the 400 ms blocks of every note.
double integratedLoudness (const std::vector<std::vector<double>>& notes)
{
    std::vector<double> blocks;
    for (const auto& steps : notes)
        for (std::size_t i = 3; i < steps.size(); ++i)
            blocks.push_back ((steps[i - 3] + steps[i - 2] + steps[i - 1] + steps[i]) / 4.0);

    auto gatedMean = [&] (double gate)
    {
        double sum = 0.0;
        int n = 0;
        for (const auto b : blocks)
            if (loudnessOf (b) > gate)
            {
                sum += b;
                ++n;
            }
        return n > 0 ? sum / n : 0.0;
    };

    const double ungated = gatedMean (-70.0);
    if (ungated <= 0.0)
        return -100.0;
    return loudnessOf (gatedMean (loudnessOf (ungated) - 10.0));
}

std::vector<double> playNote (const FactoryPreset& preset, int factoryIndex, int note)
{
    KestProcessor processor;
    processor.prepareToPlay (kSampleRate, kBlockSize);
    loadCataloguePreset (processor, factoryIndex, preset);

    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    Weighting weighting;

    for (int block = 0; block < kHoldBlocks + kReleaseBlocks; ++block)
    {
        midi.clear();
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, kVelocity), 0);
        if (block == kHoldBlocks)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);

        buffer.clear();
        processor.processBlock (buffer, midi);

        for (int n = 0; n < kBlockSize; ++n)
            weighting.add (buffer.getSample (0, n), buffer.getSample (1, n));
    }

    return weighting.stepEnergy;
}

bool playsLow (const std::string& category)
{
    return category.rfind ("Bass", 0) == 0 || category == "Sequences";
}

double measure (const FactoryPreset& preset, int factoryIndex)
{
    const std::string category = factoryCatalogue[static_cast<std::size_t> (factoryIndex)].category;
    const std::array<int, 3> notes = playsLow (category) ? std::array<int, 3> { 36, 40, 43 } : std::array<int, 3> { 57, 60, 64 };

    std::vector<std::vector<double>> energies;
    for (const auto note : notes)
        energies.push_back (playNote (preset, factoryIndex, note));

    return integratedLoudness (energies);
}

bool hasCalibratedLevel (int factoryIndex)
{
    for (const auto& entry : factoryOutputGainTable)
        if (entry.factoryIndex == factoryIndex)
            return true;
    return false;
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;

    const auto& presets = getFactoryPresets();
    // One processor at a time on this thread: the loader belongs to the message thread.
    std::vector<double> loudness (presets.size());
    for (std::size_t p = 0; p < presets.size(); ++p)
        loudness[p] = measure (presets[p], factoryIndexOfListPosition (static_cast<std::int32_t> (p)));

    std::map<std::string, std::pair<double, int>> calibrated;
    std::pair<double, int> everyCalibrated {};

    std::printf ("position\tindex\tcategory\tcalibrated\tgain\tloudness\tname\n");
    for (std::size_t p = 0; p < presets.size(); ++p)
    {
        const auto index = factoryIndexOfListPosition (static_cast<std::int32_t> (p));
        const bool fixed = hasCalibratedLevel (index);
        const std::string category = factoryCatalogue[static_cast<std::size_t> (index)].category;
        std::printf ("%zu\t%d\t%s\t%d\t%.4f\t%.2f\t%s\n", p, index, category.c_str(), fixed ? 1 : 0,
                     static_cast<double> (presets[p].values[param::gain]), loudness[p], presets[p].name);

        if (fixed && loudness[p] > -90.0)
        {
            calibrated[category].first += loudness[p];
            calibrated[category].second += 1;
            everyCalibrated.first += loudness[p];
            everyCalibrated.second += 1;
        }
    }

    std::printf ("\ncategory\tcalibrated records\tmean loudness\n");
    for (const auto& [category, sum] : calibrated)
        std::printf ("%s\t%d\t%.2f\n", category.c_str(), sum.second, sum.first / sum.second);
    std::printf ("all\t%d\t%.2f\n", everyCalibrated.second, everyCalibrated.first / everyCalibrated.second);

    std::printf ("\nposition\tname\tgain change to the category mean\n");
    for (std::size_t p = 0; p < presets.size(); ++p)
    {
        const auto index = factoryIndexOfListPosition (static_cast<std::int32_t> (p));
        if (hasCalibratedLevel (index))
            continue;

        const std::string category = factoryCatalogue[static_cast<std::size_t> (index)].category;
        const auto found = calibrated.find (category);
        const auto target = found != calibrated.end() ? found->second.first / found->second.second
                                                      : everyCalibrated.first / everyCalibrated.second;
        std::printf ("%zu\t%s\t%+.4f\n", p, presets[p].name, target - loudness[p]);
    }

    return 0;
}
