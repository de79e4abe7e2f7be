#include "library/FactoryPreset.h"

// Every member does the right thing on its own: the texts and tables copy, and each
// shared_ptr shares on copy and hands over on move (the target releases what it held, the
// source is left empty). They are defined here so the 2 KB copy is compiled once.
FactoryPreset::FactoryPreset (const FactoryPreset& other) = default;
FactoryPreset::FactoryPreset (FactoryPreset&& other) noexcept = default;
FactoryPreset& FactoryPreset::operator= (const FactoryPreset& other) = default;
FactoryPreset& FactoryPreset::operator= (FactoryPreset&& other) noexcept = default;
FactoryPreset::~FactoryPreset() = default;
