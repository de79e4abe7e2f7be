#pragma once

#include "engine/state/RestorePlan.h"

#include <optional>

// Reads the state bytes of a host project, a patch file, a user preset or an A/B slot into a
// restore plan. Nothing is trusted: sizes, counts and indices are bounded, duplicates refused,
// every value tested for being finite and in range, and format versions 1 to 10 are migrated.
// Any failure answers nothing, without a message. Allocates; touches no shared state.
// [message thread, or a host thread restoring a state]
std::optional<kest::RestorePlan> readStateBytes (const void* data, int size);

inline constexpr int kMaxStateBytes = 2 * 1024 * 1024;
