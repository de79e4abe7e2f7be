#pragma once

#include "engine/Bank.h"
#include "sounddesign/wave/MorphFrameGenerator.h"

#include <memory>

// Frame edits on a mutable bank copy. They move and fill samples only; the caller rebuilds the
// levels and publishes. Each requires what its check below confirms. [message thread]
namespace frameops
{
// Morph frames a morph build may put between its two endpoints.
inline constexpr int kMinMorphBlends = 1;
inline constexpr int kMaxMorphBlends = 14;

// A sampled endpoint louder than this is no frame of a wavetable (drawn ones stay within 1).
inline constexpr float kMaxEndpointMagnitude = 1.01f;

// After frame `selected` a new frame: a copy of it, or one cycle of sine. Needs a free frame.
void insertFrameAfter (kest::Bank& bank, int selected, bool duplicate) noexcept;

// Frame `selected` out, the later ones down by one, the freed last frame zeroed. Needs two frames.
void removeFrame (kest::Bank& bank, int selected) noexcept;

bool canInsertMorphFrames (int frameCount, int selected, int count, int style) noexcept;

// count blends of frames selected and selected + 1 between them, the later frames moved up.
void insertMorphFrames (kest::Bank& bank, int selected, int count, int style, bool matchRms);

bool canBuildMorph (int frameCount, int start, int end, ConstMorphFrame startWave, ConstMorphFrame endWave, int blends, int style) noexcept;

// A new bank: frames before start, then startWave, the blends and endWave in place of frames
// start to end, then the frames after end.
std::shared_ptr<kest::Bank> buildMorphBank (const kest::Bank& current, int start, int end, ConstMorphFrame startWave,
                                            ConstMorphFrame endWave, int blends, int style, bool matchRms);
} // namespace frameops
