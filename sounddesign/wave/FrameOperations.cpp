/*
 * Edits a bank's frame array in place, or builds a new bank with a morph in place of a range of
 * frames. Insertions shift later frames up starting from the last one, and removals shift them
 * down starting from the first, so no frame is overwritten before it is copied. Morph frames come
 * from one MorphFrameGenerator per call, through writeBlends. The can... functions check the
 * ranges that the edits then assume without checking.
 */
#include "sounddesign/wave/FrameOperations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr int kOperationMaxFrames = kest::Bank::kMaxFrames;
constexpr auto kFrameSize = static_cast<size_t> (kest::Bank::kFrameSize);

using Frame = float[kest::Bank::kFrameSize];

void copyFrame (const Frame& from, Frame& to) noexcept
{
    std::copy (std::begin (from), std::end (from), std::begin (to));
}

bool isDrawableWave (ConstMorphFrame wave) noexcept
{
    return std::all_of (wave.begin(), wave.end(), [] (float sample) {
        return std::isfinite (sample) && std::abs (sample) <= frameops::kMaxEndpointMagnitude;
    });
}

// Blend i of count sits at position i / (count + 1), so the endpoints 0 and 1 are never written.
// For example, count 3 gives positions 0.25, 0.5 and 0.75, written to slots firstSlot to firstSlot
// + 2.
void writeBlends (kest::Bank& bank, int firstSlot, ConstMorphFrame from, ConstMorphFrame to, int count, int style, bool matchRms)
{
    MorphFrameGenerator generator (from, to);
    for (int i = 1; i <= count; ++i)
        generator.generate (bank.samples[firstSlot + i - 1], static_cast<float> (i) / static_cast<float> (count + 1), style, matchRms);
}
} // namespace

namespace frameops
{
void insertFrameAfter (kest::Bank& bank, int selected, bool duplicate) noexcept
{
    // Runs from the top down, so each frame reaches the free slot above it before its own slot is
    // overwritten. Frame selected + 1 ends up free, which needs frameCount below the bank's
    // maximum.
    for (int f = bank.frameCount - 1; f > selected; --f)
        copyFrame (bank.samples[f], bank.samples[f + 1]);

    auto& added = bank.samples[selected + 1];
    if (duplicate)
        copyFrame (bank.samples[selected], added);
    else
        for (size_t n = 0; n < kFrameSize; ++n)
            added[n] = static_cast<float> (std::sin (2.0 * std::numbers::pi * static_cast<double> (n) / static_cast<double> (kFrameSize)));

    ++bank.frameCount;
}

void removeFrame (kest::Bank& bank, int selected) noexcept
{
    for (int f = selected + 1; f < bank.frameCount; ++f)
        copyFrame (bank.samples[f], bank.samples[f - 1]);

    --bank.frameCount;
    // After the shift, the old last slot still holds a copy of the frame below it. Zeroing it
    // keeps the unused slots silent.
    std::fill (std::begin (bank.samples[bank.frameCount]), std::end (bank.samples[bank.frameCount]), 0.0f);
}

bool canInsertMorphFrames (int frameCount, int selected, int count, int style) noexcept
{
    // selected needs a following frame because the blends go between selected and selected + 1.
    // With 4 frames, selected may be 0 to 2.
    return style >= 0 && style < numMorphStyles && count >= 1 && frameCount + count <= kOperationMaxFrames && selected >= 0
           && selected < frameCount - 1;
}

void insertMorphFrames (kest::Bank& bank, int selected, int count, int style, bool matchRms)
{
    // The endpoints are copied first because the shift below overwrites frame selected + 1, and
    // the generator reads its endpoints in place rather than copying them.
    std::array<float, kFrameSize> from {}, to {};
    std::copy (std::begin (bank.samples[selected]), std::end (bank.samples[selected]), from.begin());
    std::copy (std::begin (bank.samples[selected + 1]), std::end (bank.samples[selected + 1]), to.begin());

    // Moves frames selected + 1 onward up by count, from the top down, which frees slots selected
    // + 1 to selected + count for the blends.
    for (int f = bank.frameCount - 1; f > selected; --f)
        copyFrame (bank.samples[f], bank.samples[f + count]);

    writeBlends (bank, selected + 1, from, to, count, style, matchRms);
    bank.frameCount += count;
}

bool canBuildMorph (int frameCount, int start, int end, ConstMorphFrame startWave, ConstMorphFrame endWave, int blends, int style) noexcept
{
    if (start < 0 || end < start || end >= frameCount)
        return false;
    if (blends < kMinMorphBlends || blends > kMaxMorphBlends || style < 0 || style >= numMorphStyles)
        return false;
    // The new frame count is the frames kept before start, plus the blends and the two endpoints,
    // plus the frames kept after end. For example, 10 frames with start 2, end 5 and 4 blends
    // gives 2 + 6 + 4 = 12.
    if (start + (blends + 2) + (frameCount - 1 - end) > kOperationMaxFrames)
        return false;
    // Each endpoint must be finite everywhere and stay within kMaxEndpointMagnitude.
    return isDrawableWave (startWave) && isDrawableWave (endWave);
}

std::shared_ptr<kest::Bank> buildMorphBank (const kest::Bank& current, int start, int end, ConstMorphFrame startWave,
                                            ConstMorphFrame endWave, int blends, int style, bool matchRms)
{
    auto bank = makeEmptyBank();
    // This is the same sum that canBuildMorph checks against the maximum.
    bank->frameCount = start + (blends + 2) + (current.frameCount - 1 - end);

    for (int f = 0; f < start; ++f)
        copyFrame (current.samples[f], bank->samples[f]);

    std::copy (startWave.begin(), startWave.end(), std::begin (bank->samples[start]));
    writeBlends (*bank, start + 1, startWave, endWave, blends, style, matchRms);
    // endWave goes right after the blends, at start + blends + 1. The current frame end + 1 then
    // maps to start + blends + 2.
    std::copy (endWave.begin(), endWave.end(), std::begin (bank->samples[start + blends + 1]));

    for (int f = end + 1; f < current.frameCount; ++f)
        copyFrame (current.samples[f], bank->samples[start + blends + 2 + (f - end - 1)]);

    return bank;
}
} // namespace frameops
