#include "engine/WavetableImport.h"
#include "engine/state/BinaryXml.h"
#include "engine/state/StateReader.h"
#include "support/CraftedAudioFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// What refusing hostile input costs: saved states far past the size limit or malformed at
// their end, refused before anything parses them, the largest state that must be parsed
// before it is refused, and crafted audio files that once froze or exhausted the importer.
namespace
{
using namespace kest::test;

// The framework's binary wrapping around a root element with one attribute of the given size.
std::vector<std::uint8_t> stateWithAttribute (std::size_t attributeBytes, const std::string& tail, const char* version)
{
    const std::string text = std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Korvane version=\"") + version
                             + "\" userPresetNotes=\"" + std::string (attributeBytes, 'x') + tail + "\"/>";
    std::vector<std::uint8_t> bytes;
    appendLittle (bytes, kest::kXmlMagicNumber, 4);
    appendLittle (bytes, static_cast<std::uint32_t> (text.size()), 4);
    bytes.insert (bytes.end(), text.begin(), text.end());
    bytes.push_back (0);
    return bytes;
}

// The processor's restore starts with this reading and changes nothing when it refuses.
void refuseState (benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    bool accepted = false;

    for (auto _ : state)
        accepted = readStateBytes (bytes.data(), static_cast<int> (bytes.size())).has_value() || accepted;

    if (accepted)
        state.SkipWithError ("the state was accepted");
}

constexpr std::size_t kTenMegabytes = 10'000'000;
constexpr std::size_t kJustUnderTheLimit = 2 * 1024 * 1024 - 200;

void BM_RefuseStateOf10MB (benchmark::State& state)
{
    refuseState (state, stateWithAttribute (kTenMegabytes, "", "11"));
}

void BM_RefuseStateOf2MiBWithMalformedUtf8AtTheEnd (benchmark::State& state)
{
    refuseState (state, stateWithAttribute (kJustUnderTheLimit, "\xE3\xE3\xE3", "11"));
}

// Well formed but of an unknown version: the only refusal that comes after the parse.
void BM_RefuseStateOf2MiBAfterParsing (benchmark::State& state)
{
    refuseState (state, stateWithAttribute (kJustUnderTheLimit, "", "12"));
}

void importCrafted (benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvane-bench", ".wav", false);
    file.replaceWithData (bytes.data(), bytes.size());

    for (auto _ : state)
    {
        const auto result = importWavetableFromAudioFile (file, static_cast<int> (state.range (0)));
        benchmark::DoNotOptimize (result.bank);
    }

    file.deleteFile();
}

void BM_ImportWaveWithCueChunkOf1_4GB (benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t> (state.range (0));
    ByteVector cues;
    appendLittle (cues, 50'000'000, 4);
    importCrafted (state, CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 16)).chunk ("cue ", cues, 0x55555555)
                              .chunk ("data", ByteVector (n * 2)).bytes());
}

void BM_ImportWaveOf3000Channels (benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t> (state.range (0));
    importCrafted (state, CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 3000, 16)).chunk ("data", ByteVector (8), n * 6000).bytes());
}

void BM_ImportAiffWithMarkerCountOf65535 (benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t> (state.range (0));
    ByteVector markers;
    appendBig (markers, 0xFFFF, 2);
    importCrafted (state, CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, n, 16)).chunk ("MARK", markers)
                              .chunk ("SSND", aiffSound (ByteVector (n * 2))).bytes());
}
} // namespace

BENCHMARK (BM_RefuseStateOf10MB)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefuseStateOf2MiBWithMalformedUtf8AtTheEnd)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefuseStateOf2MiBAfterParsing)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImportWaveWithCueChunkOf1_4GB)->Arg (1024)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImportWaveOf3000Channels)->Arg (1024)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImportAiffWithMarkerCountOf65535)->Arg (1024)->Unit (benchmark::kMillisecond);
