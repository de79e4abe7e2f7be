#pragma once

#include <array>

// State-tree properties that say which sound the processor holds: a user preset's identity,
// or the factory program's index and the catalogue edition it refers to. A loaded sound
// carries one identity or the other, never both.
namespace kest::identity
{
inline constexpr const char* userPresetId = "userPresetId";
inline constexpr const char* userPresetName = "userPresetName";
inline constexpr const char* userPresetCategory = "userPresetCategory";
inline constexpr const char* userPresetNotes = "userPresetNotes";

// In the order a factory load removes them.
inline constexpr std::array<const char*, 4> userPresetProperties { userPresetId, userPresetName, userPresetCategory, userPresetNotes };

inline constexpr const char* factoryIndex = "factoryIndex";
inline constexpr const char* factoryRevision = "factoryRevision";
} // namespace kest::identity
