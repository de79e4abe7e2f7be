#pragma once

#include "engine/ShapeTable.h"
#include "library/FactoryPreset.h"

#include <cstdint>

class KestProcessor;

// Loading a factory program into the processor. KestProcessor::loadFactoryPreset is the entry
// point; the catalogue half is open here so that its rules can be exercised on any record.
// Every step runs on the message thread and builds the banks and tables it publishes: a load
// allocates and takes the shape lock once per publication, never across two.

// [message thread] Loads `record` as the catalogue preset of factory index `factoryIndex` (6 to
// 447), which chooses the defaults of the LFO 2 and 3 tables and of the step table. The caller
// has checked the index. Moves presetLoadCounter once and shapeRevision once per publication.
void loadCataloguePreset (KestProcessor& processor, std::int32_t factoryIndex, const FactoryPreset& record);

// The rules by which a record without its own tables still gets some, by factory index.
// The TableShape that LFO `slot` (0 to 2) plays when the record draws no custom tables.
std::int32_t catalogueLfoTableType (std::int32_t factoryIndex, const FactoryPreset& record, int slot) noexcept;

// The sequencer table a record without its own step table plays: from factory index 78 on a
// fixed eight-step pattern whose starting step turns with the index, below it silence.
ShapeTable defaultStepTable (std::int32_t factoryIndex) noexcept;
