#include "engine/fx/SectionTail.h"
#include "support/SectionTailProbe.h"

#include <gtest/gtest.h>

#include <cstdint>

using kest::fx::SectionTail;

TEST (FxSectionTail, LoudSampleRestartsTheCount)
{
    SectionTail tail (0.5);
    tail.prepare (100.0);  // 50 samples
    ASSERT_EQ (tail.holdLength(), 50);

    EXPECT_TRUE (tail.update (0.5f));

    for (int n = 0; n < 40; ++n)
        tail.measure (0.0f, 0.0f);

    tail.measure (1.0e-7f, 0.0f);  // not below 1e-7: loud
    EXPECT_EQ (tail.silence(), 0);

    for (int n = 0; n < 50; ++n)
        tail.measure (0.0f, 0.0f);

    EXPECT_TRUE (tail.isSounding());
    tail.measure (0.0f, 0.0f);
    EXPECT_FALSE (tail.isSounding());
    EXPECT_FALSE (tail.update (0.0f));
}

TEST (FxSectionTail, SilenceCountSaturatesInsteadOfWrapping)
{
    // A delay left on in silence counts forever: 2^31 samples is about 12 hours at 48 kHz.
    SectionTail tail (8.1);
    tail.prepare (48000.0);
    tail.update (1.0f);

    constexpr std::int32_t kStepsBelowTheLimit = 5;
    kest::test::SectionTailProbe::setSilence (tail, INT32_MAX - kStepsBelowTheLimit);

    for (int n = 0; n < kStepsBelowTheLimit + 10; ++n)
        tail.measure (0.0f, 1.0f);

    EXPECT_EQ (tail.silence(), INT32_MAX);

    // Switched off after all that, it still stops.
    tail.measure (0.0f, 0.0f);
    EXPECT_FALSE (tail.isSounding());
}
