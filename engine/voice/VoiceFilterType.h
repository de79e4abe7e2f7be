#pragma once

// The responses of a voice filter by their "filterNType" number. The 24 dB types add a
// stage: low-pass 24 feeds stage 1's low-pass on, high-pass 24 its high-pass.
enum class VoiceFilterType : int
{
    lowPass12 = 0,
    lowPass24 = 1,
    highPass12 = 2,
    highPass24 = 3,
    bandPass = 4,
    notch = 5
};

inline constexpr int kVoiceFilterTypeCount = 6;

constexpr int toIndex (VoiceFilterType type) noexcept
{
    return static_cast<int> (type);
}
