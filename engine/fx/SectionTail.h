#pragma once

#include <cstdint>

namespace kest::test
{
struct SectionTailProbe;
}

namespace kest::fx
{
// Whether a recirculating section (delay or reverb) may still sound. The flag rises whenever
// the section is on and falls only after the section has been off and its energy below
// 1e-7 for longer than holdSeconds, a span longer than its longest line, so every slot of
// its lines has been rewritten with near-silence before it stops.
class SectionTail
{
public:
    static constexpr float kSilentEnergy = 1.0e-7f;

    explicit SectionTail (double holdSeconds) noexcept : hold (holdSeconds) {}

    // [message thread]
    void prepare (double sampleRate) noexcept
    {
        holdSamples = static_cast<std::int32_t> (sampleRate * hold);
    }

    // [audio thread]
    void reset() noexcept
    {
        sounding = false;
        silentSamples = 0;
    }

    // [audio thread] Called before the section would run; returns whether it runs.
    bool update (float level) noexcept
    {
        if (level > 0.0f)
            sounding = true;

        return sounding;
    }

    // [audio thread] Called after each run with the energy the section measured.
    void measure (float energy, float level) noexcept
    {
        // The count saturates: a delay left on in silence for hours must not wrap it.
        if (! (energy < kSilentEnergy))
            silentSamples = 0;
        else if (silentSamples < INT32_MAX)
            ++silentSamples;

        // Levels are never negative and snap to exactly 0 when they fade out.
        if (level <= 0.0f && silentSamples > holdSamples)
            sounding = false;
    }

    bool isSounding() const noexcept { return sounding; }
    std::int32_t silence() const noexcept { return silentSamples; }
    std::int32_t holdLength() const noexcept { return holdSamples; }

private:
    friend struct kest::test::SectionTailProbe;

    double hold;
    std::int32_t holdSamples = 0;
    std::int32_t silentSamples = 0;
    bool sounding = false;
};
} // namespace kest::fx
