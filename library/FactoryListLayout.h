#pragma once

#include "engine/ParameterIds.h"

#include <cstddef>

// Where each group of the factory list begins. The build appends the groups in this order
// and its later fix-ups reach records by these positions, so they are part of the catalogue:
// a record's factory index is its list position + 6. The group sizes sit with their builders;
// the interaction and motion positions with the motion presets (kFirstInteractionPreset,
// kPresetsBeforeMotion, kPresetsAfterMotion, where the heavy-bass presets begin).
inline constexpr std::size_t kFirstCorePreset = 0;
inline constexpr std::size_t kFirstCharacterPreset = 60;
inline constexpr std::size_t kFirstExpansionPreset = 80;
inline constexpr std::size_t kFirstWorkshopPreset = 296;
inline constexpr std::size_t kFirstUnisonPreset = 344;

// Parameters 0 to 93 (oscillators A and B, the A/B interaction, envelopes, routes 1 to 12,
// LFOs, macros, voice and sequencer settings) are what the records before the unison
// presets define; from 94 on they take the parameter defaults.
inline constexpr int kFirstExtendedParameter = param::unisonVoices;
