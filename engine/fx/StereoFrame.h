#pragma once

namespace kest
{
// One output sample of a stereo signal.
struct StereoFrame
{
    float left = 0.0f;
    float right = 0.0f;
};
} // namespace kest
