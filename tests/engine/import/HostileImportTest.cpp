#include "engine/processor/KestProcessor.h"
#include "support/CraftedAudioFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <limits>

// Files crafted to break the framework's WAV and AIFF readers or the bank's statistics, each
// tried at several frame sizes through the processor: every import ends with one of the
// importer's texts or a finite bank, without a large allocation, and a refusal publishes
// nothing.
namespace
{
using namespace kest::test;

const juce::String cannotRead = "Cannot read audio file.";
const juce::String wrongFrames = "Use 1-16 complete frames of the selected size (no partial frames).";

constexpr int kFrameSizes[] { 32, 256, 512, 1024, 2048 };
constexpr int kOscillator = 3;

// What one import may grow the process's peak memory by; the readers' faults took gigabytes.
constexpr long kMaxPeakGrowthKiB = 64 * 1024;

auto u32 (int n) { return static_cast<std::uint32_t> (n); }

ByteVector pcm16 (int frames)
{
    return ByteVector (static_cast<std::size_t> (frames) * 2, 0x10);
}

// A WAV "cue " chunk that promises 50 million cue points.
ByteVector cueCount()
{
    ByteVector body;
    appendLittle (body, 50'000'000, 4);
    return body;
}

// An AIFF "MARK" chunk that promises 65,535 markers in two bytes.
ByteVector markerCount()
{
    ByteVector body;
    appendBig (body, 0xFFFF, 2);
    return body;
}

enum class Outcome
{
    refused,       // "Cannot read audio file.", nothing published
    importedFinite // published, every sample and level finite
};

struct ImportCase
{
    const char* name;
    std::function<ByteVector (int frameSize)> file;
    Outcome outcome;
};

const ImportCase cases[] {
    // The sample size gives 0 bytes per frame; the sound data comes first, so the framework
    // would divide by that 0 while reading.
    { "AIFF of 4-bit samples, sound before format",
      [] (int n) { return CraftedAudioFile::aiff().chunk ("SSND", aiffSound (ByteVector (8))).chunk ("COMM", aiffCommon (1, u32 (n), 4)).bytes(); },
      Outcome::refused },
    { "AIFF of 4-bit samples",
      [] (int n) { return CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, u32 (n), 4)).chunk ("SSND", aiffSound (ByteVector (8))).bytes(); },
      Outcome::refused },
    // A frame wider than the framework reader's buffer: each pass would read 0 frames.
    { "WAV of 3000 channels",
      [] (int n) { return CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 3000, 16)).chunk ("data", ByteVector (8), u32 (n) * 6000).bytes(); },
      Outcome::refused },
    { "AIFF of 3000 channels",
      [] (int n) { return CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (3000, u32 (n), 32)).chunk ("SSND", aiffSound (ByteVector (8))).bytes(); },
      Outcome::refused },
    // Metadata that claims gigabytes.
    { "WAV cue chunk of 1.4 GB",
      [] (int n) { return CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 16)).chunk ("cue ", cueCount(), 0x55555555).chunk ("data", pcm16 (n)).bytes(); },
      Outcome::refused },
    { "WAV sample chunk of 4 GB",
      [] (int n) { return CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 16)).chunk ("data", pcm16 (n)).chunk ("smpl", ByteVector (8), 0xFFFFFFF0).bytes(); },
      Outcome::refused },
    { "WAV broadcast chunk of 4 GB",
      [] (int n) { return CraftedAudioFile::wave().chunk ("bext", ByteVector (8), 0xFFFFFFFE).chunk ("fmt ", waveFormat (1, 1, 16)).chunk ("data", pcm16 (n)).bytes(); },
      Outcome::refused },
    { "WAV instrument chunk of 4 GB",
      [] (int n) { return CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 16)).chunk ("inst", ByteVector (8), 0xFFFFFFF8).chunk ("data", pcm16 (n)).bytes(); },
      Outcome::refused },
    // Metadata inside the file that the framework would misread: it never sees it.
    { "WAV cue chunk promising 50 million cues",
      [] (int n) { return CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 16)).chunk ("cue ", cueCount()).chunk ("data", pcm16 (n)).bytes(); },
      Outcome::importedFinite },
    { "AIFF category chunk ending in a partial tag",
      [] (int n) { return CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, u32 (n), 16)).chunk ("cate", ByteVector { 0, 0, 0, 0, 'R' }).chunk ("SSND", aiffSound (pcm16 (n))).bytes(); },
      Outcome::importedFinite },
    { "AIFF category chunk of 2 GB",
      [] (int n) { return CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, u32 (n), 16)).chunk ("SSND", aiffSound (pcm16 (n))).chunk ("cate", ByteVector { 'R', 'o' }, 0x7FFFFFFF).bytes(); },
      Outcome::refused },
    { "AIFF marker chunk promising 65,535 markers",
      [] (int n) { return CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, u32 (n), 16)).chunk ("MARK", markerCount()).chunk ("SSND", aiffSound (pcm16 (n))).bytes(); },
      Outcome::importedFinite },
    // More unnamed channels than the channel layout has names for.
    { "extensible WAV of 200 channels",
      [] (int n) { return CraftedAudioFile::wave().chunk ("fmt ", extensibleWaveFormat (200, 16, 0)).chunk ("data", ByteVector (400), u32 (n) * 400).bytes(); },
      Outcome::refused },
    // Values near the float maximum of both signs: the frame's centred range is beyond float.
    { "float WAV near the float maximum",
      [] (int n)
      {
          std::vector<float> samples (static_cast<std::size_t> (n), -std::numeric_limits<float>::max());
          samples[0] = std::numeric_limits<float>::max();
          return CraftedAudioFile::wave().chunk ("fmt ", waveFormat (3, 1, 32)).chunk ("data", floatSamples (samples)).bytes();
      },
      Outcome::importedFinite },
};

long peakResidentKiB()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool isFinite (const float* values, int count)
{
    return std::all_of (values, values + count, [] (float v) { return std::isfinite (v); });
}

class HostileImport : public ::testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const ByteVector& bytes)
    {
        EXPECT_TRUE (folder.createDirectory().wasOk());
        const auto file = folder.getChildFile ("crafted.wav");
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    KestProcessor processor;
    juce::File folder { kest::test::uniqueTempFolder ("korvane-hostile-import") };
};

TEST_F (HostileImport, EveryCraftedFileEndsInATextOrAFiniteBank)
{
    for (const auto& c : cases)
        for (const int frameSize : kFrameSizes)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", frame size " << frameSize);
            const auto file = write (c.file (frameSize));
            const auto revision = processor.shapeRevision.load();
            const auto bankBefore = processor.loadBank (kOscillator);
            const auto peakBefore = peakResidentKiB();

            const auto result = processor.importWavetableFromAudioFile (kOscillator, file, frameSize);

            EXPECT_LT (peakResidentKiB() - peakBefore, kMaxPeakGrowthKiB);

            if (c.outcome == Outcome::refused)
            {
                EXPECT_EQ (result, cannotRead);
                EXPECT_EQ (processor.shapeRevision.load(), revision);
                EXPECT_EQ (processor.loadBank (kOscillator), bankBefore);
                continue;
            }

            ASSERT_EQ (result, "");
            EXPECT_EQ (processor.shapeRevision.load(), revision + 1);
            const auto bank = processor.loadBank (kOscillator);
            ASSERT_EQ (bank->frameCount, 1);
            EXPECT_TRUE (isFinite (bank->samples[0], kest::Bank::kFrameSize));
            EXPECT_TRUE (isFinite (bank->levels[0][0], kest::Bank::kLevelCount * kest::Bank::kFrameSize));
            const auto peak = std::abs (*std::max_element (bank->samples[0], bank->samples[0] + kest::Bank::kFrameSize,
                                                           [] (float a, float b) { return std::abs (a) < std::abs (b); }));
            EXPECT_LE (peak, 1.0f);
        }
}

// The frame that reached the float maximum is scaled to exactly full scale, the rest with it.
TEST_F (HostileImport, AFrameNearTheFloatMaximumKeepsItsShape)
{
    std::vector<float> samples (kest::Bank::kFrameSize, -std::numeric_limits<float>::max());
    samples[0] = std::numeric_limits<float>::max();
    const auto file = write (CraftedAudioFile::wave().chunk ("fmt ", waveFormat (3, 1, 32)).chunk ("data", floatSamples (samples)).bytes());

    ASSERT_EQ (processor.importWavetableFromAudioFile (kOscillator, file, kest::Bank::kFrameSize), "");
    const auto bank = processor.loadBank (kOscillator);

    // Mean -1022/1024 of the maximum: sample 0 sits 2046/1024 of it above, the rest 2/1024 below.
    EXPECT_EQ (bank->samples[0][0], 1.0f);
    EXPECT_NEAR (bank->samples[0][1], -2.0 / 2046.0, 1.0e-6);
    EXPECT_NEAR (bank->samples[0][kest::Bank::kFrameSize - 1], -2.0 / 2046.0, 1.0e-6);
}

// The texts for a file that opens but does not fit stay as they were.
TEST_F (HostileImport, AFileOutsideTheGuardsReachStillGetsTheFrameText)
{
    const auto file = write (CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 16)).chunk ("data", pcm16 (1000)).bytes());
    EXPECT_EQ (processor.importWavetableFromAudioFile (kOscillator, file, 1024), wrongFrames);
    EXPECT_EQ (processor.importWavetableFromAudioFile (kOscillator, file, 8193), wrongFrames);
}

// Longer than the widest accepted frame needs: refused unread, although it would open.
TEST_F (HostileImport, FilesLongerThanAnyWavetableSourceAreNotRead)
{
    const auto file = write (CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 16)).chunk ("data", ByteVector (kest::kMaxImportFileBytes)).bytes());
    EXPECT_EQ (processor.importWavetableFromAudioFile (kOscillator, file, 1024), cannotRead);
}
} // namespace
