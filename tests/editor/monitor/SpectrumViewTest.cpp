/*
 * Tests the spectrum view, which drains the processor's scope FIFO into rings, analyses a full
 * ring into dB bins and lowers the display when nothing new arrives. The fixture writes output
 * into the FIFO as the audio thread does, then reads back the display array, the analysed rate and
 * the peak readout. Further tests cover the free axis functions that map frequency and level to
 * plot coordinates, the readout text, input on the expanded panel and painting. The view keeps
 * output monitoring on for as long as it exists.
 */
#include "editor/monitor/SpectrumView.h"
#include "editor/theme/ThemeState.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/MousePress.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
constexpr double kRate = 48000.0;

// A view on a real processor, with a way to queue output as the audio thread does.
class SpectrumViewTest : public ::testing::Test
{
protected:
    // Queues frames of one signal on both channels; returns how many fitted.
    int queue (int frames, const std::function<float (int)>& sample)
    {
        // prepareToWrite splits the free space into two regions when a write wraps past the
        // buffer's end; either may be empty, and together they may hold fewer than the frames
        // asked for.
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        processor.scopeFifo.prepareToWrite (frames, start1, size1, start2, size2);
        int n = 0;
        // n runs on across both regions, so the signal stays continuous over the wrap.
        for (auto [start, size] : { std::pair { start1, size1 }, std::pair { start2, size2 } })
            for (int i = start; i < start + size; ++i, ++n)
                processor.scopeBuffer[0][static_cast<size_t> (i)] = processor.scopeBuffer[1][static_cast<size_t> (i)] = sample (n);
        // Commits only what was written, which is also the returned count.
        processor.scopeFifo.finishedWrite (size1 + size2);
        return size1 + size2;
    }

    int queueSine (int frames, double frequency, double rate = kRate)
    {
        // Each call starts the sine again at phase zero.
        return queue (frames, [=] (int n)
                      { return static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * n / rate)); });
    }

    static int loudestBin (const SpectrumView& view)
    {
        const auto& db = view.getDisplayDb();
        // Starts at bin 1 so DC never wins; max_element returns the first of equal maxima.
        return static_cast<int> (std::distance (db.begin(), std::max_element (db.begin() + 1, db.end())));
    }

    static bool allAtFloor (const SpectrumView& view)
    {
        const auto& db = view.getDisplayDb();
        return std::all_of (db.begin(), db.end(), [] (float v) { return juce::exactlyEqual (v, spectrum::kFloorDb); });
    }

    const ScopedThemeReset themeReset;
    KestProcessor processor;
    // Held by pointer so a test can destroy the view and build another; declared after processor,
    // so it is destroyed first.
    std::unique_ptr<SpectrumView> view = std::make_unique<SpectrumView> (processor);
};
} // namespace

TEST_F (SpectrumViewTest, FullScaleKilohertzSinePeaksInBin85NearZeroDbfs)
{
    ASSERT_EQ (queueSine (8192, 1000.0), 8192);
    view->analyseSpectrum (kRate);

    EXPECT_EQ (processor.scopeFifo.getNumReady(), 0);
    // A 4096-sample ring at 48 kHz gives 48000 / 4096 = 11.71875 Hz per bin; 1000 / 11.71875 ≈
    // 85.3, so bin 85, whose frequency 85 × 11.71875 = 996.09375 Hz is what the readout names.
    EXPECT_EQ (loudestBin (*view), 85);
    EXPECT_NEAR (view->getDisplayDb()[85], 0.0f, 1.5f);
    EXPECT_LT (view->getDisplayDb()[40], -60.0f) << "the window keeps the tone's leakage low far away";
    EXPECT_TRUE (view->getPeakReadoutText().startsWith ("Peak 996.094 Hz / ")) << view->getPeakReadoutText();
    EXPECT_TRUE (view->getPeakReadoutText().endsWith (" dBFS"));
}

TEST_F (SpectrumViewTest, DisplayWaitsForAFullRingAndDecaysWithoutNewData)
{
    queueSine (4000, 1000.0);
    view->analyseSpectrum (kRate);
    EXPECT_TRUE (allAtFloor (*view)) << "fewer than 4096 samples since the start";

    // These 96 bring the total to 4096, a full ring.
    queueSine (96, 1000.0);
    view->analyseSpectrum (kRate);
    const float peak = view->getDisplayDb()[85];
    EXPECT_GT (peak, -3.0f);

    view->analyseSpectrum (kRate);
    EXPECT_FLOAT_EQ (view->getDisplayDb()[85], peak - 2.0f) << "no new data: falls 2 dB a tick";

    // A stopped device: whatever is queued is dropped and the display keeps falling.
    queueSine (512, 1000.0);
    // A zero or NaN rate counts as a stopped device: the queue is drained and discarded while the
    // display keeps falling.
    view->analyseSpectrum (0.0);
    EXPECT_EQ (processor.scopeFifo.getNumReady(), 0);
    EXPECT_FLOAT_EQ (view->getDisplayDb()[85], peak - 4.0f);
    view->analyseSpectrum (std::numeric_limits<double>::quiet_NaN());
    EXPECT_FLOAT_EQ (view->getDisplayDb()[85], peak - 6.0f);
}

TEST_F (SpectrumViewTest, ARateChangeRestartsRingsAndDisplayAndDropsThatTicksQueue)
{
    queueSine (8192, 1000.0);
    view->analyseSpectrum (kRate);
    ASSERT_GT (view->getDisplayDb()[85], -3.0f);

    // Queued at the new rate, yet dropped in the tick that sees the change.
    queueSine (4096, 1000.0, 44100.0);
    view->analyseSpectrum (44100.0);
    EXPECT_TRUE (allAtFloor (*view));
    EXPECT_EQ (processor.scopeFifo.getNumReady(), 0);
    EXPECT_EQ (view->getAnalysedRate(), 44100.0);

    // The rings restarted too: 4000 new samples are not yet a full ring.
    queueSine (4000, 1000.0, 44100.0);
    view->analyseSpectrum (44100.0);
    EXPECT_TRUE (allAtFloor (*view));
    queueSine (96, 1000.0, 44100.0);
    view->analyseSpectrum (44100.0);
    // 1000 / 10.77 ≈ 92.9, the nearest bin being 93.
    EXPECT_EQ (loudestBin (*view), 93) << "1 kHz at 44.1 kHz, 10.77 Hz per bin";
}

TEST_F (SpectrumViewTest, TheFirstRateKeepsWhatIsQueued)
{
    // Before any analysis there is no old rate whose samples could be wrong.
    queueSine (4096, 1000.0);
    view->analyseSpectrum (kRate);
    EXPECT_EQ (loudestBin (*view), 85);
}

TEST_F (SpectrumViewTest, NonFiniteSamplesEnterAsSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Mixes NaN and both infinities among finite samples.
    queue (4096, [&] (int n) { return n % 7 == 0 ? nan : (n % 11 == 0 ? -inf : (n % 13 == 0 ? inf : 0.5f)); });
    // Drains the first batch straight into the rings without analysing, so the next batch alone
    // fills the ring that gets analysed.
    EXPECT_EQ (view->drainSpectrumFifo(), 4096);
    queue (4096, [&] (int n) { return n % 5 == 0 ? nan : inf; });
    view->analyseSpectrum (kRate);

    for (const float level : view->getDisplayDb())
        ASSERT_TRUE (std::isfinite (level));
    EXPECT_TRUE (allAtFloor (*view)) << "a ring of nothing but non-finite samples is silence";
}

TEST_F (SpectrumViewTest, OutputMonitoringIsOnExactlyWhileTheViewExists)
{
    EXPECT_TRUE (processor.scopeEnabled.load());
    view.reset();
    EXPECT_FALSE (processor.scopeEnabled.load());

    // A new view starts from the next block: what is queued is old output.
    queueSine (1000, 1000.0);
    view = std::make_unique<SpectrumView> (processor);
    EXPECT_EQ (processor.scopeFifo.getNumReady(), 0);
    EXPECT_TRUE (processor.scopeEnabled.load());
}

TEST (SpectrumAxis, TheAxisEndsAtNyquistOrTwentyKilohertz)
{
    struct Case
    {
        double rate, top;
        const char* lastLabel;
    };
    // The top is half the rate capped at 20 kHz, and a zero rate falls back to 20 kHz; at 32 kHz
    // the top is 16 kHz, so the last grid line below it is 10k; a 30 Hz rate still gives a top of
    // 21 Hz, leaving the 20 Hz line.
    for (const auto& c : { Case { 48000.0, 20000.0, "20k" }, Case { 32000.0, 16000.0, "10k" },
                           Case { 0.0, 20000.0, "20k" }, Case { 22050.0, 11025.0, "10k" }, Case { 30.0, 21.0, "20" } })
    {
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (spectrum::axisTop (c.rate), c.top);
        const auto grid = spectrum::visibleGridFrequencies (c.top);
        ASSERT_FALSE (grid.empty());
        EXPECT_EQ (spectrum::frequencyGridLabel (grid.back()), c.lastLabel);
    }

    const juce::Rectangle<float> plot { 310.0f, 235.0f, 985.0f, 490.0f };
    // frequencyToX is logarithmic from 20 Hz at the plot's left to the top at its right edge, 310
    // + 985 = 1295; 632.456 ≈ √(20 × 20000) lands at mid-width.
    EXPECT_FLOAT_EQ (spectrum::frequencyToX (20.0, 20000.0, plot), 310.0f);
    EXPECT_FLOAT_EQ (spectrum::frequencyToX (20000.0, 20000.0, plot), 1295.0f);
    EXPECT_NEAR (spectrum::frequencyToX (632.456, 20000.0, plot), 310.0f + 985.0f / 2.0f, 1e-3f) << "the geometric middle";
    // levelToY puts 0 dB at the top and spans 96 dB over the height: -48 dB is 235 + 490 / 2 =
    // 480, and -200 dB is held at the bottom, 235 + 490 = 725.
    EXPECT_FLOAT_EQ (spectrum::levelToY (0.0f, plot), 235.0f);
    EXPECT_FLOAT_EQ (spectrum::levelToY (-48.0f, plot), 480.0f);
    EXPECT_FLOAT_EQ (spectrum::levelToY (-200.0f, plot), 725.0f);
    EXPECT_EQ (spectrum::frequencyGridLabel (500.0), "500");
    EXPECT_EQ (spectrum::frequencyGridLabel (2000.0), "2k");
}

TEST (SpectrumAxis, TheReadoutNamesTheFirstLoudestBinAboveTheThreshold)
{
    std::array<float, spectrum::kBinCount> db {};
    db.fill (-96.0f);
    db[0] = -1.0f; // DC is never named
    EXPECT_EQ (spectrum::peakReadoutText (db, kRate), "Play a note to see its spectrum");
    // -85 dB is still below the readout's threshold, so the prompt remains.
    db[300] = -85.0f;
    EXPECT_EQ (spectrum::peakReadoutText (db, kRate), "Play a note to see its spectrum");
    // Bins 200 and 400 tie; the lower one is named, at 200 × 11.71875 = 2343.75 Hz, with the level
    // rounded to one decimal.
    db[200] = -12.34f;
    db[400] = -12.34f;
    EXPECT_EQ (spectrum::peakReadoutText (db, kRate), "Peak 2343.75 Hz / -12.3 dBFS");
}

TEST_F (SpectrumViewTest, ClickReturnSpaceAndEscapeExpandAndCollapse)
{
    // Counts expand and collapse: the tile click, the press on the dimmed area, Return, Space, two
    // setExpanded (true) calls, Escape and the close button make eight; the press inside the
    // panel, the first Escape and 'x' change nothing.
    int changes = 0;
    view->onExpandedChange = [&] { ++changes; };
    auto* close = view->findChildWithID ("closeSpectrum");
    ASSERT_NE (close, nullptr);
    EXPECT_FALSE (close->isVisible());

    EXPECT_FALSE (view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "nothing to collapse";
    view->setBounds (1238, 873, 126, 51);
    view->mouseDown (leftPressAt (*view, { 10.0f, 10.0f }));
    EXPECT_TRUE (view->isExpanded());
    EXPECT_TRUE (close->isVisible());
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (1220, 158, 88, 30));

    view->setBounds (0, 0, 1380, 940);
    view->mouseDown (leftPressAt (*view, { 700.0f, 500.0f }));
    EXPECT_TRUE (view->isExpanded()) << "a press inside the panel";
    view->mouseDown (leftPressAt (*view, { 1340.0f, 500.0f }));
    EXPECT_FALSE (view->isExpanded()) << "a press on the dimmed area";

    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (view->isExpanded());
    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (view->isExpanded());
    view->setExpanded (true);
    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (view->isExpanded());
    view->setExpanded (true);
    // triggerClick is delivered through the message loop, so the loop runs briefly before the
    // check.
    dynamic_cast<juce::Button&> (*close).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (view->isExpanded());
    EXPECT_FALSE (view->keyPressed (juce::KeyPress ('x')));
    EXPECT_EQ (changes, 8);
}

TEST_F (SpectrumViewTest, PaintsTheCurveInBothStates)
{
    queueSine (8192, 1000.0);
    view->analyseSpectrum (kRate);

    view->setBounds (0, 0, 126, 51);
    const ComponentSnapshot tile (*view);
    // Under the tone's peak (x of 1 kHz on the tile's plot) the translucent fill covers the plot.
    const auto filled = palette::background.overlaidWith (palette::accent2.withAlpha (0.14f));
    // x 71 is under 1 kHz on the 126-pixel tile; a tolerance of 4 allows for blending.
    EXPECT_TRUE (tile.pixelIs (71, 45, filled, 4));
    EXPECT_TRUE (tile.pixelIs (10, 45, palette::background)) << "nothing where the display is at -96";

    view->setExpanded (true);
    view->setBounds (0, 0, 1380, 940);
    const ComponentSnapshot panel (*view);
    EXPECT_TRUE (panel.pixelIs (100, 100, juce::Colours::black.withAlpha (0.72f), 2)) << "dimmed outside the panel";
    EXPECT_TRUE (panel.pixelIs (280, 650, palette::panel));
    // The tone's peak reaches the top region of the plot near 1 kHz.
    const float x = spectrum::frequencyToX (1000.0, 20000.0, { 310.0f, 235.0f, 985.0f, 490.0f });
    const auto underPeak = panel.pixelAt (juce::roundToInt (x), 300);
    EXPECT_NE (underPeak, palette::background) << "the fill under the peak";
}
