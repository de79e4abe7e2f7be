/*
 * Tests the wavetable importer through real WAV and AIFF files and through a reader that fails
 * every read. Each test writes its file with the framework's writers into a folder made in SetUp
 * and removed in TearDown, imports it at a chosen frame size, and checks the returned error text
 * and bank. The expected bank comes from expectedFrame, which repeats the importer's resampling
 * and mean removal in double precision. The order of the checks matters: a file that cannot be
 * opened is reported before any frame-size check, and a failed read is reported only after the
 * frame checks pass.
 */
#include "engine/WavetableImport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
// Frames of this size are copied point for point, with no interpolation.
constexpr int kImportFrameSize = kest::Bank::kFrameSize;
constexpr double kImportTwoPi = 2.0 * std::numbers::pi;

const juce::String cannotRead = "Cannot read audio file.";
const juce::String wrongFrames = "Use 1-16 complete frames of the selected size (no partial frames).";
const juce::String readFailed = "Audio read failed.";

using Channel = std::vector<float>;

// Frame f of a test signal: zero-mean sines, a different mix in every frame, peak below 1,
// and a jump where one frame ends and the next begins.
Channel makeFrames (int frameSize, int frames)
{
    Channel signal (static_cast<std::size_t> (frameSize * frames));

    for (int f = 0; f < frames; ++f)
        for (int n = 0; n < frameSize; ++n)
        {
            const double x = static_cast<double> (n) / frameSize;
            // The first sine's phase moves by f radians from frame to frame, which makes the jump
            // at frame edges; the second is harmonic f + 2. The peak is at most 0.5 + 0.3 = 0.8,
            // so the importer never scales these frames.
            signal[static_cast<std::size_t> (f * frameSize + n)]
                = static_cast<float> (0.5 * std::sin (kImportTwoPi * x + f) + 0.3 * std::sin (kImportTwoPi * (f + 2) * x));
        }

    return signal;
}

// The importer's resampling of one frame by its closed form, then the finishing rule (the
// mean removed; the signals here peak below 1, so none is scaled).
std::vector<double> expectedFrame (const Channel& source, int frameSize, int frame)
{
    std::vector<double> points (kImportFrameSize);
    double mean = 0.0;

    for (int j = 0; j < kImportFrameSize; ++j)
    {
        // Maps output point j onto the source frame. For example, with frameSize 512, j = 3 gives
        // position 1.5, so i = 1 and t = 0.5: the average of source samples 1 and 2.
        const double position = static_cast<double> (j) * frameSize / kImportFrameSize;
        const int i = static_cast<int> (position);
        const double t = position - i;
        const auto at = [&] (int n) { return static_cast<double> (source[static_cast<std::size_t> (frame * frameSize + n)]); };
        // The modulo wraps within the frame: at frameSize 512, j = 1023 gives i = 511 and a next
        // index of 0 in the same frame, not the next frame's first sample.
        points[static_cast<std::size_t> (j)] = (1.0 - t) * at (i) + t * at ((i + 1) % frameSize);
        // The mean is taken over the interpolated points, not over the source samples.
        mean += points[static_cast<std::size_t> (j)] / kImportFrameSize;
    }

    for (double& p : points)
        p -= mean;

    return points;
}

// Reads expected.size() values from actual, so the caller must pass a frame at least that long.
double worstDifference (const float* actual, const std::vector<double>& expected)
{
    double worst = 0.0;
    for (std::size_t n = 0; n < expected.size(); ++n)
        worst = std::max (worst, std::abs (actual[n] - expected[n]));
    return worst;
}

// Opens like a file reader but fails every read.
class FailingReader final : public juce::AudioFormatReader
{
public:
    // There is no input stream; the fields make the reader look like a valid mono float file of
    // the given length.
    explicit FailingReader (juce::int64 length) : AudioFormatReader (nullptr, "Failing")
    {
        sampleRate = 48000.0;
        bitsPerSample = 32;
        usesFloatingPointData = true;
        numChannels = 1;
        lengthInSamples = length;
    }

    // Every read fails, so the importer can only detect the failure once it has checked the
    // length.
    bool readSamples (int* const*, int, int, juce::int64, int) override { return false; }
};

class WavetableImportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }

    // bits 32 writes IEEE floats (WAV only); AIFF takes 8, 16 or 24.
    juce::File write (const juce::String& name, juce::AudioFormat& format, const std::vector<Channel>& channels, int bits)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.deleteFile()); // a file output stream appends to what is there
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        EXPECT_TRUE (stream->openedOk());

        // The metadata is empty and the quality index is 0. If this returns nullptr, the stream is
        // still owned by the unique_ptr and is closed on return.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0,
                                                                                 static_cast<unsigned int> (channels.size()),
                                                                                 bits, {}, 0));
        EXPECT_NE (writer, nullptr);
        if (writer == nullptr)
            return file;

        stream.release(); // the writer owns it now

        std::vector<const float*> pointers;
        for (const auto& c : channels)
            pointers.push_back (c.data());

        // Skipping the write for an empty channel still leaves a file with a header and no
        // samples, which the empty-file case needs.
        if (! channels.front().empty())
        {
            EXPECT_TRUE (writer->writeFromFloatArrays (pointers.data(), static_cast<int> (pointers.size()), static_cast<int> (channels.front().size())));
        }
        // The writer is destroyed on return, which finishes the file before the caller reads it.
        return file;
    }

    // The default of 32 bits writes floats, so samples round-trip closely enough for the 1e-6
    // tolerances below.
    juce::File writeWav (const juce::String& name, const Channel& samples, int bits = 32)
    {
        juce::WavAudioFormat wav;
        return write (name, wav, { samples }, bits);
    }

    juce::File folder { kest::test::uniqueTempFolder ("korvane-import-test") };
};

//==============================================================================
TEST_F (WavetableImportTest, WholeFramesOfTheFrameSizeAreCopiedPointForPoint)
{
    const auto source = makeFrames (kImportFrameSize, 2);
    const auto result = importWavetableFromAudioFile (writeWav ("two.wav", source), kImportFrameSize);

    ASSERT_TRUE (result.error.isEmpty()) << result.error;
    ASSERT_NE (result.bank, nullptr);
    EXPECT_EQ (result.bank->frameCount, 2);

    for (int f = 0; f < 2; ++f)
        for (int n = 0; n < kImportFrameSize; ++n)
            EXPECT_NEAR (result.bank->samples[f][n], source[static_cast<std::size_t> (f * kImportFrameSize + n)], 1.0e-6) << f << " " << n;

    // Levels are built for the frames in use: level 9 of each is its pure fundamental.
    EXPECT_GT (std::abs (result.bank->levels[1][9][kImportFrameSize / 4]), 0.1f);
}

// Accepted files hold 1 to 16 whole frames of a size from 32 to 8192; any other file gets the
// frame message and no bank.
TEST_F (WavetableImportTest, AcceptsOnlyOneToSixteenWholeFramesOfAValidSize)
{
    struct Case
    {
        int length;
        int frameSize;
        int frames; // 0: refused with the frame message
    };

    constexpr Case cases[] {
        { 2048, 1024, 2 },
        { 2048, 1000, 0 },   // not a whole number of frames
        { 16 * 256, 256, 16 },
        { 17 * 256, 256, 0 }, // too many frames
        { 100, 256, 0 },     // shorter than one frame
        { 0, 256, 0 },       // empty file
        { 31 * 4, 31, 0 },   // frame size below 32
        { 32, 32, 1 },
        { 8192, 8192, 1 },
        { 8193, 8193, 0 },   // frame size above 8192
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.length << " samples, frame size " << c.frameSize);
        // Only the length matters here; 16-bit samples of 0.25 keep the files small.
        const auto file = writeWav ("case.wav", Channel (static_cast<std::size_t> (c.length), 0.25f), 16);
        const auto result = importWavetableFromAudioFile (file, c.frameSize);

        if (c.frames == 0)
        {
            EXPECT_EQ (result.error, wrongFrames);
            EXPECT_EQ (result.bank, nullptr);
        }
        else
        {
            EXPECT_TRUE (result.error.isEmpty()) << result.error;
            ASSERT_NE (result.bank, nullptr);
            EXPECT_EQ (result.bank->frameCount, c.frames);
        }
    }
}

TEST_F (WavetableImportTest, UnreadableFilesAreReportedBeforeTheFrameSize)
{
    const auto text = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (text.replaceWithText ("These are not samples, whatever the name says."));
    const auto missing = folder.getChildFile ("missing.wav");

    // The frame sizes include 31 and 8193, which are invalid, yet both files still get the
    // cannot-read text, not the frame text.
    for (const auto& file : { text, missing })
        for (const int frameSize : { 1024, 31, 8193 })
        {
            SCOPED_TRACE (testing::Message() << file.getFileName() << " " << frameSize);
            const auto result = importWavetableFromAudioFile (file, frameSize);
            EXPECT_EQ (result.error, cannotRead);
            EXPECT_EQ (result.bank, nullptr);
        }
}

TEST_F (WavetableImportTest, AFailedReadIsReportedAfterTheFrameChecks)
{
    // A length of 2048 at frame size 1024 passes the frame checks and reaches the read, which
    // fails. A length of 2000 is refused before any read.
    FailingReader whole (2048);
    const auto result = importWavetableFromReader (whole, 1024);
    EXPECT_EQ (result.error, readFailed);
    EXPECT_EQ (result.bank, nullptr);

    FailingReader partial (2000);
    EXPECT_EQ (importWavetableFromReader (partial, 1024).error, wrongFrames);
}

// Every frame size resamples by linear interpolation that wraps within its own frame.
TEST_F (WavetableImportTest, FramesOfOtherSizesAreResampledWithinTheirFrame)
{
    for (const int frameSize : { 33, 256, 512, 2048, 8192 })
    {
        SCOPED_TRACE (frameSize);
        // This gives 3 for every size listed.
        const int frames = std::min (3, 131072 / frameSize);
        const auto source = makeFrames (frameSize, frames);
        const auto result = importWavetableFromAudioFile (writeWav ("sized.wav", source), frameSize);

        ASSERT_TRUE (result.error.isEmpty()) << result.error;
        ASSERT_EQ (result.bank->frameCount, frames);

        for (int f = 0; f < frames; ++f)
            EXPECT_LT (worstDifference (result.bank->samples[f], expectedFrame (source, frameSize, f)), 1.0e-6) << f;
    }
}

TEST_F (WavetableImportTest, AiffFrameOf512PointsInterpolatesHalfway)
{
    const auto source = makeFrames (512, 2);
    juce::AiffAudioFormat aiff;
    const auto result = importWavetableFromAudioFile (write ("half.aiff", aiff, { source }, 24), 512);

    ASSERT_TRUE (result.error.isEmpty()) << result.error;
    ASSERT_EQ (result.bank->frameCount, 2);

    // One 24-bit step is about 1.2e-7, so this allows a few steps of quantisation.
    constexpr double quantum = 1.0e-6; // 24-bit samples
    for (int f = 0; f < 2; ++f)
    {
        SCOPED_TRACE (f);
        const float* points = result.bank->samples[f];
        const auto at = [&] (int n) { return static_cast<double> (source[static_cast<std::size_t> (f * 512 + n)]); };

        // The import removes the frame's mean; even points sit on source samples.
        const double mean = at (0) - points[0];

        // m stops at 510 so that m + 1 stays inside the frame; the last odd point, which wraps, is
        // checked separately.
        for (int m = 0; m < 511; ++m)
        {
            EXPECT_NEAR (points[2 * m], at (m) - mean, quantum);
            EXPECT_NEAR (points[2 * m + 1], 0.5 * (at (m) + at (m + 1)) - mean, quantum);
        }

        // The last point leans towards the frame's own first sample, not the next frame's.
        EXPECT_NEAR (points[1023], 0.5 * (at (511) + at (0)) - mean, quantum);
    }
}

TEST_F (WavetableImportTest, StereoFilesImportTheirLeftChannel)
{
    const auto left = makeFrames (kImportFrameSize, 1);
    // The right channel is a different signal with an offset, so reading it or mixing it with the
    // left would miss the expected frame.
    Channel right (left.size());
    for (std::size_t n = 0; n < right.size(); ++n)
        right[n] = -0.9f * left[n] + 0.05f;

    juce::WavAudioFormat wav;
    const auto result = importWavetableFromAudioFile (write ("stereo.wav", wav, { left, right }, 32), kImportFrameSize);

    ASSERT_TRUE (result.error.isEmpty()) << result.error;
    ASSERT_EQ (result.bank->frameCount, 1);
    EXPECT_LT (worstDifference (result.bank->samples[0], expectedFrame (left, kImportFrameSize, 0)), 1.0e-6);
}

TEST_F (WavetableImportTest, ANonFiniteSampleClearsOnlyItsOwnPoint)
{
    // The two files differ only at index 100. Every other point matches bit for bit only if the
    // infinite sample is set to 0 before the mean is taken; otherwise the shifted mean would move
    // every point.
    auto withInfinity = makeFrames (kImportFrameSize, 1);
    auto withZero = withInfinity;
    constexpr std::size_t bad = 100;
    withInfinity[bad] = std::numeric_limits<float>::infinity();
    withZero[bad] = 0.0f;

    const auto a = importWavetableFromAudioFile (writeWav ("inf.wav", withInfinity), kImportFrameSize);
    const auto b = importWavetableFromAudioFile (writeWav ("zero.wav", withZero), kImportFrameSize);
    ASSERT_TRUE (a.error.isEmpty()) << a.error;
    ASSERT_TRUE (b.error.isEmpty()) << b.error;

    EXPECT_EQ (a.bank->samples[0][bad], 0.0f);

    for (int n = 0; n < kImportFrameSize; ++n)
    {
        if (n != static_cast<int> (bad))
        {
            ASSERT_EQ (a.bank->samples[0][n], b.bank->samples[0][n]) << n;
        }
    }
}

// The finishing rule: the mean goes, a frame above peak 1 is scaled down, never up.
TEST_F (WavetableImportTest, FramesLoseTheirOffsetAndOnlyLoudOnesAreScaled)
{
    struct Case
    {
        const char* name;
        float gain;
        float offset;
        double expectedGain;
    };

    // Each source is one whole sine cycle, so removing the mean leaves only the sine. A gain of 2
    // is scaled to a peak of 1, a gain of 0.1 is left as it is, and the 0.3 offset is removed
    // while the gain of 0.5 stays.
    constexpr Case cases[] {
        { "peak 2 is halved", 2.0f, 0.0f, 1.0 },
        { "quiet stays quiet", 0.1f, 0.0f, 0.1 },
        { "offset is removed", 0.5f, 0.3f, 0.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Channel source (kImportFrameSize);
        for (int n = 0; n < kImportFrameSize; ++n)
            source[static_cast<std::size_t> (n)] = c.offset + c.gain * static_cast<float> (std::sin (kImportTwoPi * n / kImportFrameSize));

        const auto result = importWavetableFromAudioFile (writeWav ("level.wav", source), kImportFrameSize);
        ASSERT_TRUE (result.error.isEmpty()) << result.error;

        // Every 64th point is checked, which is 16 points for a 1024-point frame.
        for (int n = 0; n < kImportFrameSize; n += 64)
            EXPECT_NEAR (result.bank->samples[0][n], c.expectedGain * std::sin (kImportTwoPi * n / kImportFrameSize), 1.0e-6) << n;
    }
}
} // namespace
