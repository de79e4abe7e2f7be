#pragma once

#include "library/FactoryPreset.h"
#include "library/FactoryPresetStore.h"

// [message thread] The process-wide factory list: the record of factory index i at list
// position i - 6. The first call builds it once (a concurrent first caller waits for that
// build); an exception from the build leaves it unbuilt, and the next call starts again.
// It is read-only afterwards and destroyed at process exit.
const FactoryPresetList& getFactoryPresets();

// The whole build, in catalogue order. Only getFactoryPresets calls it outside tests.
FactoryPresetList buildFactoryPresets();

// Files every record under the category of its catalogue row (list position + 6), the one
// source of the categories the library shows; builders' own group labels do not survive it.
void applyCatalogueCategories (FactoryPresetList& presets) noexcept;
