#include "engine/processor/KestProcessor.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryPresets.h"
#include "support/Signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every factory program loaded into a fresh processor and played: one held note for two
// seconds at 48 kHz. A program must sound (peak above -40 dBFS) and stay finite. One test per
// library category, so that the pieces run side by side.
//
// KORVANE_LEVEL_REPORT=1 prints every program's RMS and each category's spread, for the
// authors who set the presets' output levels.
namespace
{
constexpr double kPlayRate = 48000.0;
constexpr int kPlayBlock = 480;
constexpr int kBlocks = 200; // two seconds
constexpr int kBassNote = 40;
constexpr int kOtherNote = 60;
constexpr double kQuietestPeakDb = -40.0;
constexpr double kReportSpreadDb = 6.0;

bool isBassCategory (std::string_view category)
{
    return category.starts_with ("Bass /");
}

struct Played
{
    std::int32_t factoryIndex;
    bool finite;
    double peakDb;
    double rmsDb;
    // The loudest tenth of a second, which tells a short sound's level better than the whole.
    double loudestWindowDb;
};

constexpr int kWindowBlocks = 10;

Played play (std::int32_t factoryIndex, int note)
{
    auto processor = std::make_unique<KestProcessor>();
    processor->loadFactoryPreset (factoryIndex);
    processor->prepareToPlay (kPlayRate, kPlayBlock);

    std::vector<float> both;
    both.reserve (static_cast<size_t> (2 * kPlayBlock * kBlocks));
    juce::AudioBuffer<float> buffer (2, kPlayBlock);

    for (int b = 0; b < kBlocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);

        processor->processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            both.insert (both.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + kPlayBlock);
    }

    processor->releaseResources();

    const bool finite = std::all_of (both.begin(), both.end(), [] (float s) { return std::isfinite (s); });

    // The samples hold both channels block by block, so a window of whole blocks holds both.
    constexpr size_t window = 2 * kPlayBlock * kWindowBlocks;
    double loudest = 0.0;
    for (size_t start = 0; start + window <= both.size(); start += window)
        loudest = std::max (loudest, kest::test::rms (std::span<const float> (both).subspan (start, window)));

    return { factoryIndex, finite, kest::test::toDecibels (kest::test::peakAbsolute (both)), kest::test::toDecibels (kest::test::rms (both)),
             kest::test::toDecibels (loudest) };
}

void report (const char* category, std::vector<Played> played)
{
    if (played.empty())
        return;

    std::sort (played.begin(), played.end(), [] (const Played& a, const Played& b) { return a.rmsDb < b.rmsDb; });
    const auto n = played.size();
    const double median = n % 2 == 1 ? played[n / 2].rmsDb : 0.5 * (played[n / 2 - 1].rmsDb + played[n / 2].rmsDb);

    std::cout << "LEVELS " << category << ": " << n << " programs, RMS dBFS lowest " << played.front().rmsDb << " (" << played.front().factoryIndex
              << "), median " << median << ", highest " << played.back().rmsDb << " (" << played.back().factoryIndex << ")\n";

    for (const auto& p : played)
    {
        const bool outlier = std::abs (p.rmsDb - median) > kReportSpreadDb;
        std::cout << (outlier ? "  FAR " : "      ") << p.factoryIndex << " " << factoryCatalogue[static_cast<size_t> (p.factoryIndex)].name
                  << ": RMS " << p.rmsDb << " dB (" << p.rmsDb - median << " from median), loudest 0.1 s " << p.loudestWindowDb << " dB, peak " << p.peakDb << " dB\n";
    }
}

class FactoryLibraryPlay : public ::testing::TestWithParam<int>
{
};

// The category's letters and digits: "Bass / Sub & 808" runs as BassSub808.
std::string categoryTestName (const ::testing::TestParamInfo<int>& category)
{
    std::string name;
    for (const char c : std::string_view (factoryCategories[static_cast<size_t> (category.param)]))
        if (std::isalnum (static_cast<unsigned char> (c)))
            name += c;
    return name;
}
} // namespace

TEST_P (FactoryLibraryPlay, EveryProgramOfTheCategorySounds)
{
    ASSERT_EQ (getFactoryPresets().size(), static_cast<size_t> (kNumCataloguePresets));

    const char* const category = factoryCategories[static_cast<size_t> (GetParam())];
    const int note = isBassCategory (category) ? kBassNote : kOtherNote;
    std::vector<Played> played;

    for (std::int32_t index = 0; index < kNumFactoryPrograms; ++index)
    {
        const auto& entry = factoryCatalogue[static_cast<size_t> (index)];
        if (std::string_view (entry.category) != category)
            continue;

        const auto result = play (index, note);
        EXPECT_TRUE (result.finite) << index << " " << entry.name;
        EXPECT_GT (result.peakDb, kQuietestPeakDb) << index << " " << entry.name;
        played.push_back (result);
    }

    EXPECT_FALSE (played.empty());

    if (const char* flag = std::getenv ("KORVANE_LEVEL_REPORT"); flag != nullptr && std::string_view (flag) == "1")
        report (category, played);
}

INSTANTIATE_TEST_SUITE_P (Categories, FactoryLibraryPlay, ::testing::Range (0, kNumFactoryCategories), categoryTestName);
