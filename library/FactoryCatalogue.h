#pragma once

#include "library/FactoryPreset.h"

#include <array>

// One row of the category and tag table; row r belongs to factory index r.
struct FactoryCatalogueEntry
{
    // One of factoryCategories.
    const char* category;
    // 2 to 4 words of factoryTagWords joined by "; ", the first naming the sound type.
    const char* tags;
    // The program's name as the library shows it; unique across all programs, since
    // favourites are keyed by it.
    const char* name;
};

inline constexpr int kNumFactoryCategories = 14;
inline constexpr int kNumFactoryTagWords = 45;

// The library's categories in display order.
extern const std::array<const char*, kNumFactoryCategories> factoryCategories;

// The sound-type vocabulary in order of first use in factoryCatalogue.
extern const std::array<const char*, kNumFactoryTagWords> factoryTagWords;

// The only source of the category and sound-type tags of every factory program,
// including the six built-in ones that have no record.
extern const std::array<FactoryCatalogueEntry, kNumFactoryPrograms> factoryCatalogue;
