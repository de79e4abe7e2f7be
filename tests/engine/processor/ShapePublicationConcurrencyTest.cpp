/*
 * Exercises how the processor publishes wavetable banks, shape tables and LFO breakpoint contours
 * for the audio side to read. Each valid publication raises shapeRevision by one, while refused
 * slots or contours leave it unchanged. Contours pass through a sequence-numbered mailbox whose
 * reads fail while a writer is inside. A replaced bank goes to a retired list stamped with the
 * count of finished blocks, and it is released once no block that began before the swap can still
 * be running. A probe reaches the processor's ShapePublisher so a test can hold a Block open as
 * the audio thread does, and a stress test runs publications against such a reader thread.
 */
#include "engine/processor/KestProcessor.h"
#include "support/ExpectedAssertions.h"
#include "support/KestProcessorProbe.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
std::shared_ptr<const kest::Bank> freshBank() { return makeDefaultBank(); }

// Three points run from x 0 to x 1 with a hold curve in the middle; later tests make the contour
// invalid by cutting count to 1 or moving the first x off 0.
kest::Breakpoints rampContour()
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = 3;
    contour.points[0] = { 0.0f, -1.0f, 0.5f };
    contour.points[1] = { 0.25f, 1.0f, kest::Breakpoints::kHoldCurve };
    contour.points[2] = { 1.0f, 0.0f, 0.0f };
    return contour;
}

} // namespace

TEST (ShapePublication, EveryValidPublicationAddsOneRevision)
{
    KestProcessor processor;
    const float values[kShapeTableSize] {};

    processor.setBank (0, freshBank());
    // The first setBank reads 14, so a fresh processor stands at 13, which the stress test's 13 +
    // 3 * 400 also assumes.
    EXPECT_EQ (processor.shapeRevision.load(), 14);
    processor.setShapeTable (values, 3);
    EXPECT_EQ (processor.shapeRevision.load(), 15);
    processor.setLfoBreakpoints (1, rampContour());
    EXPECT_EQ (processor.shapeRevision.load(), 16);
}

TEST (ShapePublication, InvalidPublicationsChangeNothing)
{
    KestProcessor processor;
    const auto before = processor.shapeRevision.load();

    // Slots 3 and -1 are refused, as are the one-point contour and the contour whose first x is
    // 0.1 below.
    processor.setLfoBreakpoints (3, rampContour());
    processor.setLfoBreakpoints (-1, rampContour());

    auto onePoint = rampContour();
    onePoint.count = 1;
    processor.setLfoBreakpoints (0, onePoint);

    auto lateStart = rampContour();
    lateStart.points[0].x = 0.1f;
    processor.setLfoBreakpoints (0, lateStart);

    EXPECT_EQ (processor.shapeRevision.load(), before);
    // Slot 0 still reads disabled, which shows that none of the refused contours landed.
    EXPECT_FALSE (processor.readLfoBreakpoints (0).enabled);
}

TEST (ShapePublication, OutOfRangeSlotsAreIgnored)
{
    KestProcessor processor;
    const auto before = processor.shapeRevision.load();
    const float values[kShapeTableSize] {};

    // A caller's fault: ignored rather than written past the slots.
    ExpectedAssertions assertions;
    processor.setBank (6, freshBank());
    processor.setBank (-1, freshBank());
    processor.setShapeTable (values, 4);
    EXPECT_EQ (processor.shapeRevision.load(), before);
    EXPECT_EQ (assertions.count(), 3);
}

TEST (ShapePublication, ContourReadsBackWhole)
{
    KestProcessor processor;
    const auto contour = rampContour();
    processor.setLfoBreakpoints (2, contour);

    const auto back = processor.readLfoBreakpoints (2);
    EXPECT_TRUE (back.enabled);
    ASSERT_EQ (back.count, contour.count);
    for (int j = 0; j < kest::Breakpoints::kMaxPoints; ++j)
    {
        EXPECT_EQ (back.points[j].x, contour.points[j].x);
        EXPECT_EQ (back.points[j].y, contour.points[j].y);
        EXPECT_EQ (back.points[j].curve, contour.points[j].curve);
    }
}

TEST (ShapePublication, AudioReadKeepsItsContourWhileAWriterIsInside)
{
    ContourMailbox mailbox;
    mailbox.publish (rampContour());

    kest::Breakpoints held;
    // One extra step of sequence acts as a writer that has begun: tryRead refuses and leaves held
    // at its default. A second step ends that write, and the read then succeeds.
    mailbox.sequence.fetch_add (1);
    EXPECT_FALSE (mailbox.tryRead (held));
    EXPECT_FALSE (held.enabled);

    mailbox.sequence.fetch_add (1);
    EXPECT_TRUE (mailbox.tryRead (held));
    EXPECT_TRUE (held.enabled);
}

TEST (ShapePublication, ReplacedBankIsReleasedOnlyWhenNoBlockCanSeeIt)
{
    KestProcessor processor;
    auto& shapes = KestProcessorProbe::shapes (processor);

    // No block running: released within the same publication.
    std::weak_ptr<const kest::Bank> idle = processor.loadBank (0);
    // With no Block open, setBank frees the old bank at once and nothing waits on the retired
    // list.
    processor.setBank (0, freshBank());
    EXPECT_TRUE (idle.expired());
    EXPECT_TRUE (shapes.retiredBankList().empty());

    // An editor's copy keeps it alive after the sweep.
    auto held = processor.loadBank (0);
    // The publisher lets go of the old bank, but the caller's shared_ptr keeps it alive until
    // reset.
    processor.setBank (0, freshBank());
    std::weak_ptr<const kest::Bank> heldWeak = held;
    EXPECT_FALSE (heldWeak.expired());
    held.reset();
    EXPECT_TRUE (heldWeak.expired());

    std::weak_ptr<const kest::Bank> busy = processor.loadBank (1);
    std::uint64_t epochAtSwap = 0;
    {
        // While this Block is open, the bank swapped out is retired with the finished-block count
        // at that moment rather than freed.
        const ShapePublisher::Block block (shapes);
        epochAtSwap = shapes.finishedBlocks();
        processor.setBank (1, freshBank());
        ASSERT_EQ (shapes.retiredBankList().size(), 1u);
        EXPECT_EQ (shapes.retiredBankList()[0].epoch, epochAtSwap);
        EXPECT_FALSE (busy.expired());

        // A table publication never sweeps the banks.
        const float values[kShapeTableSize] {};
        // Publishing a shape table does not sweep retired banks, so busy stays alive.
        processor.setShapeTable (values, 0);
        EXPECT_FALSE (busy.expired());
    }

    // That block finished; the next bank publication releases it even with a new block running.
    const ShapePublisher::Block next (shapes);
    processor.setBank (2, freshBank());
    EXPECT_TRUE (busy.expired());
}

TEST (ShapePublication, PublisherAgainstAudioThreadStress)
{
    KestProcessor processor;
    auto& shapes = KestProcessorProbe::shapes (processor);
    std::atomic<bool> stop { false };
    std::atomic<long> checksum { 0 };

    // Inside each Block the reader touches every live bank, table and readable contour and adds
    // the results to checksum, which must end above zero.
    std::thread audio ([&]
    {
        kest::Breakpoints contour;
        while (! stop.load())
        {
            const ShapePublisher::Block block (shapes);
            double sum = 0.0;
            for (int i = 0; i < KestProcessor::kNumOscillators; ++i)
            {
                const auto* bank = shapes.liveBank (i);
                sum += bank->samples[0][256] + static_cast<double> (bank->frameCount);
            }
            for (int slot = 0; slot < numShapeTableSlots; ++slot)
                sum += shapes.liveShapeTable (slot)[7];
            for (int lfo = 0; lfo < KestProcessor::kNumContours; ++lfo)
                if (shapes.tryReadContour (lfo, contour))
                    sum += contour.count;
            checksum.fetch_add (static_cast<long> (sum));
        }
    });

    float values[kShapeTableSize] {};
    auto contour = rampContour();
    for (int round = 0; round < 400; ++round)
    {
        // Each round publishes one bank, one table and one contour, so 400 rounds add 1200 to the
        // starting 13.
        processor.setBank (round % KestProcessor::kNumOscillators, freshBank());
        values[0] = static_cast<float> (round % 3) - 1.0f;
        processor.setShapeTable (values, round % numShapeTableSlots);
        contour.points[1].y = values[0];
        processor.setLfoBreakpoints (round % KestProcessor::kNumContours, contour);
    }

    stop = true;
    audio.join();

    EXPECT_EQ (processor.shapeRevision.load(), 13 + 3 * 400);
    // The last round, 399, wrote contour slot 399 % 3 with its middle y set to that round's
    // values[0].
    const auto back = processor.readLfoBreakpoints (399 % 3);
    EXPECT_EQ (back.points[1].y, values[0]);
    EXPECT_GT (checksum.load(), 0);
}
